/*
 * Runs the program's start-up coroutine with an in-memory preferences store and checks the window
 * it leaves: title, route, font and the way out of the splash. StartupContext carries the
 * container and the two callbacks that start-up uses, one to open preferences and one to show the
 * root view.
 */
#include "app/app_main.h"
#include "app/root_view.h"
#include "core/dependency_injection/dependency_container.h"
#include "navigation/app_router.h"
#include "app/app.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QFontInfo>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

// The whole start-up, ending in the root view: without the accounts
// subsystem the program counts as signed out with no base URL.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void startUpOpensTheSplash()
    {
        DependencyContainer container;
        container.makeCurrent();
        RootView rootView;
        StartupContext context;
        context.container = &container;
        context.openPreferences = []() -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            co_return std::make_shared<MemoryPreferencesStore>();
        };
        AppTimings timings;
        timings.splashDelayMs = 200;
        // The view and container are captured by reference, so they must outlive the start-up; the
        // timings are copied.
        context.showRootView = [&rootView, &container, timings] { rootView.show(container, timings); };

        // Returns once start-up has finished, so the window can be asked for right after it.
        runTask(Main::startApp(context));

        QQuickWindow* window = rootView.window();
        QVERIFY(window);
        QCOMPARE(window->title(), QString("Halvory"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(rootView.app()->router()->location(), QString("/"));
        // The texts are set in the theme's bundled family, not a fallback.
        QQuickItem* title = window->findChild<QQuickItem*>("splashTitle");
        QVERIFY(title);
        // QFontInfo tells the family really used after font matching, whereas QFont would repeat
        // the requested one.
        QCOMPARE(QFontInfo(title->property("font").value<QFont>()).family(), QString("Montserrat"));
        QTRY_COMPARE(rootView.app()->router()->location(), QString("/paste-base-url"));

        const QString shot = qEnvironmentVariable("HALVORY_SCREENSHOT_DIR", QDir::tempPath()) + "/main_window.png";
        QVERIFY(window->grabWindow().save(shot));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
