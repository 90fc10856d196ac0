/*
 * Runs the messenger's chat state against live devservers, with events passing through a real
 * polling hub. Each helper changes a devserver's stored data and fires the matching event hook;
 * the hub delivers the event, and the test reads the resulting state from the cubit. Tokens are
 * saved first, then connections opened, the profile loaded and the cubit created, and chats and
 * topics are loaded before any event is sent. Events arrive asynchronously, so the first check
 * after a change polls with a QTRY macro, and plain checks follow once that state is in.
 */
#include "../../services/real_time/real_time_test_rig.h"
#include "devserver/dev_event_hooks.h"
#include "devserver/dev_server.h"
#include "messenger_test_env.h"
#include "core/token_storage/token_storage.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The pointer aims into the list inside the given state, so use it within the same expression, as
// the checks here do. Inside a QTRY macro the lookup is repeated on each poll. Null means no such
// chat.
const ChatEntity* chatOf(const MessengerState& state, qint64 chatId)
{
    for (const ChatEntity& chat : state.chats) {
        if (chat.chatId == chatId)
            return &chat;
    }
    return nullptr;
}

// What the table checks, as one line.
QString summary(const MessengerState& state)
{
    // A chat with id 5, last message 12, preview "hi", one unread message and a muted topic "news"
    // in a muted channel gives "5 12 hi unread 1 muted news(m)".
    QStringList parts;
    for (const ChatEntity& chat : state.chats) {
        QString topics;
        // Topics may be unset for a chat; the topic part of its line is then empty.
        if (chat.topics) {
            for (const TopicEntity& topic : *chat.topics)
                topics += topic.topicName + (topic.visibilityPolicy == TopicVisibilityPolicy::muted ? "(m)" : "");
        }
        // The last arg call takes two strings and fills %5 and %6 in one pass.
        parts << QStringLiteral("%1 %2 %3 unread %4%5 %6")
                     .arg(chat.chatId)
                     .arg(chat.lastMessageId)
                     .arg(chat.lastMessagePreview)
                     .arg(chat.unreadMessages.size())
                     .arg(chat.isMuted ? " muted" : "", topics);
    }
    // State-wide counts catch a change that leaves every chat line the same.
    parts << QStringLiteral("messages %1 unread %2").arg(state.messages.size()).arg(state.unreadMessages.size());
    return parts.join(QLatin1Char('\n'));
}

} // namespace

// The holder on the real hub: events the devserver sends for a change reach
// the chat list of the selected organization; the same changes on a second
// devserver change nothing.
class TstMessengerEventsHub : public QObject {
    Q_OBJECT

    // Ann posts in "general", the demo user reads it, Ann edits and deletes it,
    // then the channel and its topic "news" are muted; returns the message id.
    static qint64 post(MessengerServer& s)
    {
        // The message is stored before its event goes out, so the server already holds what the
        // event announces.
        const devserver::ChatMessage& message = s.chat().addStreamMessage(s.organization(), s.annId, s.generalId,
                                                               QStringLiteral("news"), QStringLiteral("second"));
        devserver::event_hooks::messageSent(s.server(), message);
        return message.id;
    }
    static void read(MessengerServer& s, qint64 id)
    {
        s.markRead(id);
        devserver::event_hooks::flagsChanged(s.server(), s.demoId, QStringLiteral("add"), QStringLiteral("read"), {id});
    }
    static void edit(MessengerServer& s, qint64 id)
    {
        // This is a reference into the server's stored message, so the id must exist and the
        // assignment to raw below edits the server's copy.
        devserver::ChatMessage& message = *s.chat().message(id);
        devserver::event_hooks::MessageUpdate update;
        update.editorId = message.senderId;
        update.messageId = id;
        update.messageIds = {id};
        update.isStream = true;
        update.origStreamId = message.streamId;
        update.origTopic = message.topic;
        // The old text must be copied before raw is overwritten below, or the event would carry
        // the new text as the original.
        update.origContent = qMakePair(message.raw, QStringLiteral("<p>%1</p>").arg(message.raw));
        message.raw = QStringLiteral("second, edited");
        devserver::event_hooks::messageUpdated(s.server(), update);
    }
    static void remove(MessengerServer& s, qint64 id)
    {
        // Here the event goes first, unlike in the other helpers: it is built from the stored
        // message, which is gone after removeMessage.
        devserver::event_hooks::messageDeleted(s.server(), *s.chat().message(id));
        s.chat().removeMessage(id);
    }
    static void muteChannel(MessengerServer& s)
    {
        s.chat().channelState.settings(s.demoId, s.generalId).isMuted = true;
        devserver::event_hooks::subscriptionChanged(s.server(), s.demoId, s.generalId, QStringLiteral("is_muted"), true);
    }
    static void muteTopic(MessengerServer& s)
    {
        // The stored setting and the event get the same policy value, which the test later expects
        // to show as muted.
        s.chat().channelState.setVisibilityPolicy(s.demoId, s.generalId, QStringLiteral("news"), 1);
        devserver::event_hooks::userTopicChanged(s.server(), s.demoId, s.generalId, QStringLiteral("news"), 1);
    }

private Q_SLOTS:
    void eventsChangeTheSelectedOrganizationOnly()
    {
        MessengerTestEnv env(2);
        MessengerServer& a = env.server(0);
        MessengerServer& b = env.server(1);
        qint64 first = 0;
        for (MessengerServer* s : {&a, &b}) {
            // After the loop this holds the id from the second server, yet it is used with the
            // first. Both servers must therefore be seeded identically so that their ids match.
            first = s->channelMessage(s->annId, s->generalId, QStringLiteral("news"), QStringLiteral("hello"), 10);
            s->markRead(first);
        }
        const qint64 general = a.recipientOf(first);

        RealTimeTestRig rig;
        for (MessengerServer* s : {&a, &b})
            runTask(rig.tokenStorage->saveToken(s->url(), QString::fromLatin1(DevServerFixture::demoEmail),
                                                s->fixture.demoUser->apiKey));
        std::shared_ptr<MultiPollingService> hub = rig.makeHub();
        // The numbers given here are the organization ids that events carry; the fromB handlers
        // below filter on 2.
        runTask(hub->addConnection(1, a.url()));
        runTask(hub->addConnection(2, b.url()));
        QVERIFY(hub->connection(1)->isActive() && hub->connection(2)->isActive());
        env.loadProfile();
        std::unique_ptr<MessengerCubit> cubit = env.makeCubit(hub);
        runTask(cubit->getInitialMessages());
        // Loads the topic list that the last check dereferences.
        runTask(cubit->getChannelTopics(a.generalId));
        QVERIFY(chatOf(cubit->state(), general));
        QCOMPARE(chatOf(cubit->state(), general)->lastMessageId, first);

        // The second devserver first: every kind of event arrives and changes nothing.
        QSet<QString> otherKinds;
        // Builds one handler per signal. The inner lambda is generic because the signals carry
        // different event types, and it copies kind because the parameter ends with the call. A
        // set counts repeated events of one kind once.
        const auto fromB = [&](const QString& kind) {
            return [&otherKinds, kind](const auto& event) {
                if (event->organizationId == 2)
                    otherKinds << kind;
            };
        };
        connect(hub.get(), &MultiPollingService::messageEvent, this, fromB("message"));
        connect(hub.get(), &MultiPollingService::messageFlagsEvent, this, fromB("flags"));
        connect(hub.get(), &MultiPollingService::updateMessageEvent, this, fromB("edit"));
        connect(hub.get(), &MultiPollingService::deleteMessageEvent, this, fromB("delete"));
        connect(hub.get(), &MultiPollingService::subscriptionEvent, this, fromB("mute"));
        connect(hub.get(), &MultiPollingService::userTopicEvent, this, fromB("topic"));
        const QString before = summary(cubit->state());
        const qint64 onB = post(b);
        read(b, onB);
        edit(b, onB);
        muteChannel(b);
        muteTopic(b);
        // Waits for the five kinds so far, so the message is removed only after its earlier events
        // have come through; the delete makes six.
        QTRY_COMPARE(otherKinds.size(), 5);
        remove(b, onB);
        QTRY_COMPARE(otherKinds.size(), 6);
        QCOMPARE(summary(cubit->state()), before);

        // The selected organization's devserver: each change shows.
        const qint64 second = post(a);
        QTRY_COMPARE(chatOf(cubit->state(), general)->lastMessageId, second);
        QCOMPARE(chatOf(cubit->state(), general)->unreadMessages.size(), 1);
        QCOMPARE(cubit->state().chats.first().chatId, general);
        read(a, second);
        QTRY_COMPARE(chatOf(cubit->state(), general)->unreadMessages.size(), 0);
        QVERIFY(cubit->state().unreadMessages.isEmpty());
        edit(a, second);
        QTRY_VERIFY(chatOf(cubit->state(), general)->lastMessagePreview.contains(QStringLiteral("edited")));
        remove(a, second);
        // With the newest message gone, the chat must fall back to the seeded one, including its
        // preview.
        QTRY_COMPARE(chatOf(cubit->state(), general)->lastMessageId, first);
        QVERIFY(chatOf(cubit->state(), general)->lastMessagePreview.contains(QStringLiteral("hello")));
        muteChannel(a);
        QTRY_VERIFY(chatOf(cubit->state(), general)->isMuted);
        muteTopic(a);
        // Both messages used "news", so it is the first topic.
        QTRY_COMPARE(chatOf(cubit->state(), general)->topics->first().visibilityPolicy, TopicVisibilityPolicy::muted);

        runTask(hub->closeConnection(1));
        runTask(hub->closeConnection(2));
    }

    // A second message of a new topic while the first one's topic load runs
    // asks the server for the channel's topics once.
    void oneTopicLoadPerChannel()
    {
        MessengerTestEnv env;
        MessengerServer& s = env.server();
        const qint64 first = s.channelMessage(s.annId, s.generalId, QStringLiteral("news"), QStringLiteral("hi"), 10);
        RealTimeTestRig rig;
        runTask(rig.tokenStorage->saveToken(s.url(), QString::fromLatin1(DevServerFixture::demoEmail),
                                            s.fixture.demoUser->apiKey));
        std::shared_ptr<MultiPollingService> hub = rig.makeHub();
        runTask(hub->addConnection(1, s.url()));
        env.loadProfile();
        std::unique_ptr<MessengerCubit> cubit = env.makeCubit(hub);
        runTask(cubit->getInitialMessages());
        runTask(cubit->getChannelTopics(s.generalId));
        // Drops the requests made by the initial loading, so the final count covers only those
        // caused by the new messages.
        s.server().clearRequestLog();

        // Holding the topics request keeps the first load unfinished while the second message
        // arrives.
        s.server().holds().holdNext(QStringLiteral("/users/me/%1/topics").arg(s.generalId), 1);
        for (const QString& text : {QStringLiteral("one"), QStringLiteral("two")}) {
            const devserver::ChatMessage& message =
                s.chat().addStreamMessage(s.organization(), s.annId, s.generalId, QStringLiteral("fresh"), text);
            devserver::event_hooks::messageSent(s.server(), message);
        }
        // One seeded message plus the two new ones makes three, which shows both events were
        // handled before the held request is released.
        QTRY_COMPARE(cubit->state().messages.size(), 3);
        QTRY_COMPARE(s.server().holds().heldCount(), 1);
        s.server().holds().releaseAll();
        const qint64 general = s.recipientOf(first);
        // The released answer brings "news" and "fresh".
        QTRY_COMPARE(chatOf(cubit->state(), general)->topics->size(), 2);
        QCOMPARE(s.requests(QStringLiteral("/topics")).size(), 1);
        runTask(hub->closeConnection(1));
    }
};

// Supplies main for this test class; the moc include after it is needed because a Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(TstMessengerEventsHub)
#include "tst_messenger_events_hub.moc"
