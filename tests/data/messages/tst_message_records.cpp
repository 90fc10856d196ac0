/*
 * Checks how messages, recipients, reactions and the replies around them are read from JSON,
 * without a server. Two ways of reading are covered: the strict one of the DTOs, which throws an
 * error naming the key, and the lenient one of the entities, which fills some gaps with defaults.
 * Most cases start from the valid message of streamMessage() or directMessage() and change single
 * values through mutate(), so that a failure can be traced to that value. The rest covers writing
 * back to JSON, equality and hashing, and the values that a message derives from its fields.
 */
#include "core/utils/json_reader.h"
#include "data/messages/dto/message_dto.h"
#include "data/messages/dto/messages_response_dto.h"
#include "data/messages/dto/recipient_dto.h"
#include "data/messages/dto/update_message_response_dto.h"
#include "data/messages/dto/update_messages_flags_narrow_response_dto.h"
#include "domain/messages/entities/message_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "support/task_helpers.h"
#include "zulip_doc_examples.h"

#include <QJsonDocument>

namespace {

// The object is complete, so tests can take out or replace a single key and know that nothing else
// is wrong with it.
QJsonObject recipientJson(qint64 id, const QString& name)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("email"), name + QStringLiteral("@example.org")},
            {QStringLiteral("full_name"), name}};
}

// The emoji code stays 1f44d whatever name is passed, so objects made here differ just in name and
// user.
QJsonObject reactionJson(const QString& name, qint64 userId)
{
    return {{QStringLiteral("emoji_name"), name}, {QStringLiteral("emoji_code"), QStringLiteral("1f44d")},
            {QStringLiteral("reaction_type"), QStringLiteral("unicode_emoji")}, {QStringLiteral("user_id"), userId}};
}

// A channel message with every key the strict reader requires.
QJsonObject streamMessage()
{
    // Other tests expect these values literally: 42, "/avatar/7" and 19 in entityJsonRoundTrip(),
    // "Ann" and the content in derivedValues(), reaction user 8 in the round trip. Changing one
    // here means changing it there.
    return {{QStringLiteral("id"), 42},
            {QStringLiteral("is_me_message"), false},
            {QStringLiteral("avatar_url"), QStringLiteral("/avatar/7")},
            {QStringLiteral("content"), QStringLiteral("<p>Hello</p>")},
            {QStringLiteral("sender_id"), 7},
            {QStringLiteral("sender_full_name"), QStringLiteral("Ann")},
            {QStringLiteral("display_recipient"), QStringLiteral("general")},
            {QStringLiteral("type"), QStringLiteral("stream")},
            {QStringLiteral("flags"), QJsonArray{QStringLiteral("read")}},
            {QStringLiteral("stream_id"), 3},
            {QStringLiteral("subject"), QStringLiteral("greetings")},
            {QStringLiteral("timestamp"), 1700000000},
            {QStringLiteral("reactions"), QJsonArray{reactionJson(QStringLiteral("+1"), 8)}},
            {QStringLiteral("recipient_id"), 19}};
}

// Turns the channel message into a direct one. Recipient ids count up from 10, so directMessage(3)
// has 10, 11 and 12, named User0, User1 and User2. The sender is still Ann with id 7, who is not
// in that list.
QJsonObject directMessage(int recipients)
{
    QJsonObject json = streamMessage();
    QJsonArray list;
    for (int i = 0; i < recipients; ++i)
        list.append(recipientJson(10 + i, QStringLiteral("User%1").arg(i)));
    json.insert(QStringLiteral("display_recipient"), list);
    json.insert(QStringLiteral("type"), QStringLiteral("private"));
    // The key goes away altogether, so reading a direct message also shows that the strict reader
    // does not insist on stream_id.
    json.remove(QStringLiteral("stream_id"));
    json.insert(QStringLiteral("subject"), QString());
    return json;
}

// Sets (or with an undefined value removes) the value at a dotted path with "[i]" list steps.
QJsonValue withValue(const QJsonValue& node, QStringList path, const QJsonValue& value)
{
    // Takes the first step off the path, changes the child below it by recursion and puts the
    // result back. Qt's JSON types are values, so a child read from an object is a copy: without
    // inserting it again at each level the change would be lost. The caller's node stays as it
    // was. For "reactions[0].user_id" the first round handles the key "reactions" with index 0,
    // and the second sets "user_id" in that element.
    QString step = path.takeFirst();
    // -1 marks a plain key; a step with a bracket gets an index of zero or more.
    qsizetype index = -1;
    const qsizetype bracket = step.indexOf(QLatin1Char('['));
    if (bracket >= 0) {
        // In "reactions[0]" the bracket is at 9 and the size is 12, so mid(10, 1) cuts out the
        // "0".
        index = step.mid(bracket + 1, step.size() - bracket - 2).toLongLong();
        step = step.left(bracket);
    }
    QJsonObject object = node.toObject();
    if (index >= 0) {
        // The element has to exist already, because operator[] does not grow the array. Removing
        // by an undefined value is provided for in the plain-key branch below and not here.
        QJsonArray array = object.value(step).toArray();
        if (path.isEmpty())
            array[index] = value;
        else
            array[index] = withValue(array.at(index), path, value);
        object.insert(step, array);
    } else if (path.isEmpty()) {
        // Undefined and null are different things here: undefined takes the key out, null keeps
        // the key and makes it hold null.
        if (value.isUndefined())
            object.remove(step);
        else
            object.insert(step, value);
    } else {
        object.insert(step, withValue(object.value(step), path, value));
    }
    return object;
}

// Returns a changed copy, so one base message can serve many rows. The dot separates steps, which
// means that a key containing a dot cannot be addressed.
QJsonObject mutate(const QJsonObject& json, const QString& path, const QJsonValue& value)
{
    return withValue(json, path.split(QLatin1Char('.')), value).toObject();
}

// Stands for "take this key out" in the rows below. A default-built QJsonValue() is null instead
// and leads to a different error text.
const QJsonValue missing = QJsonValue(QJsonValue::Undefined);

} // namespace

class TestMessageRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every row changes one place in a valid message and gives the complete error text, path
    // included. Missing, null and wrongly typed values are separate cases because the reader words
    // them differently.
    void strictReaderRejects_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("error");
        const QJsonObject stream = streamMessage();
        const QJsonObject direct = directMessage(2);
        // The path uses the step syntax of withValue(), and the value may be the undefined
        // constant above.
        struct Row {
            const char* name;
            QJsonObject base;
            const char* path;
            QJsonValue value;
            QString error;
        };
        // The errors come in three wordings. Ordinary keys report that they are missing, or what
        // they hold and what was expected. Keys with a fixed set of values list that set, even
        // when the key is absent. display_recipient may be a string or an array, so another kind
        // is reported as an unsupported format, named int or Map, while a bad element inside its
        // array goes back to the ordinary wording with its index.
        const QList<Row> rows{
            {"id missing", stream, "id", missing, QStringLiteral("Missing required key \"id\" (expected a number)")},
            {"id text", stream, "id", QStringLiteral("42"), QStringLiteral("Key \"id\" holds a string, expected a number")},
            {"is_me_message missing", stream, "is_me_message", missing,
             QStringLiteral("Missing required key \"is_me_message\" (expected a boolean)")},
            {"is_me_message number", stream, "is_me_message", 1,
             QStringLiteral("Key \"is_me_message\" holds a number, expected a boolean")},
            {"avatar_url number", stream, "avatar_url", 5, QStringLiteral("Key \"avatar_url\" holds a number, expected a string")},
            {"content missing", stream, "content", missing, QStringLiteral("Missing required key \"content\" (expected a string)")},
            {"content null", stream, "content", QJsonValue(), QStringLiteral("Key \"content\" holds null, expected a string")},
            {"sender_id missing", stream, "sender_id", missing, QStringLiteral("Missing required key \"sender_id\" (expected a number)")},
            {"sender_full_name bool", stream, "sender_full_name", true,
             QStringLiteral("Key \"sender_full_name\" holds a boolean, expected a string")},
            {"display_recipient missing", stream, "display_recipient", missing,
             QStringLiteral("Missing required key \"display_recipient\" (expected a string or an array)")},
            {"display_recipient number", stream, "display_recipient", 5,
             QStringLiteral("Unsupported display_recipient format: int")},
            {"display_recipient object", stream, "display_recipient", QJsonObject(),
             QStringLiteral("Unsupported display_recipient format: Map")},
            {"display_recipient element text", stream, "display_recipient", QJsonArray{QStringLiteral("x")},
             QStringLiteral("Key \"display_recipient[0]\" holds a string, expected an object")},
            {"type missing", stream, "type", missing,
             QStringLiteral("A value must be provided. Supported values: private, stream")},
            {"type channel", stream, "type", QStringLiteral("channel"),
             QStringLiteral("`channel` is not one of the supported values: private, stream")},
            {"flags element number", stream, "flags", QJsonArray{1},
             QStringLiteral("Key \"flags[0]\" holds a number, expected a string")},
            {"flags object", stream, "flags", QJsonObject(), QStringLiteral("Key \"flags\" holds an object, expected an array")},
            {"stream_id text", stream, "stream_id", QStringLiteral("3"),
             QStringLiteral("Key \"stream_id\" holds a string, expected a number")},
            {"subject missing", stream, "subject", missing, QStringLiteral("Missing required key \"subject\" (expected a string)")},
            {"timestamp text", stream, "timestamp", QStringLiteral("now"),
             QStringLiteral("Key \"timestamp\" holds a string, expected a number")},
            {"reactions missing", stream, "reactions", missing,
             QStringLiteral("Missing required key \"reactions\" (expected an array)")},
            {"reactions null", stream, "reactions", QJsonValue(), QStringLiteral("Key \"reactions\" holds null, expected an array")},
            {"recipient_id missing", stream, "recipient_id", missing,
             QStringLiteral("Missing required key \"recipient_id\" (expected a number)")},
            // ReactionDto
            {"reaction emoji_name missing", stream, "reactions[0].emoji_name", missing,
             QStringLiteral("Missing required key \"reactions[0].emoji_name\" (expected a string)")},
            {"reaction emoji_code number", stream, "reactions[0].emoji_code", 1,
             QStringLiteral("Key \"reactions[0].emoji_code\" holds a number, expected a string")},
            {"reaction type missing", stream, "reactions[0].reaction_type", missing,
             QStringLiteral("A value must be provided. Supported values: unicode_emoji, realm_emoji, zulip_extra_emoji")},
            {"reaction type outside table", stream, "reactions[0].reaction_type", QStringLiteral("custom_emoji"),
             QStringLiteral("`custom_emoji` is not one of the supported values: unicode_emoji, realm_emoji, zulip_extra_emoji")},
            {"reaction user_id missing", stream, "reactions[0].user_id", missing,
             QStringLiteral("Missing required key \"reactions[0].user_id\" (expected a number)")},
            {"reaction element text", stream, "reactions[0]", QStringLiteral("+1"),
             QStringLiteral("Key \"reactions[0]\" holds a string, expected an object")},
            // RecipientDto
            {"recipient email missing", direct, "display_recipient[1].email", missing,
             QStringLiteral("Missing required key \"display_recipient[1].email\" (expected a string)")},
            {"recipient id fraction", direct, "display_recipient[0].id", 2.5,
             QStringLiteral("Key \"display_recipient[0].id\" holds a number, expected an integer")},
            {"recipient id text", direct, "display_recipient[0].id", QStringLiteral("10"),
             QStringLiteral("Key \"display_recipient[0].id\" holds a string, expected an integer")},
            {"recipient full_name number", direct, "display_recipient[0].full_name", 3,
             QStringLiteral("Key \"display_recipient[0].full_name\" holds a number, expected a string")},
        };
        // The row name shows up in the test output and can be used to run one case alone, so it
        // should stay unique.
        for (const Row& row : rows)
            QTest::newRow(row.name) << mutate(row.base, QString::fromLatin1(row.path), row.value) << row.error;
    }
    void strictReaderRejects()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, error);
        // The text is compared in full, so rewording an error in the reader breaks rows here. If
        // nothing is thrown, the null string equals none of the expected texts and the row fails
        // as well.
        QCOMPARE(thrownMessage([&] { MessageDto::fromJson(json); }), error);
        // The same message inside a history reply fails the whole reply, its path named.
        const QJsonObject reply{{QStringLiteral("result"), QStringLiteral("success")}, {QStringLiteral("msg"), QString()},
                                {QStringLiteral("messages"), QJsonArray{streamMessage(), json}},
                                {QStringLiteral("found_oldest"), true}};
        // A valid message comes first and found_oldest is present, so the changed message is what
        // makes the reply fail. One bad message is enough to lose the whole reply; this line
        // checks just that something was thrown, not its text.
        QVERIFY(!thrownMessage([&] { MessagesResponseDto::fromJson(reply); }).isNull());
    }

    void strictReaderAccepts()
    {
        // Fractions are cut; optional keys take absence and null; the user id falls back to user_id, then -1.
        QJsonObject json = mutate(directMessage(3), QStringLiteral("timestamp"), 1700000000.9);
        // One optional key is set to null and the next is removed, so both ways of having no value
        // are covered.
        json = mutate(json, QStringLiteral("avatar_url"), QJsonValue());
        json = mutate(json, QStringLiteral("flags"), missing);
        // The id 0 given to recipientJson is removed again at once, here and for the third
        // recipient, so it does not reach the reader.
        QJsonObject second = recipientJson(0, QStringLiteral("B"));
        second.remove(QStringLiteral("id"));
        second.insert(QStringLiteral("user_id"), 77);
        QJsonObject third = recipientJson(0, QStringLiteral("C"));
        third.remove(QStringLiteral("id"));
        // A null full_name reads as an empty name, although a number in the same place is refused
        // in strictReaderRejects_data().
        third.insert(QStringLiteral("full_name"), QJsonValue());
        // Replaces the generated recipients with one for each source of the user id: "id", then
        // "user_id", then neither.
        json.insert(QStringLiteral("display_recipient"), QJsonArray{recipientJson(5, QStringLiteral("A")), second, third});
        const MessageEntity message = MessageDto::fromJson(json).toEntity();
        QCOMPARE(message.timestamp, 1700000000);
        QVERIFY(!message.avatarUrl);
        QVERIFY(!message.flags);
        // Unread means that there is no "read" flag, so a message without any flag list counts as
        // unread.
        QVERIFY(message.isUnread());
        QVERIFY(!message.isMentioned());
        const QList<RecipientEntity> recipients = message.displayRecipient.recipients();
        QCOMPARE(recipients.at(1).userId, 77);
        QCOMPARE(recipients.at(2).userId, -1);
        QCOMPARE(recipients.at(2).fullName, QString());
        // With three recipients the title joins their names. The third name is empty, which leaves
        // the comma and blank at the end.
        QCOMPARE(message.displayTitle(), QStringLiteral("A, B, "));
    }

    // Reads the sample reply from zulip_doc_examples.h the whole way from text through the strict
    // DTO to the entity. It holds a direct message and a channel message, so display_recipient
    // occurs both as a list and as a name.
    void documentedRepliesRead()
    {
        const MessagesResponseEntity reply =
            MessagesResponseDto::fromJson(JsonReader::parseObject(docGetMessagesReply)).toEntity();
        QCOMPARE(reply.messages.size(), 2);
        QCOMPARE(reply.foundOldest, false);
        QCOMPARE(reply.messages.at(0).type, MessageType::private_);
        QCOMPARE(reply.messages.at(0).displayRecipient.recipients().size(), 3);
        QCOMPARE(reply.messages.at(0).displayTitle(), QStringLiteral("King Hamlet, Iago, Prospero from The Tempest"));
        QCOMPARE(reply.messages.at(1).displayRecipient.streamName(), QStringLiteral("Verona"));
        QCOMPARE(reply.messages.at(1).streamId, 5);
        QCOMPARE(reply.messages.at(1).subject, QStringLiteral("Verona3"));
    }

    // The keys are removed one after the other from the same object. The anchor is still gone in
    // the second check, so the error text also shows that the reader complains about found_oldest
    // and not about the anchor.
    void historyReplyKeys()
    {
        QJsonObject reply = JsonReader::parseObject(docGetMessagesReply);
        reply.remove(QStringLiteral("anchor"));
        QCOMPARE(MessagesResponseDto::fromJson(reply).anchor, std::nullopt);
        reply.remove(QStringLiteral("found_oldest"));
        QCOMPARE(thrownMessage([&] { MessagesResponseDto::fromJson(reply); }),
                 QStringLiteral("Missing required key \"found_oldest\" (expected a boolean)"));
    }

    void lenientReplies()
    {
        // The reply to an edit can be read from an empty object: msg becomes empty and result
        // becomes "success". The history reply above is stricter and insists on its found_oldest
        // key.
        const UpdateMessageResponseDto edit = UpdateMessageResponseDto::fromJson(QJsonObject());
        QCOMPARE(edit.msg, QString());
        QCOMPARE(edit.result, QStringLiteral("success"));
        // Nothing matched: null processed ids read as absent, not as a failure.
        const QJsonObject narrow{{QStringLiteral("msg"), QString()}, {QStringLiteral("result"), QStringLiteral("success")},
                                 {QStringLiteral("first_processed_id"), QJsonValue()},
                                 {QStringLiteral("last_processed_id"), QJsonValue()},
                                 {QStringLiteral("found_newest"), true}, {QStringLiteral("found_oldest"), true}};
        QCOMPARE(UpdateMessagesFlagsNarrowResponseDto::fromJson(narrow).lastProcessedId, std::nullopt);
        QJsonObject withoutKey = narrow;
        // Null is accepted but absence is not: the key must be there even when the server has no
        // id to report.
        withoutKey.remove(QStringLiteral("last_processed_id"));
        QVERIFY(!thrownMessage([&] { UpdateMessagesFlagsNarrowResponseDto::fromJson(withoutKey); }).isNull());
    }

    // MessageEntity has its own reader, which accepts two things that MessageDto refuses in
    // strictReaderRejects_data(): the type "channel" and a message without reactions.
    void lenientEntityForm()
    {
        // The notification payload form: "channel" reads as a stream message; absent lists read empty / null.
        QJsonObject json = streamMessage();
        json.insert(QStringLiteral("type"), QStringLiteral("channel"));
        json.remove(QStringLiteral("reactions"));
        json.remove(QStringLiteral("flags"));
        const MessageEntity message = MessageEntity::fromJson(json);
        QCOMPARE(message.type, MessageType::stream);
        QVERIFY(message.reactions.isEmpty());
        QVERIFY(!message.flags);
        // Lenient reading has its limits: a message still cannot be read from an empty object.
        QCOMPARE(thrownMessage([] { MessageEntity::fromJson(QJsonObject()); }).isNull(), false);
        // A recipient, in contrast, can be read from nothing and gets -1 as its user id, the same
        // fallback as in strictReaderAccepts().
        QCOMPARE(RecipientEntity::fromJson(QJsonObject()).userId, -1);
        QCOMPARE(RecipientEntity::fromJson(QJsonObject()).fullName, QString());
        // An unknown reaction type becomes unicode here instead of an error, the user id is found
        // under "userId", and 4.7 is cut to 4, not rounded to 5.
        const ReactionEntity reaction = ReactionEntity::fromJson(
            {{QStringLiteral("emoji_name"), QStringLiteral("x")}, {QStringLiteral("emoji_code"), QStringLiteral("y")},
             {QStringLiteral("reaction_type"), QStringLiteral("odd")}, {QStringLiteral("userId"), 4.7}});
        QCOMPARE(reaction.reactionType, ReactionType::unicode);
        QCOMPARE(reaction.userId, 4);
        // The display recipient stays strict even on its own: a value that is neither a name nor a
        // list throws, with the kind written as bool.
        QCOMPARE(thrownMessage([] { DisplayRecipient::fromJson(QJsonValue(true)); }),
                 QStringLiteral("Unsupported display_recipient format: bool"));
    }

    // Writes a message to JSON and reads it back twice, first with its reaction and then without.
    // The two passes are needed because reactions take part in the comparison as objects and not
    // by their contents.
    void entityJsonRoundTrip()
    {
        MessageEntity original = MessageDto::fromJson(directMessage(3)).toEntity();
        const QByteArray text = original.toJsonText();
        // Checking the start and the end fixes the order of the keys. A QJsonObject sorts its keys
        // and would put avatar_url first, so the text has to be written in an order of its own.
        QVERIFY(text.startsWith("{\"id\":42,\"is_me_message\":false,\"avatar_url\":\"/avatar/7\",\"content\""));
        QVERIFY(text.endsWith("\"recipient_id\":19}"));
        const MessageEntity back = MessageEntity::fromJson(original.toJson());
        // Reactions are new objects, so only the reaction-free form compares equal.
        QVERIFY(back != original);
        // As the entities cannot be compared as a whole here, the contents of the reaction are
        // checked one by one.
        QCOMPARE(back.reactions.size(), 1);
        QCOMPARE(back.reactions.at(0).reactionType, ReactionType::unicode);
        QCOMPARE(back.reactions.at(0).userId, 8);
        // Clearing the reactions takes away the one thing that made the two entities differ, so
        // the full comparison below becomes possible.
        original.reactions.clear();
        const MessageEntity plain = MessageEntity::fromJson(original.toJson());
        QCOMPARE(plain, original);
        // The third generated recipient has the id 10 + 2 = 12.
        QCOMPARE(plain.displayRecipient.recipients().at(2).userId, 12);
        // Needs its own check, because equality ignores the sender's name, as equality() shows.
        QCOMPARE(plain.senderFullName, original.senderFullName);
        // Equal messages must have equal hashes, otherwise lookups in a QHash or QSet would miss
        // them.
        QCOMPARE(qHash(plain), qHash(original));
    }

    void equality()
    {
        const QJsonObject json = streamMessage();
        const MessageEntity a = MessageDto::fromJson(json).toEntity();
        const MessageEntity b = MessageDto::fromJson(json).toEntity();
        QVERIFY(a != b);  // each reading makes its own reaction objects
        // A copy keeps the same reaction objects as its source, so it compares equal even with
        // reactions.
        QCOMPARE(a, MessageEntity(a));
        const QJsonObject noReactions = mutate(json, QStringLiteral("reactions"), QJsonArray());
        MessageEntity c = MessageDto::fromJson(noReactions).toEntity();
        const MessageEntity d = MessageDto::fromJson(noReactions).toEntity();
        QCOMPARE(c, d);
        // Two messages that differ in the sender's name alone are still equal. Code that must
        // notice a changed name cannot rely on == for it.
        c.senderFullName = QStringLiteral("Someone else");
        QCOMPARE(c, d);
        // Recipients are equal when their ids are: the email and the name differ here.
        QCOMPARE(RecipientEntity({1, QStringLiteral("a@x"), QStringLiteral("A")}),
                 RecipientEntity({1, QStringLiteral("b@x"), QStringLiteral("B")}));
    }

    void derivedValues()
    {
        MessageEntity message = MessageDto::fromJson(directMessage(2)).toEntity();
        // With two recipients the title is the sender's name, which comes from streamMessage(),
        // and not a name from the recipient list. Compare the three recipients in
        // strictReaderAccepts(), whose names are joined.
        QCOMPARE(message.displayTitle(), QStringLiteral("Ann"));
        // A display recipient holds either a channel name or a list of people. Asking for the form
        // it does not hold throws, so callers have to know the message type first.
        QCOMPARE(thrownMessage([&] { message.displayRecipient.streamName(); }),
                 QStringLiteral("DisplayRecipient is not a stream"));
        const MessageEntity stream = MessageDto::fromJson(streamMessage()).toEntity();
        QCOMPARE(thrownMessage([&] { stream.displayRecipient.recipients(); }),
                 QStringLiteral("DisplayRecipient is not direct message"));
        // The content goes into the quote block unchanged, HTML tags included, below a line that
        // mentions the sender.
        QCOMPARE(stream.makeForwardedContent(), QStringLiteral("@_**Ann**\n```quote\n<p>Hello</p>\n```"));

        // The call name is taken from the link: "Team%20Sync?a=1&amp;b=2" loses its query and is
        // percent-decoded to "Team Sync". The channel message has no link, so its call name is
        // nullopt.
        message.content = QStringLiteral("<p><a href=\"https://meet.example.org/Team%20Sync?a=1&amp;b=2\">join</a></p>");
        QVERIFY(message.isCall());
        QCOMPARE(message.callName(), QStringLiteral("Team Sync"));
        QCOMPARE(stream.callName(), std::nullopt);

        // Reactions are grouped by name and not by code. The third one has the code "other" but
        // the name "+1", so it joins the first: the count becomes 2 and the group keeps the code
        // 1f44d. User ids are not made unique, which is why 5 appears twice.
        message.reactions = {ReactionEntity(QStringLiteral("+1"), QStringLiteral("1f44d"), ReactionType::unicode, 5),
                             ReactionEntity(QStringLiteral("tada"), QStringLiteral("1f389"), ReactionType::unicode, 5),
                             ReactionEntity(QStringLiteral("+1"), QStringLiteral("other"), ReactionType::unicode, 5)};
        const auto aggregated = message.aggregatedReactions();
        QCOMPARE(aggregated.size(), size_t(2));
        QCOMPARE(aggregated.at(0).first, QStringLiteral("+1"));
        QCOMPARE(aggregated.at(0).second.count, 2);
        QCOMPARE(aggregated.at(0).second.emojiCode, QStringLiteral("1f44d"));
        QCOMPARE(aggregated.at(0).second.userIds, QList<qint64>({5, 5}));
        QCOMPARE(aggregated.at(1).first, QStringLiteral("tada"));

        // The name "You" and the id 999 come from fake() itself, so code that looks for such a
        // message can depend on them.
        const MessageEntity fake = MessageEntity::fake(true);
        QCOMPARE(fake.senderFullName, QStringLiteral("You"));
        QCOMPARE(fake.senderId, 999);
        QVERIFY(fake.isUnread());
        // The new content is the second argument. What is passed as nullopt or left out keeps its
        // old value, as the avatar shows.
        const MessageEntity copy = stream.copyWith(std::nullopt, QStringLiteral("new"));
        QCOMPARE(copy.content, QStringLiteral("new"));
        QCOMPARE(copy.avatarUrl, stream.avatarUrl);
    }
};

QTEST_GUILESS_MAIN(TestMessageRecords)
#include "tst_message_records.moc"
