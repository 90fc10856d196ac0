#include "support/process_maps.h"
#include "support/quick_items.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>
#include <memory>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

constexpr int slow = 30000;

bool webEngineMapped()
{
    return !ProcessMaps::mappedMatching(QStringLiteral("libQt6WebEngine")).isEmpty();
}

} // namespace

// The call window's meeting view: its page is loaded when a call opens, so
// the web engine is mapped then and not before.
class TestCallWebView : public QObject {
    Q_OBJECT

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window = std::make_unique<QQuickWindow>();

    QQuickItem* createView(const QVariantMap& properties)
    {
        QQmlComponent component(&m_engine);
        component.setData("import Halvory\nCallWebView {}", QUrl(QStringLiteral("qrc:/tst/CallScreen.qml")));
        auto* view = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        if (!view) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        view->setParentItem(m_window->contentItem());
        view->setSize(QSizeF(640, 480));
        return view;
    }

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_window->resize(640, 480);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void standInPageShowsTheAddressWithoutTheWebEngine()
    {
        std::unique_ptr<QQuickItem> view(createView({{"meetUrl", "https://meet.example.org/room-1"}}));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(QuickItems::find(view.get(), "callStandInPage"), slow);
        QQuickItem* address = QuickItems::find(view.get(), "callStandInAddress");
        QVERIFY(address);
        QCOMPARE(address->property("text").toString(), QString("https://meet.example.org/room-1"));
        QVERIFY(!webEngineMapped());
        const QString dir = qEnvironmentVariable("HALVORY_SCREENSHOT_DIR", QDir::temp().filePath("halvory-screens"));
        QDir().mkpath(dir);
        QVERIFY(m_window->grabWindow().save(dir + QStringLiteral("/call_stand_in_page.png")));
    }

    // What the call pages will build on: a page that imports the web engine,
    // loaded through the view, maps it then and shows the meeting address.
    void aWebEnginePageMapsTheEngineWhenTheCallOpens()
    {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("The web engine's own allocations are outside the leak check's reach");
#endif
#endif
        QVERIFY(!webEngineMapped());
        const QString page = QStringLiteral(HALVORY_WEB_ENGINE_TEST_PAGE);
        std::unique_ptr<QQuickItem> view(createView({{"meetUrl", "data:text/html,<h1>meeting</h1>"},
                                                     {"pageSource", QUrl::fromLocalFile(page)}}));
        QVERIFY(view);
        QQuickItem* webView = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((webView = QuickItems::find(view.get(), "webEngineTestPage")), slow);
        QTRY_COMPARE_WITH_TIMEOUT(webView->property("loadProgress").toInt(), 100, slow);
        QVERIFY(webEngineMapped());
    }
};

int main(int argc, char** argv)
{
    // As the program's main does, before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QGuiApplication app(argc, argv);
    TestCallWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_call_web_view.moc"
