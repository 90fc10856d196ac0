#pragma once

#include <QCoro/QCoroTask>
#include <memory>

class DependencyContainer;
class PreferencesStore;

// Registers every object of the program in the container, in one fixed order.
// The preference store is the instance start-up already opened.
QCoro::Task<void> configureDependencies(DependencyContainer& container,
                                        std::shared_ptr<PreferencesStore> preferences);
