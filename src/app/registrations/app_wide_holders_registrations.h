#pragma once

class DependencyContainer;

// The log file holder (built at once), the call and drafts holders, and the
// channel list holder with its event hub.
void registerAppWideHolders(DependencyContainer& c);
