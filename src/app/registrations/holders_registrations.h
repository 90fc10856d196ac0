#pragma once

class DependencyContainer;

// The theme and settings holders, the shared HTTP client and local notifications.
void registerHolders(DependencyContainer& c);
