#pragma once

class DependencyContainer;

// The secure store, desktop notifications, the language service, the
// per-organization client factory, the shared client's logout hook and the
// browser launcher.
void registerPlatform(DependencyContainer& c);
