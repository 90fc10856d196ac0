#include "app/app_main.h"

#include "core/config/app_constants.h"
#include "core/config/theme/bundled_fonts.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "app/registrations/injection.h"
#include "core/errors/argument_error.h"
#include "core/errors/state_error.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/heap_release.h"
#include "core/utils/organization_link.h"
#include "core/utils/web_engine_sandbox.h"
#include "domain/organizations/usecases/get_all_organizations_use_case.h"
#include "features/auth/auth_cubit.h"
#include "features/notifications/notifications_cubit.h"
#include "services/firebase/firebase_service.h"
#include "services/localization/localization_service.h"
#include "services/notifications/local_notifications_service.h"
#include "services/real_time/multi_polling_service.h"
#include "services/video/video_engine.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>

namespace {

QCoro::Task<void> ready()
{
    co_return;
}

// The scene graph packs small images into one atlas texture sized after the
// window, rounded up to powers of two: 2048 x 1024 (8 MB) for the default
// window, held from the first icon on. The program's icons and avatars fill
// a fraction of 512 x 512; an image that no longer fits gets a texture of
// its own. An explicit setting wins. Read when the first window renders.
void keepImageAtlasSmall()
{
    for (const char* side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"}) {
        if (!qEnvironmentVariableIsSet(side))
            qputenv(side, "512");
    }
}

// A newcomer started with an organization link begins on that server's
// sign-in screen, as if the link had been entered on the link screen. A
// failure is reported and the program goes on to the link screen.
QCoro::Task<void> addStartOrganization(StartupContext& context)
{
    const QString link = context.startOrganization.trimmed();
    if (link.isEmpty())
        co_return;
    const QString where = QStringLiteral("start-up organization");
    try {
        DependencyContainer& container = *context.container;
        if (!container.isRegistered<GetAllOrganizationsUseCase>() || !container.isRegistered<AuthCubit>())
            throw StateError(QStringLiteral("The accounts subsystem is not in the program"));
        const auto getAll = container.get<GetAllOrganizationsUseCase>();
        const QList<OrganizationEntity> stored = co_await getAll->call();
        if (!stored.isEmpty())
            co_return;
        if (!isValidOrganizationLink(link))
            throw ArgumentError(QStringLiteral("Not an organization link: ") + link);
        const auto auth = container.get<AuthCubit>();
        co_await auth->saveBaseUrlAsync(link);
    } catch (...) {
        DebugInspection::report(where, std::current_exception());
    }
}

} // namespace

void Main::prepareProcess()
{
    limitHeapArenas();  // before any thread: a thread keeps the arena it was given
    // The web engine of the call window is mapped by the first call, not at
    // start-up; loaded that late it needs only OpenGL contexts shared from
    // before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebEngineSandbox::prepare();
    // Videos draw through libmpv's OpenGL render API: the scene graph must be
    // OpenGL's, chosen before the first window (an explicit backend wins).
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

QCoro::Task<void> Main::startApp(StartupContext& context)
{
    StartupSequence& steps = context.sequence;
    steps.add(QStringLiteral("UI toolkit"), [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw StateError(QStringLiteral("The application object does not exist"));
        keepImageAtlasSmall();
        // The theme's family ships with the program; without it every text
        // falls back to the system sans serif.
        loadBundledFonts();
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
    steps.add(QStringLiteral("dependencies"), [&context]() -> QCoro::Task<void> {
        DependencyContainer& container = *context.container;
        co_await configureDependencies(container, context.preferences);
        if (context.overrideDependencies)
            context.overrideDependencies(container);
        // The notifications holder lives from here to the end of the process.
        // Built after the hook: it brings the hub and the credential store
        // into being, and a built singleton cannot be swapped any more.
        container.get<NotificationsCubit>();
    });
    steps.add(QStringLiteral("language"), [&context] {
        return context.container->get<LocalizationService>()->init();
    });
    steps.add(QStringLiteral("notifications"), [&context] {
        context.notifications = context.container->get<LocalNotificationsService>();
        return context.notifications->init();
    });
    steps.add(QStringLiteral("root view"), [&context]() -> QCoro::Task<void> {
        co_await addStartOrganization(context);
        context.showRootView();
    });
    co_await steps.run();
}

void Main::stopApp(DependencyContainer& container)
{
    if (!container.isBuilt<MultiPollingService>())
        return;
    QEventLoop loop;
    // closeAll never fails and ends within the shutdown grace.
    auto close = [](std::shared_ptr<MultiPollingService> hub, QEventLoop& loop) -> QCoro::Task<void> {
        co_await hub->closeAll();
        loop.quit();
    };
    auto closing = close(container.get<MultiPollingService>(), loop);
    if (!closing.isReady())
        loop.exec();
}
