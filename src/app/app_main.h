#pragma once

#include "app/startup_sequence.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

class DependencyContainer;
class LocalNotificationsService;
class PreferencesStore;

// What start-up works with and leaves behind. main fills the hooks; tests
// replace them.
struct StartupContext {
    DependencyContainer* container = nullptr;
    // Opens the process-wide preference store (the container keeps the same instance).
    std::function<QCoro::Task<std::shared_ptr<PreferencesStore>>()> openPreferences;
    // Runs right after the registrations are made, before anything is built
    // from them; tests put their stand-ins (in-memory secrets, a database
    // file of their own) over them here. main leaves it empty.
    std::function<void(DependencyContainer&)> overrideDependencies;
    // Hands the root view to the UI toolkit; throws when it cannot be shown.
    std::function<void()> showRootView;
    // The organization link given on the command line ("" for none): added
    // as the current organization before the root view is shown, unless an
    // organization is stored already.
    QString startOrganization;

    std::shared_ptr<PreferencesStore> preferences;
    // The instance registered for notification taps; kept for the process's life.
    std::shared_ptr<LocalNotificationsService> notifications;
    StartupSequence sequence;
};

// The ordered start-up of the program.
class Main {
public:
    // What the process sets before its application object exists. Benchmarks
    // that start the program call it as main does.
    static void prepareProcess();
    static QCoro::Task<void> startApp(StartupContext& context);
    // After the event loop has ended, before the container goes: one more run
    // of the loop, until every event queue is deleted or given up (bounded by
    // the real-time shutdown grace), so nothing is left waiting on a reply.
    static void stopApp(DependencyContainer& container);
};
