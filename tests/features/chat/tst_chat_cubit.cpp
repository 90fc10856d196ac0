/*
 * Exercises ChatCubit, the state holder of a direct conversation, from opening and paging to live
 * events, catching up after an outage and sending. A typical test makes a rig, puts history on its
 * server, opens a conversation with getInitialData, and then calls the cubit, changes the server
 * or emits an event on the hub. Results are read from two sides: the cubit's state and the
 * requests the server logged. History has to be posted before the opening if the first page is to
 * hold it, since posting raises no event.
 */
#include "conversation_rig.h"

#include "core/config/app_constants.h"
#include "devserver/dev_event_queues.h"
#include "devserver/dev_server.h"
#include "features/chat/message_merging.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace conversation_events;

namespace {

// Keeps order and repeats, so comparing the result checks sorting and duplicates as well as
// membership.
QList<qint64> idsOf(const QList<MessageEntity>& messages)
{
    QList<qint64> ids;
    for (const MessageEntity& message : messages)
        ids.append(message.id);
    return ids;
}

// The result is compared as text, so the order of the ids counts: 4 and 7 give the operand [4,7],
// and 7 and 4 would not match it.
QString dmNarrow(const QList<qint64>& ids)
{
    QStringList parts;
    for (const qint64 id : ids)
        parts.append(QString::number(id));
    return QStringLiteral("[{\"operator\":\"dm\",\"operand\":[%1]}]").arg(parts.join(QLatin1Char(',')));
}

// A missing key reads as an empty string, so a parameter that was not sent fails the comparison
// rather than stopping the test.
QString item(const QUrlQuery& query, const char* key)
{
    return query.queryItemValue(QLatin1String(key));
}

} // namespace

// Each slot that needs servers makes its own rig, so no history, fault or selection passes from
// one test to the next. A slot whose name ends in _data supplies the rows for the slot of the same
// name.
class TestChatCubit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first page asks for 25, or for the unread run and 5 read messages before it.
    void firstPageSize_data()
    {
        QTest::addColumn<std::optional<qint64>>("unread");
        QTest::addColumn<QString>("numBefore");
        QTest::newRow("none") << std::optional<qint64>() << QStringLiteral("25");
        QTest::newRow("0") << std::optional<qint64>(0) << QStringLiteral("25");
        // This row and the next fix the boundary: 25 unread still ask for 25, not 30, while 26 ask
        // for 26 + 5 = 31.
        QTest::newRow("25") << std::optional<qint64>(25) << QStringLiteral("25");
        QTest::newRow("26") << std::optional<qint64>(26) << QStringLiteral("31");
        QTest::newRow("100") << std::optional<qint64>(100) << QStringLiteral("105");
    }
    void firstPageSize()
    {
        QFETCH(std::optional<qint64>, unread);
        QFETCH(QString, numBefore);
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        // The arguments are the own user's id, the unread count and the members, oneself included.
        // The conversation is empty here, since only the request matters.
        runTask(cubit->getInitialData(rig.demoId, unread, {rig.demoId, rig.annId}));
        const QList<QUrlQuery> requests = rig.historyRequests();
        // Opening must cost exactly one history request; a second one would go unseen by the
        // checks on requests[0] below.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(item(requests[0], "num_before"), numBefore);
        QCOMPARE(item(requests[0], "num_after"), QStringLiteral("0"));
        QCOMPARE(item(requests[0], "anchor"), QStringLiteral("newest"));
        QCOMPARE(item(requests[0], "include_anchor"), QStringLiteral("true"));
        QCOMPARE(item(requests[0], "narrow"), dmNarrow({rig.demoId, rig.annId}));
    }

    // Pages go backwards from the oldest loaded id until the oldest message.
    void olderPages()
    {
        ConversationRig rig;
        QList<qint64> posted;
        // 27 messages are two more than a page, so a second page exists and is a short one. Even
        // numbers come from the demo user and odd ones from Ann, as both directions belong to the
        // same conversation.
        for (int i = 0; i < 27; ++i)
            posted.append(i % 2 ? rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("m%1").arg(i))
                               : rig.postDirect(rig.demoId, {rig.annId}, QStringLiteral("m%1").arg(i)));
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        // The newest 25 of 27 are posted[2] to posted[26]. lastMessageId is the oldest id held,
        // despite its name, and serves as the anchor of the next page.
        QCOMPARE(idsOf(cubit->state().messages), posted.mid(2));
        QCOMPARE(cubit->state().lastMessageId, std::optional<qint64>(posted[2]));
        QVERIFY(!cubit->state().isAllMessagesLoaded);

        runTask(cubit->loadMoreMessages());
        QUrlQuery older = rig.historyRequests().last();
        // The anchor is already held, so it is left out of the request. The page can then bring
        // just posted[0] and posted[1], and the whole list must be in order without a repeat.
        QCOMPARE(item(older, "anchor"), QString::number(posted[2]));
        QCOMPARE(item(older, "num_before"), QStringLiteral("25"));
        QCOMPARE(item(older, "include_anchor"), QStringLiteral("false"));
        QCOMPARE(item(older, "narrow"), dmNarrow({rig.demoId, rig.annId}));
        QCOMPARE(idsOf(cubit->state().messages), posted);
        QCOMPARE(cubit->state().lastMessageId, std::optional<qint64>(posted[0]));
        QVERIFY(cubit->state().isAllMessagesLoaded);
        QVERIFY(!cubit->state().isLoadingMore);

        // Once the oldest message is loaded, further scrolling must not reach the server, so the
        // number of requests stays the same.
        const qsizetype asked = rig.historyRequests().size();
        runTask(cubit->loadMoreMessages());
        runTask(cubit->loadMoreMessages());
        QCOMPARE(rig.historyRequests().size(), asked);
    }

    // Covers the end of history being reported by a page with no messages in it. If that did not
    // end the paging, every further scroll would ask again.
    void emptyOlderPageWithFoundOldestEndsPaging()
    {
        ConversationRig rig;
        QList<qint64> posted;
        for (int i = 0; i < 26; ++i)
            posted.append(rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("m%1").arg(i)));
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        QVERIFY(!cubit->state().isAllMessagesLoaded);
        // 26 were posted and 25 loaded, so this is the one message left to fetch. No connection is
        // open, so the cubit does not hear of the removal and still asks for an older page.
        rig.server().organization().chat.removeMessage(posted[0]);
        runTask(cubit->loadMoreMessages());
        QVERIFY(cubit->state().isAllMessagesLoaded);
        QCOMPARE(cubit->state().messages.size(), 25);
        const qsizetype asked = rig.historyRequests().size();
        runTask(cubit->loadMoreMessages());
        QCOMPARE(rig.historyRequests().size(), asked);
    }

    // Scrolling up while the first page is on its way asks for nothing: an
    // older page with no oldest message to run back from, answered after the
    // first page, must not end the paging with history still on the server.
    void noOlderPageBeforeTheFirst()
    {
        ConversationRig rig;
        QList<qint64> posted;
        for (int i = 0; i < 30; ++i)
            posted.append(rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("m%1").arg(i)));
        using namespace std::chrono_literals;
        // Whatever page is asked first answers late.
        rig.server().delayNextNarrow(QStringLiteral("/messages"),
                                     QStringLiteral("[%1,%2]").arg(rig.demoId).arg(rig.annId), 1, 300ms);
        auto cubit = rig.makeChatCubit();
        // The task runs up to its first wait as soon as it is called, so the opening is under way,
        // with its page still delayed, when loadMoreMessages is called on the next line.
        QCoro::Task<void> opening = cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId});
        QCoro::Task<void> early = cubit->loadMoreMessages();
        runTask(std::move(opening));
        runTask(std::move(early));
        // An older page would carry a message id as its anchor, so "newest" in each request shows
        // that the early scroll asked for none.
        for (const QUrlQuery& request : rig.historyRequests())
            QCOMPARE(item(request, "anchor"), QStringLiteral("newest"));
        QCOMPARE(cubit->state().messages.size(), 25);
        QVERIFY(!cubit->state().isAllMessagesLoaded);

        // The same call works once the first page is in: it fetches the remaining 30 - 25 = 5
        // messages.
        runTask(cubit->loadMoreMessages());
        QCOMPARE(idsOf(cubit->state().messages), posted);
        QVERIFY(cubit->state().isAllMessagesLoaded);
    }

    // Without a live connection the unread messages are fetched and merged in
    // id order, none twice; with one, nothing is asked.
    void catchUp()
    {
        ConversationRig rig;
        const qint64 first = rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("unread one"));
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, 1, {rig.demoId, rig.annId}));
        // Posted after the opening and with no queue open, so catching up is the one way for the
        // cubit to learn of it.
        const qint64 second = rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("unread two"));
        runTask(cubit->getUnreadMessages());
        const QUrlQuery catchUp = rig.historyRequests().last();
        QCOMPARE(item(catchUp, "anchor"), QStringLiteral("newest"));
        QCOMPARE(item(catchUp, "num_before"), QStringLiteral("5000"));
        QCOMPARE(item(catchUp, "include_anchor"), QStringLiteral("true"));
        QCOMPARE(item(catchUp, "narrow"),
                 QStringLiteral("[{\"operator\":\"dm\",\"operand\":[%1,%2]},{\"operator\":\"is\",\"operand\":\"unread\"}]")
                     .arg(rig.demoId)
                     .arg(rig.annId));
        // Both messages are unread, so the reply holds the first one again; it must be merged into
        // the copy already held. The oldest id stays as it was, because the new message is
        // younger.
        QCOMPARE(idsOf(cubit->state().messages), (QList<qint64>{first, second}));
        QCOMPARE(cubit->state().lastMessageId, std::optional<qint64>(first));

        rig.connect(1);
        const qsizetype asked = rig.historyRequests().size();
        runTask(cubit->getUnreadMessages());
        QCOMPARE(rig.historyRequests().size(), asked);
    }

    // The newest page laid over loaded messages (ids; an id with ' marks the
    // page's edited copy).
    void resyncNewest_data()
    {
        // The columns are the ids held, the ids in the fetched page, whether that page goes back
        // to the start of the conversation, and the ids that should remain.
        QTest::addColumn<QList<qint64>>("loaded");
        QTest::addColumn<QList<qint64>>("page");
        QTest::addColumn<bool>("reachesOldest");
        QTest::addColumn<QList<qint64>>("expected");
        // The page starts at 3 and speaks for everything from there on: 4 is absent from it and so
        // was deleted, and 5 is new. It says nothing about 1 and 2, which stay.
        QTest::newRow("overlap: deleted gone, missed added, older kept")
            << QList<qint64>{1, 2, 3, 4} << QList<qint64>{3, 5} << false << QList<qint64>{1, 2, 3, 5};
        // Message 1 is older than the page, as in the row above, but here the page reaches the
        // oldest message, so 1 no longer exists.
        QTest::newRow("page is the whole conversation") << QList<qint64>{1, 2, 3} << QList<qint64>{2, 3} << true
                                                        << QList<qint64>{2, 3};
        // Nothing held appears in the page, so messages between 2 and 10 may be missing. Keeping 1
        // and 2 would hide that hole, so the page replaces them.
        QTest::newRow("gap between loaded and page") << QList<qint64>{1, 2} << QList<qint64>{10, 11} << false
                                                     << QList<qint64>{10, 11};
        // An empty page that does not reach the oldest message proves nothing about those held, so
        // they stay; in the row below it does, and they go.
        QTest::newRow("empty page, more on the server") << QList<qint64>{1, 2} << QList<qint64>{} << false
                                                        << QList<qint64>{1, 2};
        QTest::newRow("empty conversation") << QList<qint64>{1, 2} << QList<qint64>{} << true << QList<qint64>{};
    }
    void resyncNewest()
    {
        QFETCH(QList<qint64>, loaded);
        QFETCH(QList<qint64>, page);
        QFETCH(bool, reachesOldest);
        QFETCH(QList<qint64>, expected);
        // Gives every message of a list the same content, so the result shows which list each one
        // was taken from.
        auto messages = [](const QList<qint64>& ids, const QString& content) {
            QList<MessageEntity> list;
            for (qint64 id : ids) {
                MessageEntity message;
                message.id = id;
                message.content = content;
                list.append(message);
            }
            return list;
        };
        const QList<MessageEntity> result =
            message_merging::resyncNewest(messages(loaded, QStringLiteral("old")), messages(page, QStringLiteral("new")),
                                          reachesOldest);
        QCOMPARE(idsOf(result), expected);
        // For an id in both lists the page's copy must win, since it may have been edited; ids not
        // in the page keep their old text.
        for (const MessageEntity& message : result)
            QCOMPARE(message.content, page.contains(message.id) ? QStringLiteral("new") : QStringLiteral("old"));
    }

    // Messages, edits and deletions whose events were lost while the queue
    // was gone show once the connection is back, without a resume.
    void outageCatchUp()
    {
        ConversationRig rig;
        // Connected before the opening, so that the cubit works with a live queue and has one to
        // lose.
        rig.connect(1);
        const qint64 kept = rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("before"));
        const qint64 edited = rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("old text"));
        const qint64 deleted = rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("going"));
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        QCOMPARE(idsOf(cubit->state().messages), (QList<qint64>{kept, edited, deleted}));

        // Changes the queue never hears of, then the queue expires.
        devserver::Organization& organization = rig.server().organization();
        // Written straight into the server's store, which puts no event into the queue; a cubit
        // that relied on events alone would keep the old text.
        organization.chat.message(edited)->raw = QStringLiteral("new text");
        organization.chat.removeMessage(deleted);
        const qint64 missed = rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("missed"));
        devserver::EventQueues::of(rig.server()).expireAll();

        // The wait keeps the event loop running while the hub notices the expired queue and gets a
        // new one. Nothing in this test calls the cubit, so it must catch up by itself. The list
        // shows all three changes at once: the edited message kept, the deleted one gone and the
        // missed one added.
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(cubit->state().messages), (QList<qint64>{kept, edited, missed}), 10000);
        QVERIFY(cubit->state().messages.at(1).content.contains(QStringLiteral("new text")));
        // The oldest held message is still the same after the merge, so paging would go on from
        // the right place.
        QCOMPARE(cubit->state().lastMessageId, std::optional<qint64>(kept));
    }

    // A change to a held message older than the newest hundred shows too.
    void outageCatchUpReachesEveryHeldMessage()
    {
        ConversationRig rig;
        rig.connect(1);
        QList<qint64> posted;
        for (int i = 0; i < 150; ++i)
            posted << rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("message %1").arg(i));
        auto cubit = rig.makeChatCubit();
        // An unread count of 150 makes the first page ask for 155, so all 150 messages are held
        // from the start, without paging.
        runTask(cubit->getInitialData(rig.demoId, 150, {rig.demoId, rig.annId}));
        QCOMPARE(cubit->state().messages.size(), 150);

        // The first of 150 lies beyond the newest hundred, so a catch-up that fetched a fixed page
        // of that size would miss it.
        devserver::ChatMessage* oldest = rig.server().organization().chat.message(posted.first());
        oldest->raw = QStringLiteral("changed while the queue was gone");
        oldest->reactions.append(devserver::Reaction{QStringLiteral("heart"), QStringLiteral("2764"),
                                                     QStringLiteral("unicode_emoji"), rig.annId});
        devserver::EventQueues::of(rig.server()).expireAll();

        QTRY_VERIFY_WITH_TIMEOUT(cubit->state().messages.constFirst().content.contains(QStringLiteral("changed")), 10000);
        // Read without a further wait, so the reaction has to arrive together with the new text.
        // The unchanged count then shows that the merge neither dropped nor repeated a message.
        QCOMPARE(cubit->state().messages.constFirst().reactions.size(), 1);
        QCOMPARE(cubit->state().messages.size(), 150);
    }

    // The partner (with presence), oneself, or the group plus oneself.
    void users()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        // The same cubit is reopened for each case, so the checks also cover that a partner or
        // group from the opening before does not linger.
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        QVERIFY(cubit->state().userEntity);
        QCOMPARE(cubit->state().userEntity->userId, rig.annId);
        QVERIFY(!rig.server().requestsTo(QStringLiteral("/users/%1/presence").arg(rig.annId)).isEmpty());

        // With oneself as the single member there is no partner to pick, so the own user takes
        // that place and no group is set.
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId}));
        QCOMPARE(cubit->state().userEntity->userId, rig.demoId);
        QVERIFY(!cubit->state().groupUsers);

        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.annId, rig.bobId, rig.demoId}));
        QVERIFY(!cubit->state().userEntity);
        QVERIFY(cubit->state().groupUsers);
        QList<qint64> group;
        for (const DmUserEntity& user : *cubit->state().groupUsers)
            group.append(user.userId);
        // The order of the group is not part of the check, so the ids are sorted. The expected
        // list names the users in the order they were made, with rising ids.
        std::sort(group.begin(), group.end());
        QCOMPARE(group, (QList<qint64>{rig.demoId, rig.annId, rig.bobId}));
    }

    // The first conversation's replies arrive after the second was opened:
    // only the second's data shows.
    void quickSwitchShowsOnlyTheLatestConversation()
    {
        ConversationRig rig;
        const qint64 fromAnn = rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("from Ann"));
        const qint64 fromBob = rig.postDirect(rig.bobId, {rig.demoId}, QStringLiteral("from Bob"));
        DevServer& server = rig.server();
        using namespace std::chrono_literals;
        // Each of the replies for Ann is held back, her user, her presence and the message page,
        // so any of them could overwrite Bob's data when it comes in. The page's delay is tied to
        // her ids, so Bob's page is not held up.
        server.delayNext(QStringLiteral("/users/%1").arg(rig.annId), 1, 400ms);
        server.delayNext(QStringLiteral("/users/%1/presence").arg(rig.annId), 1, 400ms);
        server.delayNextNarrow(QStringLiteral("/messages"), QStringLiteral("[%1,%2]").arg(rig.demoId).arg(rig.annId),
                               1, 400ms);
        auto cubit = rig.makeChatCubit();
        QCoro::Task<void> first = cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId});
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.bobId}));
        // Lets the first opening run to its end before anything is checked. Without this the test
        // could pass merely because the late replies had not come in yet.
        runTask(std::move(first));
        QCOMPARE(cubit->state().userEntity->userId, rig.bobId);
        QCOMPARE(idsOf(cubit->state().messages), QList<qint64>{fromBob});
        // Makes sure that the id compared above can tell the two conversations apart.
        QVERIFY(fromAnn != fromBob);

        // The first reply was late on purpose: the delayed page did arrive.
        QVERIFY(rig.historyRequests().size() >= 1);
    }

    // Opening another conversation clears what belonged to the one before.
    void openingClears()
    {
        ConversationRig rig;
        rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("hello"));
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        // Sets a typing partner, so that the new opening has something of each kind to clear. The
        // hub's signal is handled during the emit, which is why the state can be read on the next
        // line.
        Q_EMIT rig.hub->typingEvent(typing(1, rig.annId, TypingEventOp::start));
        QCOMPARE(cubit->state().typingId, std::optional<qint64>(rig.annId));
        QVERIFY(!cubit->state().messages.isEmpty());

        QSignalSpy changes(cubit.get(), &CubitBase::stateChanged);
        QCoro::Task<void> opening = cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.cidId});
        // Read before the opening is run to its end, so the clearing has to happen at its start.
        // Were it left until the replies, the old conversation would show under the new one
        // meanwhile.
        const ChatState& opened = cubit->state();
        QVERIFY(opened.messages.isEmpty());
        QVERIFY(!opened.userEntity && !opened.groupUsers && !opened.typingId && !opened.lastMessageId);
        QVERIFY(!opened.isAllMessagesLoaded);
        runTask(std::move(opening));
        QCOMPARE(cubit->state().userEntity->userId, rig.cidId);
    }

    // A message joins when its recipients equal the members as a multiset,
    // it comes from the selected organization, and its id is new.
    void messageEvents_data()
    {
        QTest::addColumn<int>("organization");
        // Rows hold indexes because the real ids are known only once the test has made its rig,
        // which is after this slot has run.
        QTest::addColumn<QList<int>>("recipients");  // indexes: 0 demo, 1 ann, 2 bob, 3 cid
        QTest::addColumn<bool>("appended");
        // The open conversation is 0, 1, 2, so the order of recipients must not matter.
        QTest::newRow("same members, other order") << 1 << QList<int>{2, 0, 1} << true;
        QTest::newRow("one member less") << 1 << QList<int>{0, 1} << false;
        QTest::newRow("one member more") << 1 << QList<int>{0, 1, 2, 3} << false;
        // As a plain set this equals the members, so it is the row that fails if repeats are not
        // counted.
        QTest::newRow("a member twice") << 1 << QList<int>{0, 1, 2, 2} << false;
        // The members match here, so the organization alone must keep the message out. The rig has
        // just one server; the 2 exists in the event's stamp.
        QTest::newRow("other organization") << 2 << QList<int>{0, 1, 2} << false;
    }
    void messageEvents()
    {
        QFETCH(int, organization);
        QFETCH(QList<int>, recipients);
        QFETCH(bool, appended);
        ConversationRig rig;
        const QList<qint64> users{rig.demoId, rig.annId, rig.bobId, rig.cidId};
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId, rig.bobId}));
        QList<qint64> to;
        for (const int index : recipients)
            to.append(users[index]);
        // The server holds no message 9001 and the conversation starts empty, so whatever is in
        // the list afterwards came from this event.
        Q_EMIT rig.hub->messageEvent(directMessage(organization, 9001, to, {QStringLiteral("read")}));
        QCOMPARE(idsOf(cubit->state().messages), appended ? QList<qint64>{9001} : QList<qint64>{});
        if (appended) {
            // The flags arrive beside the message in the event and must be copied onto it, or a
            // message already read would count as unread.
            QCOMPARE(cubit->state().messages[0].flags, std::optional<QList<QString>>({QStringLiteral("read")}));
            // The same id again is not added twice.
            Q_EMIT rig.hub->messageEvent(directMessage(organization, 9001, to));
            QCOMPARE(cubit->state().messages.size(), 1);
        }
    }

    void typingEvents()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        // An event from organization 2 is ignored even though its sender is the partner, as
        // organization 1 is selected.
        Q_EMIT rig.hub->typingEvent(typing(2, rig.annId, TypingEventOp::start));
        QCOMPARE(cubit->state().typingId, std::nullopt);
        Q_EMIT rig.hub->typingEvent(typing(1, rig.annId, TypingEventOp::start));
        QCOMPARE(cubit->state().typingId, std::optional<qint64>(rig.annId));
        // While Ann is shown as typing, an event from the other organization must not change that
        // either.
        Q_EMIT rig.hub->typingEvent(typing(2, rig.bobId, TypingEventOp::start));
        QCOMPARE(cubit->state().typingId, std::optional<qint64>(rig.annId));
        // In the selected organization a start from somebody outside the conversation clears the
        // typing mark instead of being passed over.
        Q_EMIT rig.hub->typingEvent(typing(1, rig.bobId, TypingEventOp::start));
        QCOMPARE(cubit->state().typingId, std::nullopt);
        // Ann has to start again first: the event before cleared the mark, and a stop on an empty
        // one would prove nothing.
        Q_EMIT rig.hub->typingEvent(typing(1, rig.annId, TypingEventOp::start));
        Q_EMIT rig.hub->typingEvent(typing(1, rig.annId, TypingEventOp::stop));
        QCOMPARE(cubit->state().typingId, std::nullopt);
    }

    // An opening whose page or users cannot load fails (the screen shows
    // the failed state, never an empty conversation), after telling the
    // debug hook; opened again once the server answers, it shows the page.
    void aFailedOpeningFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("message page") << QStringLiteral("/messages");
        // The place for Ann's id is filled in by the test, since no rig exists yet when the rows
        // are made.
        QTest::newRow("partner") << QStringLiteral("/users/%1");
    }
    void aFailedOpeningFails()
    {
        QFETCH(QString, path);
        ConversationRig rig;
        rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("hello"));
        auto cubit = rig.makeChatCubit();
        // Has to exist before the failing call, so that the report made during it is caught.
        DebugHookRecorder hook;
        // The id is put in just for the row that has a place for it; the message path is used as
        // it is. The next two requests to that path are answered with status 500.
        rig.server().failNext(path.contains(QLatin1Char('%')) ? path.arg(rig.annId) : path, 2, 500);
        // A null string would mean that nothing was thrown, so this asks for the failure to reach
        // the caller of getInitialData.
        QVERIFY(!thrownMessage([&] { runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId})); })
                     .isNull());
        QVERIFY(!hook.reports().isEmpty());

        // Drops a failure that was not used up, so it cannot hit the second opening. That one uses
        // the same cubit, which must not stay stuck in its failed state.
        rig.server().clearFaults();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        QVERIFY(!cubit->state().messages.isEmpty());
        QVERIFY(cubit->state().userEntity.has_value());
    }

    // A direct send keeps the text as written (trimmed) with the finished
    // uploads' lines first, to every member.
    void sendMessage()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        // Has blanks at both ends, a link in markup and two empty lines in the middle. Just the
        // blanks may go; the rest must reach the server character for character.
        runTask(cubit->sendMessage(QStringLiteral("  see [docs](https://example.com)\n\n\nthanks  ")));
        const devserver::ChatMessage& sent = rig.server().organization().chat.messages().last();
        QCOMPARE(sent.raw, QStringLiteral("see [docs](https://example.com)\n\n\nthanks"));
        // Both members are listed, the sender included, in the order the conversation was opened
        // with.
        QCOMPARE(sent.participants, (QList<qint64>{rig.demoId, rig.annId}));
        QVERIFY(!cubit->state().isMessagePending);

        // A refused send must throw, so that the caller can show it, and must also clear the
        // pending mark; left set, it would show a send that is no longer running.
        rig.server().failNext(QStringLiteral("/messages"), 1, 400);
        QVERIFY(!thrownMessage([&] { runTask(cubit->sendMessage(QStringLiteral("refused"))); }).isNull());
        QVERIFY(!cubit->state().isMessagePending);
    }
};

// Supplies main() and runs the slots. The include after it is needed because the class with
// Q_OBJECT is declared in a source file, so its generated code has to be compiled here.
QTEST_MAIN(TestChatCubit)
#include "tst_chat_cubit.moc"
