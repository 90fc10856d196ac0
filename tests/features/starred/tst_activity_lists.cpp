/*
 * Tests the starred, mentions and reactions lists over the data sources, repository and use case
 * they load through, against the development servers of ConversationRig. seed() stores messages on
 * a server, and makeList() or makeRoutedList() builds one list and puts its load calls behind two
 * plain functions, so one test body can run for all three lists through a data column. The tests
 * then compare the listed ids with the seeded ones, count and read the requests a server recorded,
 * make replies fail or hold them back, and emit events on the rig's hub.
 */
#include "../chat/conversation_rig.h"

#include "features/chat/conversation_writers.h"

#include "core/config/app_constants.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "features/mentions/mentions_cubit.h"
#include "features/reactions/reactions_cubit.h"
#include "features/starred/starred_cubit.h"
#include "support/debug_hook_recorder.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

// Q_DECLARE_METATYPE has to stand outside any namespace, so the enum comes before the unnamed one.
// The metatype lets it serve as a data column.
enum class List { starred, mentions, reactions };
Q_DECLARE_METATYPE(List)

namespace {

// Keeps the order of the list, so comparing ids checks the order of the messages as well as which
// ones are there.
QList<qint64> idsOf(const QList<MessageEntity>& messages)
{
    QList<qint64> ids;
    for (const MessageEntity& message : messages)
        ids.append(message.id);
    return ids;
}

// A key the query lacks gives an empty string, so a missing parameter fails a comparison with a
// real value.
QString item(const QUrlQuery& query, const char* key)
{
    return query.queryItemValue(QLatin1String(key));
}

// One of the three lists over the rig's chain, with its loads by name.
struct ListUnderTest {
    // Owns the list, while both functions below hold a plain pointer to it: they may be called
    // only while this struct keeps the cubit. Moving the struct is fine, since the cubit itself
    // stays where it is.
    std::unique_ptr<ActivityListCubit> cubit;
    std::function<QCoro::Task<void>()> getMessages;
    std::function<QCoro::Task<void>()> loadMore;
};

// The list as the program builds it: its loads over the shown organization's own client.
ListUnderTest makeRoutedList(ConversationRig& rig, List list, qint64 ownId);

// Both data sources share rig.client, so the list loads through that one client. makeRoutedList()
// adds the choice of a client by organization.
ListUnderTest makeList(ConversationRig& rig, List list, qint64 ownId)
{
    auto users = std::make_shared<UsersRemoteDataSourceImpl>(rig.client);
    auto messages =
        std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(rig.client), users);
    auto getMessages = std::make_shared<GetMessagesUseCase>(messages);
    ListUnderTest made;
    switch (list) {
    case List::starred: {
        auto cubit = std::make_unique<StarredCubit>(getMessages, rig.hub);
        // Taken before the unique_ptr is moved into made.cubit; the move does not change the
        // cubit's address. The pointer keeps the concrete type, on which the load methods are
        // called.
        StarredCubit* raw = cubit.get();
        made.getMessages = [raw] { return raw->getMessages(); };
        made.loadMore = [raw] { return raw->loadMoreMessages(); };
        made.cubit = std::move(cubit);
        break;
    }
    case List::mentions: {
        auto cubit = std::make_unique<MentionsCubit>(getMessages, rig.hub);
        MentionsCubit* raw = cubit.get();
        made.getMessages = [raw] { return raw->getMessages(); };
        made.loadMore = [raw] { return raw->loadMoreMessages(); };
        made.cubit = std::move(cubit);
        break;
    }
    case List::reactions: {
        // Takes no event hub, unlike the other two lists. The own id goes in twice, as a function
        // here and as an argument of each load, and both give the same value.
        auto cubit = std::make_unique<ReactionsCubit>(getMessages, [ownId] { return ownId; });
        ReactionsCubit* raw = cubit.get();
        made.getMessages = [raw, ownId] { return raw->getMessages(ownId); };
        made.loadMore = [raw, ownId] { return raw->loadMoreMessages(ownId); };
        made.cubit = std::move(cubit);
        break;
    }
    }
    return made;
}

ListUnderTest makeRoutedList(ConversationRig& rig, List list, qint64 ownId)
{
    ListUnderTest made = makeList(rig, list, ownId);
    // Captured by copy below, so the function given to the cubit stays valid after this one
    // returns. For a given organization it yields the use case that loads through that
    // organization's client.
    const ConversationWritersFor writers = rig.writersFor();
    made.cubit->followOrganizations([writers](const OrganizationRef& organization) {
        return writers(organization).getMessages;
    });
    return made;
}

// Stores `count` messages in "general" that the list finds, and as many it
// does not find, interleaved; returns the found ones, oldest first.
QList<qint64> seed(ConversationRig& rig, List list, int count, qint64 organizationId = 1)
{
    devserver::Organization& org = rig.server(organizationId).organization();
    QList<qint64> found;
    // With a count of 3, six messages are stored and three ids returned. The other three come from
    // Ann and get neither a flag nor a reaction, so none of the lists should find them.
    for (int i = 0; i < count; ++i) {
        rig.postInGeneral(rig.annId, QStringLiteral("t"), QStringLiteral("other %1").arg(i), organizationId);
        // The reactions list asks for messages the own user sent, so those come from the demo
        // user; the starred and mentioned ones may come from Ann.
        const qint64 sender = list == List::reactions ? rig.demoId : rig.annId;
        const qint64 id = rig.postInGeneral(sender, QStringLiteral("t"),
                                            QStringLiteral("org %1 #%2").arg(organizationId).arg(i), organizationId);
        // The mark is put straight on the stored message. Flags are kept per user, so they are set
        // for the demo user, whose lists are tested; the reaction is Ann's, on the demo user's
        // message.
        devserver::ChatMessage* message = org.chat.message(id);
        if (list == List::starred)
            message->flags[rig.demoId].insert(QStringLiteral("starred"));
        else if (list == List::mentions)
            message->flags[rig.demoId].insert(QStringLiteral("mentioned"));
        else
            message->reactions.append(devserver::Reaction{QStringLiteral("thumbs_up"), QStringLiteral("1f44d"),
                                                          QStringLiteral("unicode_emoji"), rig.annId});
        found.append(id);
    }
    return found;
}

// Shared by the _data functions of the tests that run once for each list.
void addListColumn()
{
    QTest::addColumn<List>("list");
    QTest::newRow("starred") << List::starred;
    QTest::newRow("mentions") << List::mentions;
    QTest::newRow("reactions") << List::reactions;
}

MessageEventPtr mentionEvent(qint64 organizationId, qint64 id, const QList<QString>& flags)
{
    auto event = conversation_events::channelMessage(organizationId, id, 1, QStringLiteral("general"),
                                                      QStringLiteral("t"));
    // The flags are set on a copy; the event made by the helper stays as it was.
    auto withFlags = std::make_shared<MessageEventEntity>(*event);
    withFlags->flags = flags;
    return withFlags;
}

} // namespace

class TestActivityLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first page is the newest 100 with the anchor; older pages go back
    // from the oldest listed id without it, until the server reports the oldest.
    void pages_data() { addListColumn(); }
    void pages()
    {
        QFETCH(List, list);
        ConversationRig rig;
        // 300 messages are stored and 150 of them match. The first page of 100 lists found[50] to
        // found[149], and the second brings the remaining 50.
        const QList<qint64> found = seed(rig, list, 150);
        ListUnderTest under = makeList(rig, list, rig.demoId);
        const QString narrow = list == List::starred ? QStringLiteral(R"([{"operator":"is","operand":"starred"}])")
            : list == List::mentions ? QStringLiteral(R"([{"operator":"is","operand":"mentioned"}])")
                                     : QStringLiteral(R"([{"operator":"has","operand":"reaction"},{"operator":"sender","operand":%1}])")
                                           .arg(rig.demoId);

        runTask(under.getMessages());
        QCOMPARE(idsOf(under.cubit->state().messages), found.mid(50));
        // Despite its name this is the oldest listed id, the anchor from which the next page goes
        // back.
        QCOMPARE(under.cubit->state().lastMessageId, std::optional<qint64>(found[50]));
        QVERIFY(!under.cubit->state().isAllLoaded);

        runTask(under.loadMore());
        QCOMPARE(idsOf(under.cubit->state().messages), found);
        QCOMPARE(under.cubit->state().lastMessageId, std::optional<qint64>(found[0]));
        QVERIFY(under.cubit->state().isAllLoaded);
        QVERIFY(!under.cubit->state().isLoadingMore);

        // The oldest was found: no further request.
        runTask(under.loadMore());
        const QList<QUrlQuery> requests = rig.historyRequests();
        // Three loads were run but only two requests sent: the last call saw isAllLoaded and asked
        // for nothing.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(item(requests[0], "narrow"), narrow);
        QCOMPARE(item(requests[0], "anchor"), QStringLiteral("newest"));
        QCOMPARE(item(requests[0], "num_before"), QStringLiteral("100"));
        QCOMPARE(item(requests[0], "num_after"), QStringLiteral("0"));
        QCOMPARE(item(requests[0], "include_anchor"), QStringLiteral("true"));
        QCOMPARE(item(requests[0], "apply_markdown"), QStringLiteral("true"));
        QCOMPARE(item(requests[0], "client_gravatar"), QStringLiteral("false"));
        QCOMPARE(item(requests[1], "narrow"), narrow);
        QCOMPARE(item(requests[1], "anchor"), QString::number(found[50]));
        QCOMPARE(item(requests[1], "num_before"), QStringLiteral("100"));
        QCOMPARE(item(requests[1], "num_after"), QStringLiteral("0"));
        // The anchor found[50] is listed already; including it again would bring it twice.
        QCOMPARE(item(requests[1], "include_anchor"), QStringLiteral("false"));
    }

    // A first page holding everything ends the paging at once.
    void firstPageFoundOldest_data() { addListColumn(); }
    void firstPageFoundOldest()
    {
        QFETCH(List, list);
        ConversationRig rig;
        const QList<qint64> found = seed(rig, list, 3);
        ListUnderTest under = makeList(rig, list, rig.demoId);
        runTask(under.getMessages());
        QCOMPARE(idsOf(under.cubit->state().messages), found);
        QVERIFY(under.cubit->state().isAllLoaded);
        // All 3 messages fit into the first page, so this call must not reach the server: the
        // count below stays at 1.
        runTask(under.loadMore());
        QCOMPARE(rig.historyRequests().size(), 1);
    }

    // A failed older page reaches the debug hook, clears the loading flag
    // and keeps the list; the next call tries again.
    void failedOlderPage_data() { addListColumn(); }
    void failedOlderPage()
    {
        QFETCH(List, list);
        ConversationRig rig;
        // Of 120 messages the first page lists the newest 100, which leaves 20 for the older page:
        // enough to tell the failed try, found.mid(20), from the successful one, the whole of
        // found.
        const QList<qint64> found = seed(rig, list, 120);
        ListUnderTest under = makeList(rig, list, rig.demoId);
        runTask(under.getMessages());
        // Created after the first page, so it counts only what the older page reports.
        DebugHookRecorder hook;
        rig.server().failNext(QStringLiteral("/messages"), 2, 500);
        runTask(under.loadMore());
        QCOMPARE(hook.reports().size(), 1);
        QVERIFY(!under.cubit->state().isLoadingMore);
        QCOMPARE(idsOf(under.cubit->state().messages), found.mid(20));
        // Removes faults that may still be waiting, so that the next load is answered normally.
        rig.server().clearFaults();
        runTask(under.loadMore());
        QCOMPARE(idsOf(under.cubit->state().messages), found);
        QVERIFY(!under.cubit->state().isLoadingMore);
    }

    // A failed first page reports it and leaves the list empty and marked
    // failed (the page says so rather than "No starred messages"); "Try
    // again" once the server answers lists the messages and clears the mark.
    void failedFirstPage_data() { addListColumn(); }
    void failedFirstPage()
    {
        QFETCH(List, list);
        ConversationRig rig;
        const QList<qint64> found = seed(rig, list, 2);
        ListUnderTest under = makeList(rig, list, rig.demoId);
        DebugHookRecorder hook;
        rig.server().failNext(QStringLiteral("/messages"), 2, 500);
        under.cubit->start(double(rig.demoId));
        // start() hands back no task to run, so the end of the load is awaited through
        // firstLoadDone().
        QTRY_VERIFY(under.cubit->firstLoadDone());
        QCOMPARE(hook.reports().size(), 1);
        QVERIFY(under.cubit->state().messages.isEmpty());
        QVERIFY(under.cubit->firstLoadFailed());

        rig.server().clearFaults();
        under.cubit->retry();
        // Waits for the messages first: firstLoadDone() was already true after the failed try, so
        // by itself it might not show that the retry has ended.
        QTRY_COMPARE(idsOf(under.cubit->state().messages), found);
        QTRY_VERIFY(under.cubit->firstLoadDone());
        QVERIFY(!under.cubit->firstLoadFailed());
    }

    // Starred-flag events of the list's organization change listed messages
    // (the message stays, with or without the star); every flag event of that
    // organization emits, also when nothing changed.
    void starredEvents_data()
    {
        QTest::addColumn<qint64>("organization");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<MessageFlag>("flag");
        QTest::addColumn<QList<UpdateMessageFlagsOp>>("ops");
        QTest::addColumn<int>("emits");
        // How many times "starred" stands among the second message's flags afterwards, not just
        // whether it does.
        QTest::addColumn<int>("starredFlags");
        using Op = UpdateMessageFlagsOp;
        QTest::newRow("unstar") << 1LL << true << MessageFlag::starred << QList<Op>{Op::remove} << 1 << 0;
        // Removing and adding emit once each and bring the count from 1 to 0 and back to 1.
        QTest::newRow("unstar, star") << 1LL << true << MessageFlag::starred << QList<Op>{Op::remove, Op::add} << 2
                                      << 1;
        // The message has its star from seed() already, and adding does not look for one: the flag
        // is then listed twice, 1 + 1 = 2.
        QTest::newRow("re-star") << 1LL << true << MessageFlag::starred << QList<Op>{Op::add} << 1 << 2;
        QTest::newRow("unlisted id") << 1LL << false << MessageFlag::starred << QList<Op>{Op::remove} << 1 << 1;
        QTest::newRow("read flag") << 1LL << true << MessageFlag::read << QList<Op>{Op::add} << 1 << 1;
        QTest::newRow("another organization") << 2LL << true << MessageFlag::starred << QList<Op>{Op::remove} << 0
                                              << 1;
    }
    void starredEvents()
    {
        QFETCH(qint64, organization);
        QFETCH(bool, listed);
        QFETCH(MessageFlag, flag);
        QFETCH(QList<UpdateMessageFlagsOp>, ops);
        QFETCH(int, emits);
        QFETCH(int, starredFlags);
        ConversationRig rig;
        const QList<qint64> found = seed(rig, List::starred, 2);
        ListUnderTest under = makeList(rig, List::starred, rig.demoId);
        runTask(under.getMessages());
        const QList<MessageEntity> before = under.cubit->state().messages;
        QSignalSpy changes(under.cubit.get(), &CubitBase::stateChanged);
        // found[1] is the newest id stored, so 1000 above it matches no listed message.
        const qint64 id = listed ? found[1] : found[1] + 1000;
        for (const UpdateMessageFlagsOp op : ops)
            Q_EMIT rig.hub->messageFlagsEvent(conversation_events::flags(organization, {id}, flag, op));
        // Compared without waiting: the list has to handle the event within the emit itself.
        QCOMPARE(changes.size(), emits);
        const QList<MessageEntity>& after = under.cubit->state().messages;
        QCOMPARE(idsOf(after), found);
        // The whole first message is compared, so an event for one message must leave its
        // neighbour untouched.
        QCOMPARE(after[0], before[0]);
        QCOMPARE(after[1].flags.value_or(QList<QString>()).count(QStringLiteral("starred")), starredFlags);
    }

    // New messages flagged "mentioned" of the list's organization are appended once.
    void mentionEvents_data()
    {
        QTest::addColumn<qint64>("organization");
        QTest::addColumn<QList<QString>>("flags");
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("appended");
        const QList<QString> mentioned{QStringLiteral("mentioned")};
        QTest::newRow("with the flag") << 1LL << mentioned << 1 << true;
        QTest::newRow("without the flag") << 1LL << QList<QString>{QStringLiteral("read")} << 1 << false;
        QTest::newRow("twice") << 1LL << mentioned << 2 << true;
        QTest::newRow("another organization") << 2LL << mentioned << 1 << false;
    }
    void mentionEvents()
    {
        QFETCH(qint64, organization);
        QFETCH(QList<QString>, flags);
        QFETCH(int, times);
        QFETCH(bool, appended);
        ConversationRig rig;
        const QList<qint64> found = seed(rig, List::mentions, 2);
        ListUnderTest under = makeList(rig, List::mentions, rig.demoId);
        runTask(under.getMessages());
        // Above all the seeded ids, so the message is new to the list and belongs at its end.
        const qint64 newId = found.last() + 10;
        // In the row "twice" the same id arrives two times; the second event finds it listed and
        // must not append it again.
        for (int i = 0; i < times; ++i)
            Q_EMIT rig.hub->messageEvent(mentionEvent(organization, newId, flags));
        const QList<MessageEntity>& after = under.cubit->state().messages;
        QCOMPARE(idsOf(after), appended ? found + QList<qint64>{newId} : found);
        if (appended)
            QVERIFY(after.last().flags.value_or(QList<QString>()).contains(QStringLiteral("mentioned")));
    }

    // Without an own user the reactions list asks for sender -1 and finds nothing.
    void reactionsWithoutUser()
    {
        ConversationRig rig;
        // These messages come from the demo user and carry reactions, so the empty result is due
        // to the sender -1 and not to an empty server.
        seed(rig, List::reactions, 2);
        ListUnderTest under = makeList(rig, List::reactions, -1);
        runTask(under.getMessages());
        QVERIFY(under.cubit->state().messages.isEmpty());
        // value(0) gives an empty query when no request was sent, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(item(rig.historyRequests().value(0), "narrow"),
                 QStringLiteral(R"([{"operator":"has","operand":"reaction"},{"operator":"sender","operand":-1}])"));
    }

    // A switch empties the list and loads the new organization's first page;
    // the old organization's reply, arriving later, is dropped.
    void organizationSwitch_data() { addListColumn(); }
    void organizationSwitch()
    {
        QFETCH(List, list);
        ConversationRig rig(2);
        seed(rig, list, 3, 1);
        const QList<qint64> second = seed(rig, list, 2, 2);
        ListUnderTest under = makeList(rig, list, rig.demoId);
        // The spy has to exist before the load starts, or it could miss the moment at which the
        // server holds the request.
        QSignalSpy held(&rig.server(1).holds(), &devserver::RequestHold::requestHeld);
        rig.server(1).holds().holdNext(QStringLiteral("/messages"));
        // The task starts running here and is kept, not awaited: its reply is held back until the
        // switch is complete.
        QCoro::Task<void> oldLoad = under.getMessages();
        QVERIFY(held.wait(10000));

        rig.select(2);
        // Checked before the event loop runs again: the switch itself empties the list, not the
        // arrival of the new page.
        QVERIFY(under.cubit->state().messages.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(under.cubit->state().messages), second, 10000);
        // Released only once the new organization's messages are listed, so the old reply is sure
        // to come last and could overwrite them if it were not dropped.
        rig.server(1).holds().releaseAll();
        runTask(std::move(oldLoad));
        QCOMPARE(idsOf(under.cubit->state().messages), second);
        QCOMPARE(rig.historyRequests(2).size(), 1);

        // Events stamped with the organization left behind no longer apply.
        Q_EMIT rig.hub->messageEvent(mentionEvent(1, second.last() + 10, {QStringLiteral("mentioned")}));
        // This matters most for the mentions list, which appends such an event when it is stamped
        // with its own organization, as mentionEvents() shows.
        QCOMPARE(idsOf(under.cubit->state().messages), second);
    }

    // A list's older pages go to the organization it shows even while the
    // process-wide base URL names another server (as while another
    // organization is being added), and a page held across a switch neither
    // reaches the new server nor lands in the new organization's list.
    void loadsKeepToTheirOrganization_data() { addListColumn(); }
    void loadsKeepToTheirOrganization()
    {
        QFETCH(List, list);
        ConversationRig rig(2);
        const QList<qint64> first = seed(rig, list, 150, 1);
        const QList<qint64> second = seed(rig, list, 2, 2);
        ListUnderTest under = makeRoutedList(rig, list, rig.demoId);
        runTask(under.getMessages());
        QCOMPARE(idsOf(under.cubit->state().messages), first.mid(50));

        // Changes the base URL in both AppConstants and the stored preferences but leaves the
        // selected organization alone, so the two disagree on purpose.
        const auto pointBaseUrlAt = [&rig](qint64 organizationId) {
            const QString url = rig.server(organizationId).url();
            AppConstants::setBaseUrl(url);
            rig.preferences->setString(QString::fromLatin1(AppConstants::baseUrlKey), url);
        };
        pointBaseUrlAt(2);
        runTask(under.loadMore());
        // Set back before the next list is built, so only the older page above ran under the wrong
        // URL.
        pointBaseUrlAt(1);
        QCOMPARE(idsOf(under.cubit->state().messages), first);
        // The first page and the older page both went to organization 1, although the base URL
        // named the other server during the second.
        QCOMPARE(rig.historyRequests(1).size(), 2);
        QVERIFY(rig.historyRequests(2).isEmpty());

        // Reloaded from the newest, then an older page held across a switch.
        ListUnderTest again = makeRoutedList(rig, list, rig.demoId);
        runTask(again.getMessages());
        QSignalSpy held(&rig.server(1).holds(), &devserver::RequestHold::requestHeld);
        rig.server(1).holds().holdNext(QStringLiteral("/messages"));
        // The older page is on its way to server 1 and held there while the switch below takes
        // place.
        QCoro::Task<void> older = again.loadMore();
        QVERIFY(held.wait(10000));
        rig.select(2);
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(again.cubit->state().messages), second, 10000);
        rig.server(1).holds().releaseAll();
        // Lets the held load run to its end before the final checks, so a late reply would show up
        // in the list and in the counts.
        runTask(std::move(older));
        QCOMPARE(idsOf(again.cubit->state().messages), second);
        // Only each list's own first page of the second organization reached it.
        QCOMPARE(rig.historyRequests(2).size(), 2);
        // Two requests from each of the two lists, the first page and one older page: 2 + 2 = 4.
        // The held request counts too, since it had reached this server before the switch.
        QCOMPARE(rig.historyRequests(1).size(), 4);
    }
};

// The lists are tested without QML or a window, so a core application with its event loop is
// enough.
QTEST_GUILESS_MAIN(TestActivityLists)
#include "tst_activity_lists.moc"
