#include "app/app_main.h"
#include "app/root_view.h"
#include "core/dependency_injection/dependency_container.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void startUpOpensTheTitledWindow()
    {
        DependencyContainer container;
        container.makeCurrent();
        RootView rootView;
        StartupContext context;
        context.container = &container;
        context.openPreferences = []() -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            co_return std::make_shared<MemoryPreferencesStore>();
        };
        context.showRootView = [&rootView] { rootView.show(); };

        runTask(Main::startApp(context));

        QQuickWindow* window = rootView.window();
        QVERIFY(window);
        QCOMPARE(window->title(), QString("Halvory"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* title = window->findChild<QQuickItem*>("placeholderTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QString("Halvory"));

        const QString shot = qEnvironmentVariable("HALVORY_SCREENSHOT_DIR", QDir::tempPath()) + "/main_window.png";
        QVERIFY(window->grabWindow().save(shot));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
