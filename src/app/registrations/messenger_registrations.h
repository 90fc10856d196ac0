#pragma once

class DependencyContainer;

// The messenger screen's holder, one instance created on first lookup, also
// registered as the chat selection that Escape closes.
void registerMessenger(DependencyContainer& container);
