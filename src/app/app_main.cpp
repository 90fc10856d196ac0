#include "app/app_main.h"

#include "core/config/app_constants.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/dependency_injection/injection.h"
#include "core/errors/state_error.h"
#include "services/firebase/firebase_service.h"
#include "services/localization/localization_service.h"
#include "services/notifications/local_notifications_service.h"
#include "services/video/video_engine.h"

#include <QGuiApplication>

namespace {

QCoro::Task<void> ready()
{
    co_return;
}

} // namespace

QCoro::Task<void> Main::startApp(StartupContext& context)
{
    StartupSequence& steps = context.sequence;
    steps.add(QStringLiteral("UI toolkit"), [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw StateError(QStringLiteral("The application object does not exist"));
        return ready();
    });
    steps.add(QStringLiteral("video engine"), [] {
        VideoEngine::ensureInitialized();
        return ready();
    });
    // The window needs no set-up of its own before it is shown here.
    steps.add(QStringLiteral("window control"), [] { return ready(); });
    steps.add(QStringLiteral("push messages"), [] { return FirebaseService::initialize(); });
    steps.add(QStringLiteral("process-wide values"), [&context]() -> QCoro::Task<void> {
        context.preferences = co_await context.openPreferences();
        co_await AppConstants::init(*context.preferences);
    });
    steps.add(QStringLiteral("dependencies"), [&context] {
        return configureDependencies(*context.container, context.preferences);
    });
    steps.add(QStringLiteral("language"), [&context] {
        return context.container->get<LocalizationService>()->init();
    });
    steps.add(QStringLiteral("notifications"), [&context] {
        context.notifications = context.container->get<LocalNotificationsService>();
        return context.notifications->init();
    });
    steps.add(QStringLiteral("root view"), [&context] {
        context.showRootView();
        return ready();
    });
    co_await steps.run();
}
