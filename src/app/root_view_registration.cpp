#include "app/root_view_registration.h"

#include "app/app.h"
#include "core/widgets/tinted_icon_provider.h"
#include "features/download_files/download_files_cubit.h"
#include "navigation/app_router.h"
#include "navigation/app_shell_controller.h"
#include "navigation/app_shell_session.h"

#include <QQmlContext>
#include <QQmlEngine>

void registerRootViewTypes(QQmlEngine& engine, App* app)
{
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    engine.rootContext()->setContextProperty(QStringLiteral("app"), app);
    engine.addImageProvider(QStringLiteral("icon"), new TintedIconProvider);
    static const bool registered = [] {
        const QString reason = QStringLiteral("Provided by the root view");
        qmlRegisterUncreatableType<App>("Halvory.Root", 1, 0, "App", reason);
        qmlRegisterUncreatableType<AppRouter>("Halvory.Root", 1, 0, "AppRouter", reason);
        qmlRegisterUncreatableType<AppShellController>("Halvory.Root", 1, 0, "AppShellController", reason);
        qmlRegisterUncreatableType<AppShellSession>("Halvory.Root", 1, 0, "AppShellSession", reason);
        qmlRegisterUncreatableType<DownloadFilesCubit>("Halvory.Root", 1, 0, "DownloadFilesCubit", reason);
        return true;
    }();
    Q_UNUSED(registered);
}
