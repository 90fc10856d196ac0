#include "devserver/demo/demo_pages.h"
#include "features/call/call_screen.h"
#include "support/dev_server_fixture.h"
#include "support/web_engine_tests.h"

#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

constexpr int slow = 30000;

QRectF rectOf(const QQuickItem* item)
{
    return {item->x(), item->y(), item->width(), item->height()};
}

bool near(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01 && std::abs(a.width() - b.width()) < 0.01
        && std::abs(a.height() - b.height()) < 0.01;
}

int ticksIn(const QString& title)
{
    static const QRegularExpression ticks(QStringLiteral("ticks=(\\d+)"));
    const QRegularExpressionMatch match = ticks.match(title);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// The floating call window over the shell: geometry, dragging, the resize
// handle, minimize and restore with the meeting kept running, a second call's
// address, and the meeting page's permission answers on two origins.
class TstCallWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> f;
    std::shared_ptr<CallCubit> cubit;
    std::unique_ptr<DevServerFixture> server;

    QString meetingUrl(const QString& room, const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2/meet/%3").arg(host).arg(server->server->port()).arg(room);
    }

    QQuickItem* window(QSizeF size = {})
    {
        // Sized after creation: the first layout takes the area it is given first.
        QQuickItem* item = f->make("CallWindow", false, "cubit: App.callCubit\n", false);
        if (item)
            item->setSize(size.isEmpty() ? QSizeF(f->h->window()->size()) : size);
        return item;
    }

    QQuickItem* card() const { return f->find("callWindowCard"); }
    QRectF stored() const { return f->find("callWindow")->property("layout").value<QObject*>()->property("stored").toRectF(); }

    void dragHeader(QPointF to) const
    {
        QQuickItem* header = f->find("callWindowHeader");
        const QPoint from = header->mapToScene(QPointF(100, 20)).toPoint();
        QTest::mousePress(f->h->window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(f->h->window(), from + QPoint(5, 0));
        QTest::mouseMove(f->h->window(), to.toPoint());
        QTest::mouseRelease(f->h->window(), Qt::LeftButton, {}, to.toPoint());
    }

    QQuickItem* meetingPage() const
    {
        QQuickItem* page = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((page = f->find("callMeetingPage")), slow); }();
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
        server = std::make_unique<DevServerFixture>();
        devserver::demo::addDemoPages(*server->server);
    }

    void init()
    {
        cubit = std::make_shared<CallCubit>();
        f = makeCallScreen(cubit);
    }

    void cleanup()
    {
        f.reset();
        cubit.reset();
    }

    void cleanupTestCase() { server.reset(); }

    // Centred in the usable area: 0.55 × 1888 by 0.6 × 1048 at (440.8, 225.6).
    void firstGeometryAt1920x1080()
    {
        cubit->openCall(QString(), QStringLiteral("about:blank"));
        QVERIFY(window(QSizeF(1920, 1080)));
        QTRY_VERIFY(near(rectOf(card()), QRectF(440.8, 225.6, 1038.4, 628.8)));
        QVERIFY(f->find("callWindowBarrier")->isVisible());
        QVERIFY(f->find("callResizeHandle")->isVisible());
        // Not an http address: the meeting area stays empty.
        QVERIFY(!f->find("callMeetingPage"));
    }

    // Dragging stops 16 from the edges; in full screen the header does not
    // drag and the handle is gone, and leaving full screen shows the stored
    // geometry again.
    void headerDragAndFullScreen()
    {
        cubit->openCall(QString(), QStringLiteral("about:blank"));
        QVERIFY(window(QSizeF(1280, 800)));
        // 1248 × 768 usable: 686.4 × 460.8 at (296.8, 169.6).
        QTRY_VERIFY(near(rectOf(card()), QRectF(296.8, 169.6, 686.4, 460.8)));
        dragHeader(QPointF(1275, 795));
        QTRY_VERIFY(near(rectOf(card()), QRectF(1280 - 686.4 - 16, 800 - 460.8 - 16, 686.4, 460.8)));
        dragHeader(QPointF(2, 2));
        QTRY_VERIFY(near(rectOf(card()), QRectF(16, 16, 686.4, 460.8)));

        f->click("callFullscreenButton");
        QTRY_VERIFY(near(rectOf(card()), QRectF(16, 16, 1248, 768)));
        QVERIFY(!f->find("callResizeHandle")->isVisible());
        dragHeader(QPointF(600, 500));
        QCOMPARE(stored(), QRectF(16, 16, 686.4, 460.8));
        f->shootAll(QStringLiteral("call_window_fullscreen"));

        f->click("callFullscreenButton");
        QTRY_VERIFY(near(rectOf(card()), QRectF(16, 16, 686.4, 460.8)));
        QVERIFY(f->find("callResizeHandle")->isVisible());
    }

    // Minimized without a dock: a point at the stored corner, transparent,
    // without barrier or handle, while the meeting page keeps counting; restore
    // brings the stored geometry back.
    void minimizeKeepsTheMeetingRunning()
    {
        cubit->openCall(QString(), meetingUrl(QStringLiteral("standup")));
        QVERIFY(window(QSizeF(1280, 800)));
        QQuickItem* page = meetingPage();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(ticksIn(page->property("title").toString()) > 2, slow);
        f->shootAll(QStringLiteral("call_window_floating"));
        const QRectF before = rectOf(card());

        f->click("callMinimizeButton");
        QTRY_VERIFY(near(rectOf(card()), QRectF(before.topLeft(), QSizeF(1, 1))));
        QTRY_COMPARE(card()->opacity(), 0.0);
        QVERIFY(!card()->isEnabled());
        QVERIFY(!f->find("callWindowBarrier")->isVisible());
        QVERIFY(!f->find("callResizeHandle")->isVisible());
        QVERIFY(page->isVisible());
        const int ticks = ticksIn(page->property("title").toString());
        QTRY_VERIFY_WITH_TIMEOUT(ticksIn(page->property("title").toString()) > ticks + 3, slow);
        f->shootAll(QStringLiteral("call_window_minimized"));

        cubit->restoreCall();
        QTRY_VERIFY(near(rectOf(card()), before));
        QTRY_COMPARE(card()->opacity(), 1.0);
        // The same page, never reloaded.
        QCOMPARE(f->find("callMeetingPage"), page);
    }

    // A second call opened while the window is up loads its address there.
    void aSecondCallLoadsItsAddress()
    {
        cubit->openCall(QString(), meetingUrl(QStringLiteral("first")));
        QVERIFY(window(QSizeF(1280, 800)));
        QQuickItem* page = meetingPage();
        QTRY_COMPARE_WITH_TIMEOUT(page->property("url").toUrl(), QUrl(meetingUrl(QStringLiteral("first"))), slow);
        cubit->openCall(QStringLiteral("general"), meetingUrl(QStringLiteral("second")));
        QTRY_COMPARE_WITH_TIMEOUT(page->property("url").toUrl(), QUrl(meetingUrl(QStringLiteral("second"))), slow);
    }

    // On the meeting's origin the camera and microphone are granted and the
    // location refused; after the page moved to another origin the camera is
    // refused too.
    void permissionsFollowTheMeetingOrigin()
    {
        cubit->openCall(QString(), meetingUrl(QStringLiteral("permissions")));
        QVERIFY(window(QSizeF(1280, 800)));
        QQuickItem* page = meetingPage();
        QSignalSpy answers(page, SIGNAL(permissionAnswered(QString, bool)));
        const auto answered = [&answers](const QString& feature, bool granted) {
            for (const QList<QVariant>& answer : answers) {
                if (answer.at(0).toString() == feature && answer.at(1).toBool() == granted)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(answered(QStringLiteral("audioVideoCapture"), true), slow);
        QTRY_VERIFY_WITH_TIMEOUT(answered(QStringLiteral("geolocation"), false), slow);
        // What the page itself saw, with Chromium's stand-in devices.
        QTRY_VERIFY_WITH_TIMEOUT(page->property("title").toString().contains(QStringLiteral("media:granted")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(page->property("title").toString().contains(QStringLiteral("location:denied")), slow);

        answers.clear();
        QMetaObject::invokeMethod(page, "runJavaScript", Q_ARG(QString, QStringLiteral("window.goToOtherOrigin()")));
        QTRY_COMPARE_WITH_TIMEOUT(page->property("url").toUrl().host(), QStringLiteral("localhost"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(answered(QStringLiteral("audioVideoCapture"), false), slow);
        QVERIFY(!answered(QStringLiteral("audioVideoCapture"), true));
        QTRY_VERIFY_WITH_TIMEOUT(page->property("title").toString().contains(QStringLiteral("media:denied")), slow);
    }

    // Closing destroys the window with its page.
    void closeRemovesTheWindow()
    {
        cubit->openCall(QString(), QStringLiteral("about:blank"));
        QVERIFY(window(QSizeF(1280, 800)));
        f->click("callCloseButton");
        QVERIFY(!cubit->isCallActive());
    }
};

int main(int argc, char** argv)
{
    // The web engine is loaded by the first call.
    WebEngineTests::prepare(true);
    QGuiApplication app(argc, argv);
    TstCallWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_call_window.moc"
