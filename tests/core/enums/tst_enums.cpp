/*
 * Checks how enum members convert to and from their names and JSON wire values, and what the
 * refusals say. A template walks each enum's own value list, so members added later are covered
 * without a change here. Separate cases pin the spots where name and wire value differ, and two
 * data tables feed in bad or unusual input. The strict reader is expected to throw with an exact
 * message, while the lenient message type reader falls back to a default.
 */
#include "core/enums/chat_type.h"
#include "core/enums/connection_status.h"
#include "core/enums/draft_type.h"
#include "core/enums/event_types.h"
#include "core/enums/folder_system_type.h"
#include "core/enums/message_flag.h"
#include "core/enums/message_type.h"
#include "core/enums/presence_status.h"
#include "core/enums/reaction_op.h"
#include "core/enums/send_message_type.h"
#include "core/enums/subscription_op.h"
#include "core/enums/topic_visibility_policy.h"
#include "core/enums/typing_event_op.h"
#include "core/enums/typing_message_type.h"
#include "core/enums/update_message_flags_op.h"
#include "support/task_helpers.h"

#include <QtTest>

namespace {

// Every member reads back from the wire value it writes, and the table has no
// duplicate wire values or names.
template <typename E>
void checkRoundTrip()
{
    // Sets keep one of several equal entries. Two members sharing a wire value or a name would
    // leave a set smaller than the value list, which the size checks at the end catch.
    QSet<QString> wires;
    QSet<QString> names;
    for (E member : enumValues<E>()) {
        const QJsonValue wire = enumToJson(member);
        QCOMPARE(enumFromJson<E>(wire), member);
        // The expected side is wrapped in an optional, so a name that is not found compares
        // unequal and fails the test.
        QCOMPARE(enumByName<E>(enumName(member)), std::optional<E>(member));
        wires.insert(enumToWire(member));
        names.insert(enumName(member));
    }
    QCOMPARE(qsizetype(wires.size()), qsizetype(enumValues<E>().size()));
    QCOMPARE(qsizetype(names.size()), qsizetype(enumValues<E>().size()));
}

QJsonValue parsed(const char* json)
{
    // QJsonDocument expects an array or object at the top, so the lone value is wrapped in
    // brackets and taken out again: `3.0` is parsed as `[3.0]`.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().first();
}

} // namespace

class TestEnums : public QObject {
    Q_OBJECT

private slots:
    void everyEnumRoundTrips()
    {
        // A failing QCOMPARE returns only from the helper. The failure is recorded and the next
        // enum is still checked.
        checkRoundTrip<MessageFlag>();
        checkRoundTrip<UpdateMessageFlagsOp>();
        checkRoundTrip<MessageType>();
        checkRoundTrip<SendMessageType>();
        checkRoundTrip<PresenceStatus>();
        checkRoundTrip<TopicVisibilityPolicy>();
        checkRoundTrip<DraftType>();
        checkRoundTrip<FolderSystemType>();
        checkRoundTrip<ReactionOp>();
        checkRoundTrip<TypingEventOp>();
        checkRoundTrip<TypingMessageType>();
        checkRoundTrip<SubscriptionOp>();
        checkRoundTrip<EventTypes>();
        checkRoundTrip<ChatType>();
        checkRoundTrip<ConnectionStatus>();
    }

    void wireValuesThatDifferFromNames()
    {
        QCOMPARE(enumFromJson<SubscriptionOp>(QJsonValue("peer_add")), SubscriptionOp::peerAdd);
        QCOMPARE(enumToJson(SubscriptionOp::peerRemove), QJsonValue("peer_remove"));
        // The name keeps the spelling of the member, "peerRemove", where the wire value is
        // "peer_remove".
        QCOMPARE(enumName(SubscriptionOp::peerRemove), QString("peerRemove"));
        QCOMPARE(enumToJson(SendMessageType::channel), QJsonValue("channel"));
        QCOMPARE(enumToJson(SendMessageType::stream), QJsonValue("stream"));
        // The trailing underscore exists because `private` is a C++ keyword. It must show neither
        // on the wire nor in the name.
        QCOMPARE(enumToJson(MessageType::private_), QJsonValue("private"));
        QCOMPARE(enumName(DraftType::private_), QString("private"));
        QCOMPARE(enumToJson(TopicVisibilityPolicy::followed), QJsonValue(3));
        QCOMPARE(enumFromJson<TopicVisibilityPolicy>(QJsonValue(3)), TopicVisibilityPolicy::followed);
        // A number written with a zero fraction still counts as the integer 3, while 1.5 is
        // refused in the table further down.
        QCOMPARE(enumFromJson<TopicVisibilityPolicy>(parsed("3.0")), TopicVisibilityPolicy::followed);
    }

    void textForm()
    {
        QCOMPARE(enumText(ChatType::groupDirect), QString("ChatType.groupDirect"));
        // The part after the dot is the member name and not the wire value, so this is "peerAdd"
        // and not "peer_add".
        QCOMPARE(enumText(SubscriptionOp::peerAdd), QString("SubscriptionOp.peerAdd"));
        QCOMPARE(enumText(ConnectionStatus::connecting), QString("ConnectionStatus.connecting"));
        QCOMPARE(enumText(MessageType::private_), QString("MessageType.private"));
    }

    void rejectedValues_data()
    {
        // A template argument cannot come from a data row, so the enum is given as text and
        // matched in the test. The second column is JSON source, hence the inner quotes around
        // strings; left empty, it stands for a missing value.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("message");

        QTest::newRow("unknown text") << "DraftType" << "\"channel\""
                                      << "`channel` is not one of the supported values: stream, private";
        QTest::newRow("wrong case") << "MessageFlag" << "\"Read\""
                                    << "`Read` is not one of the supported values: read, starred";
        // The message prints the text "3" just like the number 3, so it seems to refuse a value it
        // lists. What is refused is the JSON type.
        QTest::newRow("text for an integer enum") << "TopicVisibilityPolicy" << "\"3\""
                                                  << "`3` is not one of the supported values: 0, 1, 2, 3";
        QTest::newRow("integer out of range") << "TopicVisibilityPolicy" << "4"
                                              << "`4` is not one of the supported values: 0, 1, 2, 3";
        // A fraction must not be cut down to 1, which would be a valid member.
        QTest::newRow("fraction") << "TopicVisibilityPolicy" << "1.5"
                                  << "`1.5` is not one of the supported values: 0, 1, 2, 3";
        QTest::newRow("number for a text enum") << "SubscriptionOp" << "1"
            << "`1` is not one of the supported values: add, peer_add, remove, peer_remove, update";
        QTest::newRow("member name is not the wire value") << "SubscriptionOp" << "\"peerAdd\""
            << "`peerAdd` is not one of the supported values: add, peer_add, remove, peer_remove, update";
        // Null and missing values get a message of their own, since there is no value to quote.
        QTest::newRow("null") << "PresenceStatus" << "null"
                              << "A value must be provided. Supported values: idle, active, offline";
        QTest::newRow("missing") << "FolderSystemType" << ""
                                 << "A value must be provided. Supported values: all, created";
    }

    void rejectedValues()
    {
        QFETCH(QString, type);
        QFETCH(QString, json);
        QFETCH(QString, message);
        // A default QJsonValue is null, so Undefined has to be asked for by name to stand for an
        // absent key.
        const QJsonValue value = json.isEmpty() ? QJsonValue(QJsonValue::Undefined) : parsed(json.toUtf8());
        const QString thrown = thrownMessage([&] {
            // A type name without a branch here throws nothing, so a row for another enum needs
            // its own branch.
            if (type == "DraftType") enumFromJson<DraftType>(value);
            else if (type == "MessageFlag") enumFromJson<MessageFlag>(value);
            else if (type == "TopicVisibilityPolicy") enumFromJson<TopicVisibilityPolicy>(value);
            else if (type == "SubscriptionOp") enumFromJson<SubscriptionOp>(value);
            else if (type == "PresenceStatus") enumFromJson<PresenceStatus>(value);
            else if (type == "FolderSystemType") enumFromJson<FolderSystemType>(value);
        });
        QCOMPARE(thrown, message);
        // The comparison above looks only at the message; this pins the exception type as well.
        QVERIFY_THROWS_EXCEPTION(ArgumentError, enumFromJson<DraftType>(QJsonValue("x")));
    }

    void lenientMessageTypeNeverFails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("private") << "private" << int(MessageType::private_);
        // Matching is case-sensitive: only the exact text "private" gives private_, and anything
        // else in this table becomes stream.
        QTest::newRow("capitalised") << "Private" << int(MessageType::stream);
        QTest::newRow("stream") << "stream" << int(MessageType::stream);
        QTest::newRow("empty") << "" << int(MessageType::stream);
        QTest::newRow("garbage") << "dm" << int(MessageType::stream);
    }

    void lenientMessageTypeNeverFails()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(int(messageTypeFromJson(text)), expected);
    }

    void registrationListsEventTypesInOrder()
    {
        QStringList names;
        for (EventTypes type : enumValues<EventTypes>())
            names << enumName(type);
        // Order counts here, unlike in the round trip, which collects names in sets. A new event
        // type has to be added to this list at its place.
        QCOMPARE(names, QStringList({"message", "subscription", "realm_user"}));
    }
};

QTEST_GUILESS_MAIN(TestEnums)
#include "tst_enums.moc"
