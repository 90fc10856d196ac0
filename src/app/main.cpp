/*
 * Brings the process up, runs the event loop and takes everything down again. Process-wide
 * settings come first, then the application object and the command line; an inner scope then holds
 * the container, the root view and the start-up context, whose hooks supply the preference store
 * and the window. Start-up runs as a coroutine once the loop turns, and its failure ends the loop
 * with exit code 1.
 */
#include "app/app_main.h"
#include "app/flavor.h"
#include "app/root_view.h"
#include "core/config/settings_preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>

// The QML module is linked statically; this reference pulls its plugin into the executable so that
// the engine can find it.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

int main(int argc, char* argv[])
{
    Main::prepareProcess();
    Flavor::setCurrent(Flavor::prod);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Halvory"));
    QGuiApplication::setApplicationVersion(QStringLiteral(HALVORY_VERSION));
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Halvory team messenger"));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption organizationOption(
        QStringLiteral("organization"),
        QStringLiteral("Start on the sign-in screen of the organization at <URL> when none is stored yet."),
        QStringLiteral("URL"));
    options.addOption(organizationOption);
    // Ends the process itself for help, version or an unknown option, so nothing below runs then.
    options.process(app);

    int exitCode = 0;
    {
        // Everything the container built dies here, before the application object.
        DependencyContainer container;
        container.makeCurrent();
        RootView rootView;

        StartupContext context;
        context.container = &container;
        context.startOrganization = options.value(organizationOption);
        context.openPreferences = []() -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            co_return std::make_shared<SettingsPreferencesStore>();
        };
        // The captured references hold because the context is declared last and so destroyed
        // first.
        context.showRootView = [&rootView, &container] { rootView.show(container); };

        // Start inside the event loop, so a failure's exit() is honoured.
        QTimer::singleShot(0, &app, [&context] {
            spawnGuarded(Main::startApp(context), QStringLiteral("start-up"), [&context](std::exception_ptr error) {
                std::fprintf(stderr, "Halvory could not start (%s): %s\n",
                             qUtf8Printable(context.sequence.failedStep()),
                             qUtf8Printable(DebugInspection::describe(error)));
                QCoreApplication::exit(1);
            });
        });
        exitCode = QGuiApplication::exec();
        // Also reached after a failed start; it returns at once if the polling service was never
        // built.
        Main::stopApp(container);
    }
    return exitCode;
}
