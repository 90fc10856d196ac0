#include "core/utils/web_engine_sandbox.h"
#include "support/process_maps.h"
#include "support/quick_items.h"
#include "support/web_engine_tests.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>
#include <csignal>
#include <memory>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

constexpr int slow = 30000;

bool webEngineMapped()
{
    return !ProcessMaps::mappedMatching(QStringLiteral("libQt6WebEngine")).isEmpty();
}

// The ids of this process's page processes: the web engine forks them from
// its zygote, a child of this process, so they are its grandchildren (their
// command line stays the zygote's).
QList<int> ownRendererProcesses()
{
    const auto parentOf = [](const QString& pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        // "pid (name) state ppid ...": the name may hold spaces.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return rest.size() > 1 ? rest.at(1).toInt() : -1;
    };
    QList<int> renderers;
    const int self = int(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().contains("QtWebEngineProcess"))
            continue;
        const int parent = parentOf(pid);
        if (parent != self && parent > 1 && parentOf(QString::number(parent)) == self)
            renderers.append(pid.toInt());
    }
    return renderers;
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
        std::unique_ptr<QQuickItem> view(
            createView({{"meetUrl", "https://meet.example.org/room-1"},
                        {"pageSource", QUrl(QStringLiteral("qrc:/Halvory/features/call/CallStandInPage.qml"))}}));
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

    // Only http and https addresses are loaded: anything else leaves the view empty.
    void aNonWebAddressLoadsNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("empty") << QString();
    }
    void aNonWebAddressLoadsNothing()
    {
        QFETCH(QString, address);
        std::unique_ptr<QQuickItem> view(createView({{"meetUrl", address}}));
        QVERIFY(view);
        QQuickItem* loader = QuickItems::find(view.get(), "callPageLoader");
        QVERIFY(loader);
        QVERIFY(!loader->property("active").toBool());
        QVERIFY(!loader->property("item").value<QObject*>());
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
        // An address nothing answers on: the page loads (an error page) all the same.
        std::unique_ptr<QQuickItem> view(createView({{"meetUrl", "http://127.0.0.1:1/meeting"},
                                                     {"pageSource", QUrl::fromLocalFile(page)}}));
        QVERIFY(view);
        QQuickItem* webView = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((webView = QuickItems::find(view.get(), "webEngineTestPage")), slow);
        QTRY_COMPARE_WITH_TIMEOUT(webView->property("loadProgress").toInt(), 100, slow);
        QVERIFY(webEngineMapped());
    }

    // The real meeting page: run as root it says once that pages run without
    // the sandbox; a page process that ends shows an error and a reload, and
    // the program goes on.
    void theMeetingPageSurvivesItsPageProcessEnding()
    {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("The web engine's own allocations are outside the leak check's reach");
#endif
#endif
        std::unique_ptr<QQuickItem> view(createView({{"meetUrl", "http://127.0.0.1:1/meeting"}}));
        QVERIFY(view);
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = QuickItems::find(view.get(), "callMeetingPage")), slow);
        QTRY_COMPARE_WITH_TIMEOUT(page->property("loadProgress").toInt(), 100, slow);
        QQuickItem* notice = QuickItems::find(page, "webSandboxNotice");
        QQuickItem* stopped = QuickItems::find(page, "webPageStopped");
        QVERIFY(notice && stopped);
        QCOMPARE(notice->isVisible(), WebEngineSandbox::isOff());
        QVERIFY(!stopped->isVisible());

        QList<int> renderers;
        QTRY_VERIFY_WITH_TIMEOUT(!(renderers = ownRendererProcesses()).isEmpty(), slow);
        for (int pid : renderers)
            ::kill(pid, SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(stopped->isVisible(), slow);
        const QString dir = qEnvironmentVariable("HALVORY_SCREENSHOT_DIR", QDir::temp().filePath("halvory-screens"));
        QDir().mkpath(dir);
        QVERIFY(m_window->grabWindow().save(dir + QStringLiteral("/web_page_stopped.png")));

        QQuickItem* reload = QuickItems::find(page, "webPageReload");
        QVERIFY(reload);
        QMetaObject::invokeMethod(reload, "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(!stopped->isVisible(), slow);
        QTRY_COMPARE_WITH_TIMEOUT(page->property("loadProgress").toInt(), 100, slow);
        QVERIFY(m_window->grabWindow().save(dir + QStringLiteral("/web_page_reloaded.png")));
    }
};

int main(int argc, char** argv)
{
    WebEngineTests::prepare();
    QGuiApplication app(argc, argv);
    TestCallWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_call_web_view.moc"
