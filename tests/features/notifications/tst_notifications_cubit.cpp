/*
 * Checks which message events become notifications, which sound goes with them and which later
 * events withdraw them. Each test builds a Rig, sets up fake chats, profile or preferences, emits
 * events on the hub by hand and then reads what the recording facility and the fake sound
 * collected. No server takes part: registrations come from a table in the Rig through a lookup
 * function. The selected organization is global state that decides which organization a chat list
 * belongs to, so it is set before the chats are and cleared after each test.
 */
#include "core/config/app_constants.h"
#include "features/notifications/notifications_cubit.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/notification_payload.h"
#include "services/real_time/multi_polling_service.h"
#include "services/notifications/notification_fakes.h"
#include "support/debug_hook_recorder.h"
#include "support/memory_preferences_store.h"

#include <QtTest>

namespace {

// Ids in the tests are scoped by these: the same chat, user or message number may occur under two
// organizations and mean different things.
constexpr qint64 orgA = 1;
constexpr qint64 orgB = 2;
constexpr qint64 orgC = 3;  // no connection, no profile

// The holder over fakes: A registered with own id 10 and "lunch" of channel 3
// muted; B registered without an own id, its profile user 20; A's chat list
// mutes chat 5, B's mutes chat 7.
struct Rig {
    // Built with null dependencies because it serves just as the object whose signals the tests
    // emit; no connection is ever added to it.
    std::shared_ptr<MultiPollingService> hub =
        std::make_shared<MultiPollingService>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::shared_ptr<FakeProfile> profile = std::make_shared<FakeProfile>();
    std::shared_ptr<FakeChats> chats = std::make_shared<FakeChats>();
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<RecordingFacility> facility = std::make_shared<RecordingFacility>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    // The lookup reads this table at the moment it is called, not when the cubit is built.
    QHash<qint64, QueueRegistration> registrations;
    // Declared last so that it is destroyed first, while the table its lookup reads still exists.
    // The lookup captures this, so a Rig must stay where it was built and not be moved.
    std::unique_ptr<NotificationsCubit> cubit;

    Rig()
    {
        // The unmuted topic stands beside the muted one to show that being listed is not enough to
        // silence a topic; the policy decides.
        registrations.insert(orgA, QueueRegistration{10, {{3, "lunch", TopicVisibilityPolicy::muted},
                                                          {3, "plans", TopicVisibilityPolicy::unmuted}}, {}, {}});
        // Without an own id here, the sender can be recognised as oneself just through the
        // profile.
        registrations.insert(orgB, QueueRegistration{std::nullopt, {}, {}, {}});
        auto service = std::make_shared<LocalNotificationsService>(facility, chats, std::make_shared<FakeOrganizations>(),
                                                                   std::make_shared<FakeWindow>());
        cubit = std::make_unique<NotificationsCubit>(NotificationsDependencies{
            hub, profile, chats, preferences, service, sound, [this](qint64 id) -> std::optional<QueueRegistration> {
                // An unknown organization has to give nullopt; value() alone would return a
                // default registration, as if a connection existed.
                if (!registrations.contains(id))
                    return std::nullopt;
                return registrations.value(id);
            }});
    }

    // Loads both organizations' chats through the one fake. Each setChats counts for the
    // organization selected at that moment, so the selection must come first. Chat 7 is in both
    // lists, muted in B and not in A, which lets the rows below catch a mute that leaks across. A
    // is left selected.
    void seedOrganizations()
    {
        AppConstants::setSelectedOrganizationId(orgB);
        profile->setUser(OwnUserStamp{20, orgB});
        chats->setChats({chatWithId(7, true), chatWithId(8)});
        AppConstants::setSelectedOrganizationId(orgA);
        chats->setChats({chatWithId(5, true), chatWithId(7)});
    }

    // Delivers a message as the hub would. The organization travels on the event, not in the
    // message, and may differ from the selected one.
    void message(qint64 organizationId, const MessageEntity& message)
    {
        auto event = std::make_shared<MessageEventEntity>();
        event->message = message;
        event->organizationId = organizationId;
        Q_EMIT hub->messageEvent(event);
    }

    // Keys come in the order the notifications were shown, so comparisons check order and
    // duplicates too.
    QList<NotificationKey> shownKeys() const
    {
        QList<NotificationKey> keys;
        for (const auto& shown : facility->shown)
            keys.append(shown.key);
        return keys;
    }
};

// A negative streamId asks for a direct message, and the topic is then ignored. The message id is
// 42 either way, which is why the expected keys end in 42. In the rows for direct messages,
// recipient is also the number matched against the chat list.
MessageEntity messageOf(qint64 sender, qint64 recipient, qint64 streamId, const QString& topic)
{
    if (streamId < 0)
        return directMessage(42, sender, recipient);
    return streamMessage(42, sender, recipient, streamId, topic);
}

} // namespace

class TestNotificationsCubit : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row as well, so no row inherits the selection of the one before.
    void cleanup() { AppConstants::setSelectedOrganizationId(std::nullopt); }

    void skipRules_data()
    {
        QTest::addColumn<qint64>("organization");
        QTest::addColumn<qint64>("sender");
        QTest::addColumn<qint64>("recipient");
        QTest::addColumn<qint64>("streamId");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("notifies");

        QTest::newRow("own id of the registration") << orgA << 10LL << 8LL << -1LL << "" << false;
        // B's registration has no own id, so the 20 stored from the profile is what matches the
        // sender.
        QTest::newRow("own id of the profile loaded for it") << orgB << 20LL << 9LL << -1LL << "" << false;
        // Sender 10 is the own id in A, but C has neither a registration nor a profile user, so
        // nothing marks the message as one's own.
        QTest::newRow("no user loaded") << orgC << 10LL << 8LL << -1LL << "" << true;
        QTest::newRow("muted chat") << orgA << 30LL << 5LL << -1LL << "" << false;
        QTest::newRow("topic muted at registration") << orgA << 30LL << 9LL << 3LL << "lunch" << false;
        // A mute is matched by channel and topic together: A mutes "lunch" in channel 3, and this
        // one is in channel 4.
        QTest::newRow("the same topic name in another channel") << orgA << 30LL << 9LL << 4LL << "lunch" << true;
        QTest::newRow("an unmuted topic") << orgA << 30LL << 9LL << 3LL << "plans" << true;
        QTest::newRow("an organization without a connection") << orgC << 30LL << 9LL << 3LL << "lunch" << true;
        QTest::newRow("the open chat") << orgA << 30LL << 7LL << -1LL << "" << true;
        // The mute on chat 7 belongs to B. A's list holds chat 7 unmuted, so the message notifies;
        // the next row sends the same numbers to B and is silent.
        QTest::newRow("chat 7 muted in B, a message of A in chat 7") << orgA << 30LL << 7LL << -1LL << "" << true;
        QTest::newRow("chat 7 muted in B, a message of B in chat 7") << orgB << 30LL << 7LL << -1LL << "" << false;
        // 20 is the own user in B, while A's registration says 10, so the sender counts as
        // somebody else.
        QTest::newRow("B's own id on a message from A") << orgA << 20LL << 8LL << -1LL << "" << true;
    }

    void skipRules()
    {
        QFETCH(qint64, organization);
        QFETCH(qint64, sender);
        QFETCH(qint64, recipient);
        QFETCH(qint64, streamId);
        QFETCH(QString, topic);
        QFETCH(bool, notifies);
        Rig rig;
        rig.seedOrganizations();

        rig.message(organization, messageOf(sender, recipient, streamId, topic));

        const QList<NotificationKey> expected =
            notifies ? QList<NotificationKey>{{organization, 42}} : QList<NotificationKey>{};
        QCOMPARE(rig.shownKeys(), expected);
        // A skipped message must be silent as well as invisible, hence the check on the sound
        // beside the one on the keys.
        QCOMPARE(rig.sound->played.size(), notifies ? 1 : 0);
    }

    // The mute state is looked up when a message arrives. The same message is sent twice, so the
    // change of the chat list is all that differs between silence and a notification.
    void mutingAndUnmutingAChatTakesEffectAtOnce()
    {
        Rig rig;
        AppConstants::setSelectedOrganizationId(orgA);
        rig.chats->setChats({chatWithId(7, true)});
        rig.message(orgA, messageOf(30, 7, -1, ""));
        QVERIFY(rig.facility->shown.isEmpty());

        rig.chats->setChats({chatWithId(7, false)});
        rig.message(orgA, messageOf(30, 7, -1, ""));
        QCOMPARE(rig.shownKeys(), (QList<NotificationKey>{{orgA, 42}}));
    }

    // Topic mutes are taken from the registration. The event on its own does not alter the table,
    // which still lists just "lunch" and "plans", so "later" notifies.
    void aTopicMutedAfterTheRegistrationStillNotifies()
    {
        Rig rig;
        auto mute = std::make_shared<UserTopicEventEntity>();
        mute->organizationId = orgA;
        mute->streamId = 3;
        mute->topicName = "later";
        mute->visibilityPolicy = TopicVisibilityPolicy::muted;
        Q_EMIT rig.hub->userTopicEvent(mute);

        rig.message(orgA, messageOf(30, 9, 3, "later"));
        QCOMPARE(rig.shownKeys(), (QList<NotificationKey>{{orgA, 42}}));
    }

    // Clearing the profile must not erase the own id already learned for B. If it did, sender 20
    // would look like a stranger and the message would notify. No organization is selected here:
    // the stamp carries its own.
    void aProfileWithoutAUserKeepsTheStoredOne()
    {
        Rig rig;
        rig.profile->setUser(OwnUserStamp{20, orgB});
        rig.profile->setUser(std::nullopt);
        rig.message(orgB, messageOf(20, 9, -1, ""));
        QVERIFY(rig.facility->shown.isEmpty());
    }

    void theNotificationCarriesTitleBodyAndPayload()
    {
        Rig rig;
        const MessageEntity message = messageOf(30, 9, 3, "plans");
        rig.message(orgA, message);

        QCOMPARE(rig.facility->shown.size(), 1);
        const auto& shown = rig.facility->shown.constFirst();
        QCOMPARE(shown.title, QString("general"));
        QCOMPARE(shown.body, QString("New message"));
        // Parsing the payload back and comparing the whole message shows that it survives the JSON
        // round trip; the organization has to be in there too, since a message does not carry it.
        const NotificationPayload payload = NotificationPayload::fromJsonString(shown.payload);
        QCOMPARE(payload.organizationId, orgA);
        QCOMPARE(payload.message, message);
    }

    void sound_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("played");

        QTest::newRow("no preference gives pop") << QString() << QStringList() << QStringList{"audio/pop.wav"};
        QTest::newRow("whoop") << "audio/whoop.wav" << QStringList() << QStringList{"audio/whoop.wav"};
        // A sound that is missing is not replaced by the default one, and the notification still
        // shows.
        QTest::newRow("a missing asset") << "audio/gone.wav" << QStringList{"audio/gone.wav"} << QStringList();
    }

    void sound()
    {
        QFETCH(QString, preference);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, played);
        Rig rig;
        // A null string stands for a preference never stored, which is different from storing an
        // empty one.
        if (!preference.isNull())
            rig.preferences->setString("notificationSound", preference);
        rig.sound->missing = missing;

        rig.message(orgA, messageOf(30, 9, -1, ""));

        QCOMPARE(rig.sound->played, played);
        QCOMPARE(rig.shownKeys(), (QList<NotificationKey>{{orgA, 42}}));
    }

    // A failed show is reported and does not break the handling of later messages. The sound plays
    // even for the refused one.
    void aRefusedNotificationReachesTheHookAndTheNextOneShows()
    {
        Rig rig;
        DebugHookRecorder hook;
        rig.facility->failShows = true;
        rig.message(orgA, messageOf(30, 9, -1, ""));
        // Retried because the failure may reach the hook after the emit has returned.
        QTRY_COMPARE(hook.descriptions().size(), 1);
        QCOMPARE(rig.sound->played.size(), 1);

        rig.facility->failShows = false;
        rig.message(orgA, messageOf(31, 9, -1, ""));
        // One entry, not two: the refused notification was not recorded as shown.
        QCOMPARE(rig.facility->shown.size(), 1);
    }

    // The flag and op travel as int so that -1 can mark a deletion, a value the flag enum is not
    // asked to hold. Read has to be combined with add to close anything: the rows with remove and
    // with starred expect an empty list.
    void withdrawal_data()
    {
        QTest::addColumn<qint64>("organization");
        QTest::addColumn<int>("flag");  // -1: a deletion
        QTest::addColumn<int>("op");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<NotificationKey>>("closed");

        const int read = int(MessageFlag::read);
        const int add = int(UpdateMessageFlagsOp::add);
        const int remove = int(UpdateMessageFlagsOp::remove);
        QTest::newRow("read added, in list order")
            << orgA << read << add << QList<qint64>{3, 1, 2}
            << QList<NotificationKey>{{orgA, 3}, {orgA, 1}, {orgA, 2}};
        QTest::newRow("another organization's read") << orgB << read << add << QList<qint64>{3}
                                                     << QList<NotificationKey>{{orgB, 3}};
        QTest::newRow("read removed") << orgA << read << remove << QList<qint64>{3} << QList<NotificationKey>{};
        QTest::newRow("starred") << orgA << int(MessageFlag::starred) << add << QList<qint64>{3}
                                 << QList<NotificationKey>{};
        // The op is filler here, as the deletion branch does not use it.
        QTest::newRow("deletion") << orgA << -1 << add << QList<qint64>{5} << QList<NotificationKey>{{orgA, 5}};
    }

    void withdrawal()
    {
        QFETCH(qint64, organization);
        QFETCH(int, flag);
        QFETCH(int, op);
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<NotificationKey>, closed);
        Rig rig;

        if (flag < 0) {
            auto event = std::make_shared<DeleteMessageEventEntity>();
            event->organizationId = organization;
            // A deletion event names one message, so further ids in a row would be ignored.
            event->messageId = ids.constFirst();
            Q_EMIT rig.hub->deleteMessageEvent(event);
        } else {
            auto event = std::make_shared<UpdateMessageFlagsEventEntity>();
            event->organizationId = organization;
            event->flag = MessageFlag(flag);
            event->op = UpdateMessageFlagsOp(op);
            event->messages = ids;
            Q_EMIT rig.hub->messageFlagsEvent(event);
        }

        // Nothing was shown in this test, so closing does not depend on an earlier notification.
        // The ids 3, 1, 2 must come out in that order.
        QCOMPARE(rig.facility->closed, closed);
    }

    // Signed out (its connection closed for good), an organization's
    // notifications leave together; the other organization's stay.
    void aClosedConnectionWithdrawsItsOrganizationsNotifications()
    {
        Rig rig;
        rig.seedOrganizations();
        rig.message(orgA, directMessage(41, 30, 8));
        // Message 41 exists in both organizations. Withdrawing by message id alone would take B's
        // notification along with A's.
        rig.message(orgB, directMessage(41, 31, 9));
        rig.message(orgA, directMessage(43, 30, 8));
        QTRY_COMPARE(rig.facility->shown.size(), 3);

        Q_EMIT rig.hub->connectionClosed(orgA);

        QCOMPARE(rig.facility->closed, (QList<NotificationKey>{{orgA, 41}, {orgA, 43}}));
    }

    // The cubit object still exists after close() and the hub still emits, so the silence comes
    // from the ended subscriptions and not from destruction.
    void closeEndsEverySubscription()
    {
        Rig rig;
        rig.cubit->close();
        rig.message(orgA, messageOf(30, 9, -1, ""));
        QVERIFY(rig.facility->shown.isEmpty());
        QVERIFY(rig.sound->played.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNotificationsCubit)
#include "tst_notifications_cubit.moc"
