#pragma once

class DependencyContainer;

// The message actions, the selection, the direct-message users, the
// readers and members holders, the emoji panel state and the paste capture.
void registerMessageActions(DependencyContainer& container);
