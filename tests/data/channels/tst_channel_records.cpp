/*
 * Checks the channel records on their own, with no server: literal JSON text goes through the
 * reading functions, or entities are built directly, and the tests compare fields, written text or
 * the message of a thrown error. The two helpers at the top turn a literal into a JSON object or a
 * single JSON value. A slot whose name ends in _data fills a table, and Qt Test then runs the slot
 * of the same name once per row. The class has no fields, so the tests share no state and may run
 * in any order.
 */
#include "core/errors/app_error.h"
#include "data/channels/dto/subscription_dto.h"
#include "data/channels/dto/subscription_property_update_dto.h"
#include "data/channels/dto/topic_dto.h"
#include "data/channels/dto/user_topic_dto.h"
#include "domain/channels/entities/channel_entity.h"
#include "domain/channels/entities/channel_requests.h"
#include "domain/channels/entities/group_chat_entity.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QJsonDocument>

namespace {

// Malformed text, or text whose root is not an object, yields an empty object here. A typo in a
// literal therefore shows up later as a missing key, not as a parse failure.
QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A JSON document is built around an array or an object, so a bare scalar is wrapped in brackets
// and taken out again: "true" becomes "[true]" and element 0 is the boolean. Text that does not
// parse gives an undefined value.
QJsonValue value(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

} // namespace

// Makes the list known to Qt's meta-type system, through which addColumn stores a cell and QFETCH
// takes it out again.
Q_DECLARE_METATYPE(QList<SubscriptionUpdateEntity>)

class TestChannelRecords : public QObject {
    Q_OBJECT

private slots:
    void subscriptionValue_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("error");  // empty: reads
        QTest::newRow("true") << "true" << "";
        QTest::newRow("text") << "\"#ff0000\"" << "";
        // A number is refused even when it could pass for a boolean, and the message ends with the
        // offending value as JSON text.
        QTest::newRow("number") << "1"
                                << "Unsupported value type for SubscriptionValue. Expected bool or String, got: 1";
        QTest::newRow("null") << "null"
                              << "Unsupported value type for SubscriptionValue. Expected bool or String, got: null";
    }
    void subscriptionValue()
    {
        QFETCH(QString, json);
        QFETCH(QString, error);
        const QJsonValue input = value(json.toUtf8().constData());
        const QString thrown = thrownMessage([&] { SubscriptionValue::fromJson(input); });
        // Null text from thrownMessage means that nothing was thrown. It is matched with the row's
        // empty error, so one comparison covers both the readable and the refused rows.
        QCOMPARE(thrown.isNull() ? QString() : thrown, error.isEmpty() ? QString() : error);
        // This second read runs outside thrownMessage, so it must be limited to rows that read.
        // The round trip has to keep the JSON type too: true comes back as a boolean and "#ff0000"
        // as a string.
        if (error.isEmpty())
            QCOMPARE(SubscriptionValue::fromJson(input).toJson(), input);
    }

    void subscriptionData_data()
    {
        QTest::addColumn<QList<SubscriptionUpdateEntity>>("updates");
        QTest::addColumn<QString>("text");
        // An empty update list is still written as an empty array, not left out.
        QTest::newRow("none") << QList<SubscriptionUpdateEntity>{} << "[]";
        // Id 7 stands before id 3 on purpose: output sorted by stream id would fail this row.
        QTest::newRow("mute then unmute, in order")
            << QList<SubscriptionUpdateEntity>{{7, true}, {3, false}}
            << R"([{"stream_id":7,"property":"is_muted","value":true},{"stream_id":3,"property":"is_muted","value":false}])";
    }
    void subscriptionData()
    {
        QFETCH(QList<SubscriptionUpdateEntity>, updates);
        QFETCH(QString, text);
        const auto dto = UpdateSubscriptionSettingsRequestDto::fromEntity(UpdateSubscriptionRequestEntity{updates});
        QCOMPARE(dto.subscriptionDataText(), text);
        // The same array text appears inside the full request without quotes, so it is nested JSON
        // there and not a string. With no updates the whole text is {"subscription_data":[]}.
        QCOMPARE(dto.toJson().toCompactString(), QStringLiteral("{\"subscription_data\":") + text + "}");
    }

    void subscriptionReader()
    {
        // Any colour text is kept; subscribers are optional.
        const auto dto = SubscriptionsResponseDto::fromJson(object(
            "{\"msg\":\"\",\"result\":\"success\",\"subscriptions\":[{\"name\":\"general\",\"stream_id\":4,\"description\":\"d\",\"color\":\"not a colour\",\"is_muted\":true},{\"name\":\"x\",\"stream_id\":5,\"description\":\"\",\"color\":\"#aabbcc\",\"is_muted\":false,\"subscribers\":[1,2]}]}"));
        QCOMPARE(dto.subscriptions.size(), 2);
        // The first element has no subscribers key, and the expected entity holds std::nullopt for
        // it, which is different from an empty list.
        QCOMPARE(dto.subscriptions[0].toEntity(),
                 (SubscriptionEntity{4, "general", std::nullopt, "d", "not a colour", true}));
        // This element also has an empty description, which is accepted: a required key must be
        // present but may hold empty text.
        QCOMPARE(dto.subscriptions[1].subscribers, (QList<qint64>{1, 2}));
        // A missing required key fails the reply, naming it.
        const QString error = thrownMessage([] {
            // Every other key used in the reply above is present, so the missing description is
            // the one thing left to complain about.
            SubscriptionsResponseDto::fromJson(
                object("{\"msg\":\"\",\"result\":\"success\",\"subscriptions\":[{\"name\":\"g\",\"stream_id\":4,\"color\":\"#fff\",\"is_muted\":true}]}"));
        });
        // Just the key name is looked for, so the rest of the wording may change. If nothing was
        // thrown, the text is null and this check fails as well.
        QVERIFY2(error.contains("description"), qPrintable(error));
    }

    void userTopic_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("policy");  // -1: fails
        QTest::newRow("none") << R"({"stream_id":1,"topic_name":"t","visibility_policy":0})" << 0;
        QTest::newRow("muted") << R"({"stream_id":1,"topic_name":"t","visibility_policy":1})" << 1;
        QTest::newRow("unmuted") << R"({"stream_id":1,"topic_name":"t","visibility_policy":2})" << 2;
        QTest::newRow("followed") << R"({"stream_id":1,"topic_name":"t","visibility_policy":3})" << 3;
        // The rows above cover 0 to 3, so 4 is the first number past the accepted values. It must
        // fail here and not fall back to none.
        QTest::newRow("4") << R"({"stream_id":1,"topic_name":"t","visibility_policy":4})" << -1;
        QTest::newRow("missing") << R"({"stream_id":1,"topic_name":"t"})" << -1;
    }
    void userTopic()
    {
        QFETCH(QString, json);
        QFETCH(int, policy);
        const QJsonObject input = object(json.toUtf8().constData());
        // Refused rows have no entity to compare, so they end here. Any error message will do, as
        // long as one was thrown.
        if (policy < 0) {
            QVERIFY(!thrownMessage([&] { UserTopicDto::fromJson(input); }).isNull());
            return;
        }
        // The row's number is cast straight to the enum, which ties the wire numbers to the
        // enumerators' own values: 3 on the wire must equal TopicVisibilityPolicy(3).
        QCOMPARE(UserTopicDto::fromJson(input).toEntity(),
                 (UserTopicEntity{1, "t", TopicVisibilityPolicy(policy)}));
    }

    // The list reader is milder than fromJson, which refuses a policy it does not know. One odd
    // entry must not cost the user the whole list.
    void registrationListReadsUnknownPolicyAsNone()
    {
        // The recorder has to exist before the list is read, otherwise the report checked below
        // would be missed.
        DebugHookRecorder hook;
        const QJsonArray list = QJsonDocument::fromJson(
            R"([{"stream_id":1,"topic_name":"a","visibility_policy":9},
                {"stream_id":2,"topic_name":"b","visibility_policy":1}])").array();
        const QList<UserTopicDto> topics = UserTopicDto::listFromRegistration(list);
        QCOMPARE(topics.size(), 2);
        QCOMPARE(topics[0].toEntity(), (UserTopicEntity{1, "a", TopicVisibilityPolicy::none}));
        QCOMPARE(topics[1].toEntity(), (UserTopicEntity{2, "b", TopicVisibilityPolicy::muted}));
        // Policy 9 is reported once and policy 1 not at all, so the replacement by none does not
        // pass silently.
        QCOMPARE(hook.reports().size(), 1);
        // Other faults still fail the list.
        const QJsonArray broken = QJsonDocument::fromJson(R"([{"stream_id":1,"visibility_policy":1}])").array();
        // This element has a known policy but no topic_name, so the tolerance does not stretch to
        // missing keys.
        QVERIFY(!thrownMessage([&] { UserTopicDto::listFromRegistration(broken); }).isNull());
    }

    // Topics are equal field by field (a row shows every one of them); a
    // name is found exactly, case and blanks counted.
    void topicEquality()
    {
        const TopicEntity a = TopicEntity::newTopic("Design");
        QCOMPARE(TopicEntity::newTopic("Design"), a);
        // A std::nullopt argument leaves its field as it was, so this copy differs from the first
        // topic in one value.
        QVERIFY(a.copyWith(std::nullopt, std::nullopt, 5) != a);
        QVERIFY(a.copyWith(QStringLiteral("new preview")) != a);
        QVERIFY(TopicEntity::newTopic("design") != a);
        QVERIFY(TopicEntity::newTopic("Design ") != a);
        // The second entry bears the wanted name but is not equal to the first topic above.
        // Finding it at index 1 shows that the search goes by name alone and passes over "design"
        // at index 0.
        const QList<TopicEntity> topics{TopicEntity::newTopic("design"), a.copyWith(std::nullopt, std::nullopt, 5)};
        QCOMPARE(indexOfTopic(topics, QStringLiteral("Design")), 1);
        QCOMPARE(indexOfTopic(topics, QStringLiteral("Design ")), -1);
    }

    void topicCopyWith()
    {
        TopicEntity topic = TopicEntity::fake(2);
        QCOMPARE(topic.topicName, QStringLiteral("Topic 2"));
        QCOMPARE(topic.maxId, 300);
        topic.lastMessagePreview = "hi";
        topic.lastMessageSenderName = "Ann";
        // Four empty arguments come before the policy, so every other field checked below must be
        // carried over from the source topic.
        TopicEntity muted = topic.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                           TopicVisibilityPolicy::muted);
        QCOMPARE(muted.visibilityPolicy, TopicVisibilityPolicy::muted);
        QCOMPARE(muted.topicName, topic.topicName);
        QCOMPARE(muted.maxId, topic.maxId);
        QCOMPARE(muted.lastMessagePreview, QStringLiteral("hi"));
        QCOMPARE(muted.lastMessageSenderName, QStringLiteral("Ann"));
        QVERIFY(muted.unreadMessages.sameOrder(topic.unreadMessages));
        // The copy's unread set is its own.
        muted.unreadMessages.insert(9);
        QVERIFY(!topic.unreadMessages.contains(9));
    }

    void topicReader()
    {
        const auto dto = TopicsResponseDto::fromJson(
            object(R"({"msg":"","result":"success","topics":[{"max_id":12,"name":"тема 1"}]})"));
        const TopicEntity topic = dto.topics.first().toEntity();
        QCOMPARE(topic.maxId, 12);
        QCOMPARE(topic.topicName, QStringLiteral("тема 1"));
        // The reply holds just max_id and name, so the policy and the unread set must start from
        // their defaults.
        QCOMPARE(topic.visibilityPolicy, TopicVisibilityPolicy::none);
        QVERIFY(topic.unreadMessages.isEmpty());
        // Compared as text, which pins the key order and requires the Cyrillic name to be written
        // as it is, without escapes.
        QCOMPARE(dto.toJson().toCompactString(),
                 QStringLiteral(R"({"msg":"","result":"success","topics":[{"max_id":12,"name":"тема 1"}]})"));
    }

    void channelFromSubscription()
    {
        const ChannelEntity fake = ChannelEntity::fake();
        QCOMPARE(fake.topics.size(), 3);
        // The conversion starts again with no topics and no unread ids, although the source has
        // three topics.
        const ChannelEntity channel = fake.toChannelEntity();
        QVERIFY(channel.topics.isEmpty());
        QVERIFY(channel.unreadMessages.isEmpty());
        QCOMPARE(channel.name, QStringLiteral("General"));
        QCOMPARE(channel.subscribers, QList<qint64>{});
        // By contrast, copyWith changes the muted flag and keeps the topics.
        const ChannelEntity muted = fake.copyWith(true);
        QVERIFY(muted.isMuted);
        QCOMPARE(muted.topics, fake.topics);
        QCOMPARE(SubscriptionEntity::fake().subscribers, (QList<qint64>{1, 2, 3}));
    }

    void groupChatEquality()
    {
        const QList<RecipientEntity> members{{1, "a@x", "Ann"}, {2, "b@x", "Bob"}};
        const GroupChatEntity a{77, members, 1};
        QCOMPARE(a, (GroupChatEntity{77, members, 1}));
        // Equal chats must have equal hashes, or a QHash or QSet would fail to find one by an
        // equal key.
        QCOMPARE(qHash(a), qHash(GroupChatEntity{77, members, 1}));
        QVERIFY(a != (GroupChatEntity{77, members, 2}));
    }
};


// Starts a core application without a GUI, so the tests need no display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestChannelRecords)
#include "tst_channel_records.moc"
