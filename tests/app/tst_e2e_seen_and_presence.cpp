#include "app/signed_in_app_fixture.h"
#include "features/chat/chat_cubit.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "support/quick_items.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QStyleHints>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

QUrlQuery formOf(const DevServer::LoggedRequest& request)
{
    const qsizetype question = request.rawTarget.indexOf('?');
    const QByteArray raw = (question < 0 ? QByteArray() : request.rawTarget.mid(question + 1)) + '&' + request.body;
    QUrlQuery form;
    for (const QByteArray& pair : raw.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0)
            form.addQueryItem(QString::fromUtf8(pair.left(equals)),
                              QUrl::fromPercentEncoding(QByteArray(pair.mid(equals + 1)).replace('+', ' ')));
    }
    return form;
}

// Whether a read mark for the message went to the server.
bool readMarkSent(DevServer& server, qint64 messageId)
{
    for (const DevServer::LoggedRequest& request : server.requestsTo(QStringLiteral("/messages/flags"))) {
        const QUrlQuery form = formOf(request);
        if (request.method != "POST" || form.queryItemValue(QStringLiteral("op")) != QLatin1String("add")
            || form.queryItemValue(QStringLiteral("flag")) != QLatin1String("read"))
            continue;
        const QJsonArray ids = QJsonDocument::fromJson(form.queryItemValue(QStringLiteral("messages")).toUtf8()).array();
        for (const QJsonValue& id : ids) {
            if (id.toInteger() == messageId)
                return true;
        }
    }
    return false;
}

const MessageEntity* loaded(const ChatCubit& chat, qint64 messageId)
{
    for (const MessageEntity& message : chat.state().messages) {
        if (message.id == messageId)
            return &message;
    }
    return nullptr;
}

bool readLocally(const ChatCubit& chat, qint64 messageId)
{
    const MessageEntity* message = loaded(chat, messageId);
    return message && !message->isUnread();
}

} // namespace

// The real program on the demo server, as a person uses it day to day: a
// message counts as read only while its conversation can be seen, and a
// person's presence reads the same in the conversation's header and in the
// information panel.
class TstE2eSeenAndPresence : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

    qint64 colleague(int index) const { return app.server().demo.colleagues().at(index).id; }

    // A colleague writes to the demo user; the message's id.
    qint64 colleagueWrites(const QString& text)
    {
        app.server().colleagueWritesToDemoUser(text);
        const devserver::ChatMessage* newest = app.lastMessage();
        return newest ? newest->id : -1;
    }

    // The wide pane shows the direct chat with `userId`.
    void openDirect(qint64 userId)
    {
        QTRY_VERIFY_WITH_TIMEOUT(app.directChatWith(userId).has_value(), slow);
        app.messenger()->selectChat(*app.directChatWith(userId));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messagesList")), slow);
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    // A message that arrives while a full-window page covers the open
    // conversation stays unread (no read mark, not even locally) until the
    // page closes; then it is reported like any other.
    void readOnlyWhileTheConversationShows_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("back");
        QTest::newRow("version chooser") << "/force-update" << "updateView" << "updateBackButton";
        QTest::newRow("log page") << "/logs-screen" << "logsScreen" << "logsScreenBack";
    }
    void readOnlyWhileTheConversationShows()
    {
        QFETCH(QString, route);
        QFETCH(QString, page);
        QFETCH(QString, back);
        app.start();
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        h->window()->requestActivate();
        QTRY_VERIFY(h->window()->isActive());
        openDirect(colleague(0));
        if (QTest::currentTestFailed())
            return;
        ChatCubit* chat = h->app()->chatCubit();

        // In view: read at once.
        const qint64 shown = colleagueWrites(QStringLiteral("seen at once"));
        QTRY_VERIFY_WITH_TIMEOUT(readMarkSent(app.dev(), shown), slow);

        h->app()->router()->push(route);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(page), slow);
        h->settle();
        QVERIFY(!h->findShown(QStringLiteral("messagesList")));
        QVERIFY(h->window()->isActive());
        const qint64 covered = colleagueWrites(QStringLiteral("written while covered"));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*chat, covered), slow);
        // A later message's way in outlasts the list's look at the first one.
        const qint64 later = colleagueWrites(QStringLiteral("and another"));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*chat, later), slow);
        QVERIFY(!readLocally(*chat, covered));
        QVERIFY(!readMarkSent(app.dev(), covered));

        h->click(back);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messagesList")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(readMarkSent(app.dev(), covered), slow);
        QTRY_VERIFY_WITH_TIMEOUT(readMarkSent(app.dev(), later), slow);
    }

    // The channel row in the wide layout: its arrow folds and unfolds without
    // choosing the channel; a click on the folded row unfolds it and opens the
    // channel once its topics are in; a click on the unfolded row folds it and
    // keeps the selection; a double click is one click, not two.
    void channelRowTapDoesWhatItSays_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("opened");
        QTest::newRow("arrow unfolds") << "arrow" << true << false;
        QTest::newRow("arrow twice folds") << "arrow arrow" << false << false;
        QTest::newRow("row unfolds and opens") << "row" << true << true;
        QTest::newRow("row after the arrow folds") << "arrow row" << false << false;
        QTest::newRow("row twice folds and stays open") << "row row" << false << true;
        QTest::newRow("double click opens") << "double" << true << true;
    }
    void channelRowTapDoesWhatItSays()
    {
        QFETCH(QString, steps);
        QFETCH(bool, expanded);
        QFETCH(bool, opened);
        app.start();
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        app.resize(1600);
        const QString name = QStringLiteral("general");
        QTRY_VERIFY_WITH_TIMEOUT(app.channelChat(name).has_value(), slow);
        const qint64 chatId = app.channelChat(name)->chatId;
        ChatListModel* rows = app.messenger()->chatList();
        const auto isExpanded = [&] { return rows->rowState(chatId).isExpanded; };
        const auto isOpen = [&] {
            const std::optional<ChatEntity>& selected = app.messenger()->state().selectedChat;
            return selected && selected->chatId == chatId;
        };
        const auto row = [&]() -> QQuickItem* {
            const int at = SignedInAppFixture::chatRow(*rows, name);
            return at < 0 ? nullptr : h->findShown(QStringLiteral("chatRow_") + QString::number(at));
        };
        // The first loads reorder the rows as the chats' messages come in;
        // a person clicks the list once it stays put.
        QTRY_VERIFY_WITH_TIMEOUT(app.messenger()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(row(), slow);
        QVERIFY(!isExpanded() && !isOpen());

        const auto pointAt = [&](const QString& what) {
            h->settle();
            QQuickItem* item = row();
            // A row sliding past (displaced by a move) takes a press aimed
            // at the still row under it.
            QuickItems::waitUntilRowsStill(item);
            if (what == QLatin1String("arrow"))
                item = h->findIn(item, QStringLiteral("chatExpand"));
            QuickItems::waitUntilStill(item);
            // The row's left part: its title, clear of the arrow.
            return what == QLatin1String("arrow") ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2))
                                                  : item->mapToScene(QPointF(60, item->height() / 2));
        };
        // Each single click stands apart from the one before it, as a
        // person's do: a press at the same spot within the double-click
        // interval (the last case's ended there too) counts as its second.
        const int apart = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            const bool wasExpanded = isExpanded();
            const QPoint at = pointAt(step == QLatin1String("double") ? QStringLiteral("row") : step).toPoint();
            if (step == QLatin1String("double")) {
                QTest::mouseDClick(h->window(), Qt::LeftButton, {}, at, apart);
            } else {
                QTest::mouseClick(h->window(), Qt::LeftButton, {}, at, apart);
                QTRY_COMPARE(isExpanded(), !wasExpanded);
            }
            // A person's next click waits for what this one opens.
            if (step != QLatin1String("arrow") && isExpanded())
                QTRY_VERIFY_WITH_TIMEOUT(isOpen(), slow);
        }
        QTRY_COMPARE_WITH_TIMEOUT(isOpen(), opened, slow);
        QCOMPARE(isExpanded(), expanded);
    }

    // One presence value, one line: an active person reads "Online" in both
    // places; a person never seen online reads no age at all.
    void presenceReadsAlikeInHeaderAndPanel_data()
    {
        SignedInAppFixture::addLookRows();
    }
    void presenceReadsAlikeInHeaderAndPanel()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        // The demo's last colleague has never been online; a chat with them.
        app.start([](DemoServer& server, Harness&) {
            devserver::Organization& organization = server.server->organization();
            organization.chat.addDirectMessage(organization, server.demo.colleagues().constLast().id,
                                               {server.demo.demoUserId()}, QStringLiteral("Hi, I am new here"));
        });
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        app.setLook(russian, dark);
        const QString look = SignedInAppFixture::lookName(russian, dark);
        const QString online = russian ? QStringLiteral("В сети") : QStringLiteral("Online");

        // The demo's second colleague is online.
        openDirect(colleague(1));
        if (QTest::currentTestFailed())
            return;
        h->app()->infoPanelCubit()->toggleConversationInfo(false);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("privateInfoLastSeen")), slow);
        QTRY_COMPARE_WITH_TIMEOUT(h->text(QStringLiteral("chatStatusLine")), online, slow);
        QTRY_COMPARE_WITH_TIMEOUT(h->text(QStringLiteral("privateInfoLastSeen")), online, slow);
        h->shoot(QStringLiteral("presence_online_") + look);

        const qint64 stranger = app.server().demo.colleagues().constLast().id;
        openDirect(stranger);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(h->app()->chatCubit()->state().userEntity.value_or(DmUserEntity{}).userId, stranger,
                                  slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("privateInfoName")), slow);
        QCOMPARE(h->text(QStringLiteral("chatStatusLine")), QString());
        QCOMPARE(h->text(QStringLiteral("privateInfoLastSeen")), QString());
        h->shoot(QStringLiteral("presence_unknown_") + look);
    }
};

QTEST_MAIN(TstE2eSeenAndPresence)
#include "tst_e2e_seen_and_presence.moc"
