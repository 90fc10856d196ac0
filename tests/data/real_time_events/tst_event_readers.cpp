/*
 * Checks how replies of the event queue are turned into entities and what happens to input that
 * cannot be read. The event tests build an envelope with reply(), parse it with read(), and then
 * look at the events, the last id and the reports a DebugHookRecorder gathered meanwhile. An
 * unreadable event is reported and dropped while the rest of its batch survives, whereas a reply
 * without a required key of its own throws WireFormatError. Registration replies go straight to
 * RegisterQueueResponseDto, with the same split between optional parts and required keys.
 */
#include "data/real_time_events/dto/events_by_queue_id_response_dto.h"
#include "data/real_time_events/dto/register_queue_response_dto.h"
#include "core/errors/wire_format_error.h"
#include "support/debug_hook_recorder.h"

#include <QJsonDocument>
#include <QtTest>

#include "event_fixtures.h"

namespace {

// Builds a reply by filling both placeholders in a single arg() call, so a percent sign inside an
// event is not taken for a placeholder. With no events the "events" key is left out instead of
// being sent as an empty array, which lets a caller supply its own through extra. For example,
// reply({"3"}) ends in "queue_id":"q1","events":[3]}.
QByteArray reply(const QStringList& events, const QString& extra = {})
{
    return QString::fromUtf8(kRaw0)
        .arg(events.isEmpty() ? QString() : QString::fromUtf8(kRaw1) + events.join(QLatin1Char(',')) + QLatin1Char(']'),
             extra)
        .toUtf8();
}

// Text that is not valid JSON gives a null document and so an empty object; the reader then sees
// missing keys, not a syntax error.
EventsByQueueIdResponseEntity read(const QByteArray& text)
{
    return EventsByQueueIdResponseDto::fromJson(QJsonDocument::fromJson(text).object());
}

} // namespace

// Qt Test runs the private slots, and a slot whose name ends in _data supplies the rows for the
// slot of the same name without that ending.
class TestEventReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void batches_data()
    {
        // Types lists the surviving events in order, and skipped is the number of reports
        // expected, one for each dropped event.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<qint64>("lastId");
        QTest::addColumn<int>("skipped");

        // Typed parameters let the rows pass plain brace lists, which could not be streamed into a
        // row directly.
        const auto row = [](const char* name, QStringList events, QStringList types, qint64 lastId, int skipped) {
            QTest::newRow(name) << events << types << lastId << skipped;
        };
        row("message", {kMessage}, {"message"}, 1, 0);
        row("typing", {kTyping}, {"typing"}, 2, 0);
        row("presence", {kPresence}, {"presence"}, 3, 0);
        row("flags", {kFlags}, {"updateMessageFlags"}, 4, 0);
        row("reaction", {kReaction}, {"reaction"}, 5, 0);
        row("delete", {kDelete}, {"deleteMessage"}, 6, 0);
        row("update", {kUpdate}, {"updateMessage"}, 7, 0);
        row("subscription", {kSubscription}, {"subscription"}, 8, 0);
        row("user topic", {kUserTopic}, {"userTopic"}, 9, 0);
        // Heartbeat and realm_user still come out as events, of type unsupported, and are not
        // reported as skipped.
        row("heartbeat", {kHeartbeat}, {"unsupported"}, 10, 0);
        row("unknown kind", {kRealmUser}, {"unsupported"}, 11, 0);
        // The middle event has the highest id. Expecting 12, although the reaction with id 5 comes
        // last, shows that lastId is the maximum and not the id of the final event.
        row("peer_add: no property, read all the same", {kMessage, kPeerAdd, kReaction},
            {"message", "subscription", "reaction"}, 12, 0);
        // The dropped event has id 13 and the heartbeat 10, so 13 shows that a skipped event still
        // moves lastId on. Otherwise polling from lastId would ask for the unreadable event again.
        row("unknown flag skipped", {kRaw2, kHeartbeat},
            {"unsupported"}, 13, 1);
        // Even with no event left in the batch, lastId is set.
        row("null subscription value skipped", {kRaw3},
            {}, 14, 1);
        row("move without content read as an update", {kRaw4},
            {"updateMessage"}, 15, 0);
        // The move above has neither content key and is read; this event has one without the other
        // and is dropped.
        row("content without rendered content skipped", {kRaw10},
            {}, 16, 1);
        // A bare number has no id to count, so lastId comes from the heartbeat alone.
        row("not an object skipped", {"3", kHeartbeat}, {"unsupported"}, 10, 1);
    }

    void batches()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, types);
        QFETCH(qint64, lastId);
        QFETCH(int, skipped);
        // Has to exist before the parsing, because that is when the reports counted below are
        // made.
        DebugHookRecorder hook;
        const auto entity = read(reply(events));
        // From here on this name hides the helper function, so the parsing call must stay above
        // it.
        QStringList read;
        for (const auto& event : entity.events) {
            read << enumName(event->type);
            // The JSON names no organization, and the reader leaves -1 in its place.
            QCOMPARE(event->organizationId, -1);
        }
        QCOMPARE(read, types);
        QCOMPARE(entity.lastId, std::optional<qint64>(lastId));
        QCOMPARE(hook.reports().size(), skipped);
        QCOMPARE(entity.queueId, std::optional<QString>(QStringLiteral("q1")));
    }

    // The casts below are unchecked, so each index must match the order of the events given to
    // reply(). The size check comes first because one dropped event would shift the rest onto
    // wrong types.
    void fieldsOfEachKind()
    {
        const auto entity = read(reply({kMessage, kTyping, kFlags, kDelete, kSubscription, kUserTopic, kReaction}));
        QCOMPARE(entity.events.size(), 7);
        const auto& message = static_cast<const MessageEventEntity&>(*entity.events[0]);
        QCOMPARE(message.message.id, 31);
        QCOMPARE(message.flags, QList<QString>{QStringLiteral("read")});
        QCOMPARE(static_cast<const TypingEventEntity&>(*entity.events[1]).sender.userId, 10);
        const auto& flags = static_cast<const UpdateMessageFlagsEventEntity&>(*entity.events[2]);
        // The fixture sends 64.9, which rounding would have turned into 65.
        QCOMPARE(flags.messages, (QList<qint64>{63, 64}));
        QCOMPARE(flags.flag, MessageFlag::starred);
        const auto& deletion = static_cast<const DeleteMessageEventEntity&>(*entity.events[3]);
        QVERIFY(!deletion.streamId && !deletion.topic);
        const auto& subscription = static_cast<const SubscriptionEventEntity&>(*entity.events[4]);
        QCOMPARE(subscription.property, SubscriptionProperty::pinToTop);
        QCOMPARE(subscription.value, SubscriptionValue(true));
        QCOMPARE(static_cast<const UserTopicEventEntity&>(*entity.events[5]).visibilityPolicy, TopicVisibilityPolicy::muted);
        QCOMPARE(static_cast<const ReactionEventEntity&>(*entity.events[6]).reactionType, ReactionType::unicode);
    }

    // A move names the moved messages, where they were and where they went,
    // and carries no content; an edit carries its content and moves nothing.
    void updateMessageMoveAndEdit()
    {
        const auto entity = read(reply({kRaw4, kUpdate}));
        QCOMPARE(entity.events.size(), 2);
        const auto& move = static_cast<const UpdateMessageEventEntity&>(*entity.events[0]);
        QVERIFY(move.isMove());
        QVERIFY(!move.hasContent);
        QCOMPARE(move.messageIds, (QList<qint64>{1, 2}));
        QCOMPARE(move.streamId, std::optional<qint64>(5));
        // The move names no new channel, so the target falls back to the channel the messages were
        // in.
        QCOMPARE(move.targetStreamId(), std::optional<qint64>(5));
        QCOMPARE(move.propagateMode, std::optional<QString>(QStringLiteral("change_later")));
        QCOMPARE(move.origSubject, std::optional<QString>(QStringLiteral("old")));
        QCOMPARE(move.targetSubject(), std::optional<QString>(QStringLiteral("new")));
        // Id 2 stands only in message_ids, while message_id is 1, so the answer has to come from
        // the list.
        QVERIFY(move.moves(2) && !move.moves(3));
        // Plays message 2 as it was before the move, in channel 5 under "old"; movedMessage() must
        // return it under "new".
        MessageEntity loaded;
        loaded.id = 2;
        loaded.streamId = 5;
        loaded.subject = QStringLiteral("old");
        QCOMPARE(move.movedMessage(loaded).subject, QStringLiteral("new"));
        const auto& edit = static_cast<const UpdateMessageEventEntity&>(*entity.events[1]);
        QVERIFY(edit.hasContent);
        QVERIFY(!edit.isMove());
        // The edit lists its own message 58 in message_ids, yet moves() is false: being listed is
        // not enough when nothing moves.
        QVERIFY(!edit.moves(edit.messageId));
    }

    // Each operation is read with the keys the API documents for it.
    void subscriptionOperations()
    {
        DebugHookRecorder hook;
        const auto entity = read(reply({kSubscriptionAdd, kSubscriptionRemove, kPeerAdd, kPeerRemove}));
        // Comes before the casts, since a skipped operation would shift the indexes used below.
        QCOMPARE(hook.reports().size(), 0);
        QCOMPARE(entity.events.size(), 4);
        const auto& added = static_cast<const SubscriptionEventEntity&>(*entity.events[0]);
        QCOMPARE(added.op, SubscriptionOp::add);
        QCOMPARE(added.subscriptions.size(), 1);
        QCOMPARE(added.subscriptions.first().streamId, 9);
        QCOMPARE(added.subscriptions.first().name, QStringLiteral("test"));
        QCOMPARE(added.subscriptions.first().color, QStringLiteral("#76ce90"));
        QCOMPARE(added.subscriptions.first().subscribers, std::optional<QList<qint64>>(QList<qint64>{10}));
        const auto& removed = static_cast<const SubscriptionEventEntity&>(*entity.events[1]);
        QCOMPARE(removed.op, SubscriptionOp::remove);
        QCOMPARE(removed.subscriptions.size(), 1);
        QCOMPARE(removed.subscriptions.first().streamId, 9);
        QCOMPARE(removed.subscriptions.first().name, QStringLiteral("test"));
        // Both peer events carry the same channel and user lists and differ only in op, so one
        // body checks them.
        for (int i : {2, 3}) {
            const auto& peers = static_cast<const SubscriptionEventEntity&>(*entity.events[i]);
            QCOMPARE(peers.op, i == 2 ? SubscriptionOp::peerAdd : SubscriptionOp::peerRemove);
            QCOMPARE(peers.streamIds, QList<qint64>{9});
            QCOMPARE(peers.userIds, QList<qint64>{12});
        }
    }

    // An operation without its own keys is skipped; the batch goes on.
    void subscriptionOperationsMissingKeys_data()
    {
        // Each row is one operation lacking a key it needs. All use id 30, above the heartbeat's
        // 10, so one check on lastId fits them and shows that the skipped event was counted.
        QTest::addColumn<QString>("event");
        QTest::newRow("add without subscriptions") << R"({"id":30,"type":"subscription","op":"add"})";
        QTest::newRow("add of a subscription without stream_id")
            << R"({"id":30,"type":"subscription","op":"add","subscriptions":[{"name":"x","color":"#fff","description":"","is_muted":false}]})";
        QTest::newRow("remove without name")
            << R"({"id":30,"type":"subscription","op":"remove","subscriptions":[{"stream_id":9}]})";
        QTest::newRow("peer_add without user_ids") << R"({"id":30,"type":"subscription","op":"peer_add","stream_ids":[9]})";
        QTest::newRow("update without property") << R"({"id":30,"type":"subscription","op":"update","stream_id":9,"value":true})";
    }
    // The heartbeat stands after the bad event, so finding exactly one event shows that reading
    // went on past the failure.
    void subscriptionOperationsMissingKeys()
    {
        QFETCH(QString, event);
        DebugHookRecorder hook;
        const auto entity = read(reply({event, kHeartbeat}));
        QCOMPARE(hook.reports().size(), 1);
        QCOMPARE(entity.events.size(), 1);
        QCOMPARE(entity.lastId, std::optional<qint64>(30));
    }

    void absentOrNullEvents_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::newRow("absent") << QString();
        // An empty event list makes reply() omit the key, so the null can be added here without a
        // duplicate.
        QTest::newRow("null") << QString::fromUtf8(kRaw5);
    }

    // A missing list and a null one are both valid and mean no events. With no ids to take a
    // maximum of, lastId stays empty and does not become 0.
    void absentOrNullEvents()
    {
        QFETCH(QString, extra);
        const auto entity = read(reply({}, extra));
        QVERIFY(entity.events.isEmpty());
        QVERIFY(!entity.lastId);
        QCOMPARE(entity.queueId, std::optional<QString>(QStringLiteral("q1")));
    }

    // Unlike an unreadable event, a missing "result" fails the reply as a whole.
    void replyWithoutResultFails()
    {
        QVERIFY_THROWS_EXCEPTION(WireFormatError, read(kRaw6));
    }

    // Reads the smallest accepted registration, then one with optional parts, then one without
    // queue_id. Keys that were not sent leave their optionals empty, with no default filled in.
    void registerReply()
    {
        const auto minimal = RegisterQueueResponseDto::fromJson(
            QJsonDocument::fromJson(kRaw7).object());
        QCOMPARE(minimal.queueId, QStringLiteral("a"));
        QCOMPARE(minimal.lastEventId, -1);
        QVERIFY(!minimal.maxStreamNameLength && !minimal.maxStreamDescriptionLength && !minimal.realmJitsiServerUrl
                && !minimal.userTopics);
        const auto full = RegisterQueueResponseDto::fromJson(QJsonDocument::fromJson(
            kRaw8).object());
        // Sent as 60.7 and cut to 60.
        QCOMPARE(full.maxStreamNameLength, std::optional<qint64>(60));
        QCOMPARE(full.realmJitsiServerUrl, std::optional<QString>(QStringLiteral("https://meet")));
        QCOMPARE(full.userTopics->size(), 1);
        QCOMPARE(full.userTopics->first().visibilityPolicy, TopicVisibilityPolicy::followed);
        QVERIFY_THROWS_EXCEPTION(WireFormatError,
                                 RegisterQueueResponseDto::fromJson(QJsonDocument::fromJson(kRaw9).object()));
    }

    // The unread list and the channels' mutes that the badges start from;
    // an unreadable one is reported and left out, and the queue still opens.
    void registrationUnreadAndMutes_data()
    {
        // Direct is the expected list of unread direct message ids, muted the channel ids taken as
        // muted, and reports the number of parts that were dropped.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QList<qint64>>("direct");
        QTest::addColumn<QList<qint64>>("muted");
        QTest::addColumn<int>("reports");
        QTest::newRow("neither sent") << QByteArray() << false << QList<qint64>{} << QList<qint64>{} << 0;
        // Direct ids join one-to-one and group conversations: 1 and 2 from "pms", 6 from
        // "huddles". Channel 3 is muted by is_muted and 5 by in_home_view being false; 4 says it
        // is not muted, and 6 has neither key, which also means not muted.
        QTest::newRow("both")
            << QByteArray(R"(,"unread_msgs":{"count":4,"pms":[{"other_user_id":5,"unread_message_ids":[1,2]}],)"
                          R"("streams":[{"stream_id":3,"topic":"lunch","unread_message_ids":[4]}],)"
                          R"("huddles":[{"user_ids_string":"1,2,5","unread_message_ids":[6]}],"mentions":[]},)"
                          R"("subscriptions":[{"stream_id":3,"is_muted":true},{"stream_id":4,"is_muted":false},)"
                          R"({"stream_id":5,"in_home_view":false},{"stream_id":6}])")
            << true << QList<qint64>{1, 2, 6} << QList<qint64>{3, 5} << 0;
        // The stream_id is text, which spoils the whole unread list and not just that entry, with
        // a single report.
        QTest::newRow("an unreadable unread list")
            << QByteArray(R"(,"unread_msgs":{"pms":[],"huddles":[],"streams":[{"stream_id":"x"}]},"subscriptions":[])")
            << false << QList<qint64>{} << QList<qint64>{} << 1;
        // An object stands where an array is expected.
        QTest::newRow("unreadable subscriptions") << QByteArray(R"(,"subscriptions":{"stream_id":3})") << false
                                                  << QList<qint64>{} << QList<qint64>{} << 1;
    }

    void registrationUnreadAndMutes()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, listed);
        QFETCH(QList<qint64>, direct);
        QFETCH(QList<qint64>, muted);
        QFETCH(int, reports);
        DebugHookRecorder hook;
        // Each non-empty extra starts with a comma, and the brace closing the reply is added after
        // it.
        const QByteArray text = R"({"queue_id":"a","msg":"","result":"success","last_event_id":-1)" + extra + "}";
        const RegisterQueueEntity entity = RegisterQueueResponseDto::fromJson(QJsonDocument::fromJson(text).object());
        QCOMPARE(entity.queueId, QStringLiteral("a"));
        QCOMPARE(entity.unreadMessages.has_value(), listed);
        if (listed) {
            QCOMPARE(entity.unreadMessages->direct, direct);
            // The expected topic can be fixed here because only the "both" row sets listed:
            // channel 3, topic "lunch", unread message 4.
            QCOMPARE(entity.unreadMessages->topics,
                     (QList<UnreadMessagesEntity::Topic>{{3, QStringLiteral("lunch"), {4}}}));
            QCOMPARE(entity.mutedStreamIds, std::optional<QList<qint64>>(muted));
        }
        QCOMPARE(hook.reports().size(), reports);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEventReaders)
#include "tst_event_readers.moc"
