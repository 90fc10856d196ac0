#pragma once

class DependencyContainer;

// The self-updater: the version index use cases, the process host and the
// update holder (also the shell's update requirement).
void registerUpdater(DependencyContainer& container);
