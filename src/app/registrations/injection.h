#pragma once

#include <QCoro/QCoroTask>
#include <memory>

class DependencyContainer;
class PreferencesStore;

// Registers every object of the program in the container, in one fixed order.
// The preference store is the instance start-up already opened. Each module
// registers in its own file pair beside this one (register<Module>), called
// from here in that order.
QCoro::Task<void> configureDependencies(DependencyContainer& container,
                                        std::shared_ptr<PreferencesStore> preferences);
