#include "app/open_popups.h"
#include "app/page_holders.h"
#include "app/signed_in_app_fixture.h"
#include "features/call/call_cubit.h"
#include "features/chat/chat_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "support/web_engine_tests.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

int ticksIn(const QString& title)
{
    static const QRegularExpression ticks(QStringLiteral("ticks=(\\d+)"));
    const QRegularExpressionMatch match = ticks.match(title);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// The call flow of the real program on the demo organization: a
// conversation's call button, the create-call dialog, and the meeting on the
// devserver's page in the floating window (wide) or on the "/call" page
// (narrow); the demo's call card joins the same way.
class TstCallFlow : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

    DevServer& dev() const { return app.dev(); }
    MessengerCubit* messenger() const { return app.messenger(); }
    CallCubit* call() const { return h->app()->callCubit(); }

    // The first colleague the demo user has a direct chat with.
    qint64 colleague() const
    {
        for (const devserver::DemoOrganization::Person& person : app.server().demo.colleagues()) {
            if (app.directChatWith(person.id))
                return person.id;
        }
        return -1;
    }

    QObject* dialog() const { return openPopup(h->window(), QStringLiteral("createCallDialog")); }

    void openDirectChat()
    {
        const qint64 partner = colleague();
        QVERIFY(partner > 0);
        messenger()->selectChat(*app.directChatWith(partner));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("videoCallButton")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->chatCubit()->state().memberIds.has_value(), slow);
    }

    // The dialog through the header's video call button; the name typed.
    void openDialogAndType(const QString& name)
    {
        h->click(QStringLiteral("videoCallButton"));
        QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
        QQuickItem* field = h->findShown(QStringLiteral("callNameField"));
        QVERIFY(field);
        h->window()->requestActivate();
        QTRY_VERIFY(h->window()->isActive() && field->hasActiveFocus());
        for (const QChar ch : name)
            QTest::keyClick(h->window(), ch.toLatin1());
        QTRY_COMPARE(field->property("text").toString(), name);
    }

    // The meeting page shown, on `address`, with its own script running.
    QQuickItem* runningMeeting(const QString& address) const
    {
        QQuickItem* page = nullptr;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((page = h->findShown(QStringLiteral("callMeetingPage"))) != nullptr, slow);
            QTRY_COMPARE_WITH_TIMEOUT(page->property("url").toUrl(), QUrl(address), slow);
            QTRY_VERIFY_WITH_TIMEOUT(ticksIn(page->property("title").toString()) > 2, slow);
        }();
        return page;
    }

    QString roomAddress(const QString& room, bool muted) const
    {
        return h->app()->pageHolders()->meetingBaseUrl() + QStringLiteral("/") + room
            + QStringLiteral("#config.startWithVideoMuted=") + (muted ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // The dialog's title band, body and button band in one colour.
    bool oneSurface(QQuickItem* background) const
    {
        const QImage shot = h->window()->grabWindow();
        const auto at = [&](qreal x, qreal y) { return shot.pixel(background->mapToScene(QPointF(x, y)).toPoint()); };
        const qreal w = background->width();
        const qreal height = background->height();
        const QRgb title = at(w - 20, 10);
        const QRgb body = at(w - 20, height / 2);
        const QRgb buttons = at(30, height - 10);
        // Just inside the rounded corner: the dim behind, not a square band.
        const QRgb corner = at(1, 1);
        if (title != body || buttons != body || corner == body)
            qWarning("title %08x body %08x buttons %08x corner %08x", title, body, buttons, corner);
        return title == body && buttons == body && corner != body;
    }

    // The header's lower left corner in the header's own colour.
    bool headerCornersSquare(QQuickItem* card) const
    {
        const QImage shot = h->window()->grabWindow();
        const auto at = [&](qreal x, qreal y) { return shot.pixel(card->mapToScene(QPointF(x, y)).toPoint()); };
        return at(2, 50) == at(40, 50) && at(card->width() - 3, 50) == at(40, 50);
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareScreenTests();
        app.start();
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        QTRY_VERIFY_WITH_TIMEOUT(colleague() > 0, slow);
        // The demo's registration names its meeting page.
        QTRY_COMPARE_WITH_TIMEOUT(h->app()->pageHolders()->meetingBaseUrl(), app.server().url() + QStringLiteral("/meet"),
                                  slow);
    }

    void cleanupTestCase()
    {
        h = nullptr;
        app.stop();
    }

    void cleanup()
    {
        if (QObject* shown = dialog())
            QMetaObject::invokeMethod(shown, "close");
        QTRY_VERIFY(!dialog());
        call()->closeCall();
        app.setLook(false, false);
        messenger()->unselectChat();
        app.backToMessenger();
    }

    // Enter in the name field does what "Create" does: the link goes into
    // the conversation and the caller's own call opens with it, in the
    // window (wide) or on the "/call" page (narrow).
    void enterStartsTheCall_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 420;
    }
    void enterStartsTheCall()
    {
        QFETCH(int, width);
        if (width >= 1280) {
            openDirectChat();
        } else {
            app.resize(width);
            app.pushDirectChat(*app.directChatWith(colleague()));
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("videoCallButton")), slow);
        }
        if (QTest::currentTestFailed())
            return;
        const qint64 before = app.lastMessage()->id;
        const QString room = QStringLiteral("enter") + QString::number(width);
        openDialogAndType(room);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(h->window(), Qt::Key_Return);
        QTRY_VERIFY(!dialog());

        const QString address = roomAddress(room, false);
        QTRY_VERIFY_WITH_TIMEOUT(app.lastMessage()->id != before, slow);
        QVERIFY2(app.lastMessage()->raw.contains(address), qPrintable(app.lastMessage()->raw));
        if (width >= 1280) {
            QTRY_VERIFY(call()->isCallActive());
            QCOMPARE(call()->meetUrl(), address);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/call"), slow);
        }
        runningMeeting(address);
    }

    // Wide: a blank name keeps the dialog with its error; Create sends the
    // link into the conversation and opens the floating window on the
    // meeting page, which runs floating, full screen and minimized.
    void createOpensTheCallWindow_data()
    {
        SignedInAppFixture::addLookRows();
    }
    void createOpensTheCallWindow()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        const QString look = SignedInAppFixture::lookName(russian, dark);
        app.setLook(russian, dark);
        openDirectChat();
        if (QTest::currentTestFailed())
            return;
        const qint64 before = app.lastMessage()->id;

        openDialogAndType(QString());
        if (QTest::currentTestFailed())
            return;
        // The theme's dialog: its surface, rounded, the labels as written.
        auto* background = dialog()->property("background").value<QQuickItem*>();
        QVERIFY(background);
        QCOMPARE(background->property("radius").toDouble(), 12.0);
        QCOMPARE(background->property("color").value<QColor>(), dark ? QColor(0xFF333333) : QColor(0xFFFFFBF8));
        QCOMPARE(h->findShown(QStringLiteral("createCallCreate"))->property("font").value<QFont>().capitalization(),
                 QFont::MixedCase);
        QVERIFY(oneSurface(background));
        h->shoot(QStringLiteral("call_dialog_") + look);
        h->click(QStringLiteral("createCallCreate"));
        QTRY_VERIFY(h->findShown(QStringLiteral("callNameError")));
        QVERIFY(dialog());
        QVERIFY(!call()->isCallActive());
        h->shoot(QStringLiteral("call_dialog_error_") + look);

        const QString room = QStringLiteral("standup") + look.left(2);
        QQuickItem* field = h->findShown(QStringLiteral("callNameField"));
        QTRY_VERIFY(field->hasActiveFocus());
        for (const QChar ch : room)
            QTest::keyClick(h->window(), ch.toLatin1());
        QTRY_COMPARE(field->property("text").toString(), room);
        h->click(QStringLiteral("createCallCreate"));
        QTRY_VERIFY(!dialog());

        // The link goes to the conversation, and the meeting opens.
        const QString address = roomAddress(room, false);
        QTRY_VERIFY_WITH_TIMEOUT(app.lastMessage()->id != before, slow);
        QVERIFY2(app.lastMessage()->raw.contains(address), qPrintable(app.lastMessage()->raw));
        QTRY_VERIFY(call()->isCallActive());
        QCOMPARE(call()->meetUrl(), address);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("callWindow")), slow);
        QQuickItem* page = runningMeeting(address);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(headerCornersSquare(h->findShown(QStringLiteral("callWindowCard"))));
        h->shoot(QStringLiteral("call_window_") + look);

        h->click(QStringLiteral("callFullscreenButton"));
        QTRY_VERIFY(call()->isFullscreen());
        QQuickItem* card = h->findShown(QStringLiteral("callWindowCard"));
        // The whole window but its margins.
        QTRY_COMPARE(card->width(), h->findShown(QStringLiteral("callWindow"))->width() - 32);
        h->shoot(QStringLiteral("call_fullscreen_") + look);
        h->click(QStringLiteral("callFullscreenButton"));
        QTRY_VERIFY(!call()->isFullscreen());

        h->click(QStringLiteral("callMinimizeButton"));
        QTRY_VERIFY(call()->isMinimized());
        QTRY_COMPARE(card->opacity(), 0.0);
        const int ticks = ticksIn(page->property("title").toString());
        QTRY_VERIFY_WITH_TIMEOUT(ticksIn(page->property("title").toString()) > ticks, slow);
        h->shoot(QStringLiteral("call_minimized_") + look);
        call()->restoreCall();
        QTRY_COMPARE(card->opacity(), 1.0);

        h->click(QStringLiteral("callCloseButton"));
        QTRY_VERIFY(!call()->isCallActive());
        QTRY_VERIFY(!h->findShown(QStringLiteral("callWindow")));
    }

    // Narrow: Create pushes "/call" with the meeting; back leaves it.
    void createOnTheNarrowLayoutPushesTheCallPage()
    {
        app.resize(480);
        app.pushDirectChat(*app.directChatWith(colleague()));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("videoCallButton")), slow);
        openDialogAndType(QStringLiteral("narrowcall"));
        if (QTest::currentTestFailed())
            return;
        h->shoot(QStringLiteral("call_dialog_narrow"));
        h->click(QStringLiteral("createCallCreate"));
        QTRY_VERIFY(!dialog());
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/call"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("callWebViewPage")), slow);
        runningMeeting(roomAddress(QStringLiteral("narrowcall"), false));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!call()->isCallActive());
        h->shoot(QStringLiteral("call_page_narrow"));
        h->click(QStringLiteral("callPageBack"));
        QTRY_VERIFY_WITH_TIMEOUT(h->location().startsWith(QStringLiteral("/group-chat/")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("videoCallButton")), slow);
    }

    // The demo's call card in a channel topic joins its meeting in the window.
    void callCardJoinsTheMeeting()
    {
        const devserver::ChatMessage* card = nullptr;
        for (const devserver::ChatMessage& message : dev().organization().chat.messages()) {
            if (message.isStream && message.topic == QStringLiteral("calls"))
                card = &message;
        }
        QVERIFY(card);
        std::optional<ChatEntity> channel;
        for (const ChatEntity& chat : messenger()->state().chats) {
            if (chat.channelId && *chat.channelId == card->streamId)
                channel = chat;
        }
        QVERIFY(channel.has_value());
        messenger()->selectChat(*channel, QStringLiteral("calls"));
        QQuickItem* join = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((join = h->findShown(QStringLiteral("joinCallButton"))) != nullptr, slow);
        h->click(QStringLiteral("joinCallButton"));
        const QString address = app.server().url() + QStringLiteral("/meet/weekly-sync#config.startWithVideoMuted=false");
        QTRY_VERIFY_WITH_TIMEOUT(call()->isCallActive(), slow);
        QCOMPARE(call()->meetUrl(), address);
        runningMeeting(address);
        if (QTest::currentTestFailed())
            return;
        h->shoot(QStringLiteral("call_card_window"));
    }
};

int main(int argc, char** argv)
{
    // The web engine is loaded by the first call.
    WebEngineTests::prepare(true);
    QGuiApplication app(argc, argv);
    TstCallFlow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_call_flow.moc"
