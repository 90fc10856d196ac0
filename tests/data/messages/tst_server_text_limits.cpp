/*
 * Checks the cutting of server texts at two levels. A data-driven test calls server_text::cut
 * directly with small strings and limits, and a second test pushes a 2 MB string through the
 * message, event, user and topic readers to see that each result has the length of its limit. The
 * input of that second test is built from the documented example replies, with single fields
 * overwritten, so the readers meet an otherwise normal reply.
 */
#include "core/utils/json_reader.h"
#include "core/utils/server_text.h"
#include "data/channels/dto/subscription_dto.h"
#include "data/channels/dto/topic_dto.h"
#include "data/messages/dto/messages_response_dto.h"
#include "data/real_time_events/dto/event_dto.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "data/users/dto/user_dto.h"
#include "zulip_doc_examples.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// One UTF-16 unit long, so it adds exactly 1 to size(). The size checks below rely on that.
const QString ellipsis = QString(QChar(0x2026));
// Two megabytes of a name, as a hostile server may send.
const QString hugeName = QString(2 * 1024 * 1024, QLatin1Char('N'));

// Parses the example again on each call, so a caller may change its copy freely. Index 0 has a
// list of people as display_recipient, and index 1 is used as the channel message.
QJsonObject docMessage(int index)
{
    return QJsonDocument::fromJson(docGetMessagesReply).object().value(QStringLiteral("messages")).toArray().at(index).toObject();
}

} // namespace

// Names, topics and channel names are cut to the server's own limits when a
// reply is read, whatever the reply holds.
class TestServerTextLimits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "Ann" << 5 << "Ann";
        QTest::newRow("exactly the limit") << "abcde" << 5 << "abcde";
        // The ellipsis counts towards the limit: four letters and the ellipsis make 5.
        QTest::newRow("one over") << "abcdef" << 5 << QString(QStringLiteral("abcd") + ellipsis);
        // Characters, not UTF-16 units: five emoji fit in five.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("pairs count once") << emoji.repeated(5) << 5 << emoji.repeated(5);
        // Six emoji are 12 UTF-16 units but 6 characters. Four of them and the ellipsis make 5
        // characters in 9 units.
        QTest::newRow("a pair is never split") << emoji.repeated(6) << 5 << QString(emoji.repeated(4) + ellipsis);
        QTest::newRow("empty") << "" << 5 << "";
    }

    void cut()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QCOMPARE(server_text::cut(text, limit), expected);
    }

    // Every reader of a name, topic or channel name cuts a 2 MB one.
    void readersCutHugeTexts()
    {
        QJsonObject direct = docMessage(0);
        direct.insert(QStringLiteral("sender_full_name"), hugeName);
        // Qt's JSON getters return copies, so a change to the inner object has to be written back
        // level by level: person into list, list into message.
        QJsonArray recipients = direct.value(QStringLiteral("display_recipient")).toArray();
        QJsonObject first = recipients.at(0).toObject();
        first.insert(QStringLiteral("full_name"), hugeName);
        recipients.replace(0, first);
        direct.insert(QStringLiteral("display_recipient"), recipients);
        QJsonObject channel = docMessage(1);
        channel.insert(QStringLiteral("display_recipient"), hugeName);
        channel.insert(QStringLiteral("subject"), hugeName);
        QJsonObject reply = QJsonDocument::fromJson(docGetMessagesReply).object();
        reply.insert(QStringLiteral("messages"), QJsonArray{direct, channel});
        const MessagesResponseEntity page = MessagesResponseDto::fromJson(reply).toEntity();
        const MessageEntity& fromPerson = page.messages.at(0);
        // size() counts UTF-16 units. It equals the character limit here because the letter N and
        // the ellipsis take one unit each.
        QCOMPARE(fromPerson.senderFullName.size(), server_text::maxFullNameLength);
        QVERIFY(fromPerson.senderFullName.endsWith(ellipsis));
        QCOMPARE(fromPerson.displayRecipient.recipients().at(0).fullName.size(), server_text::maxFullNameLength);
        const MessageEntity& inChannel = page.messages.at(1);
        QCOMPARE(inChannel.displayRecipient.streamName().size(), server_text::maxChannelNameLength);
        QCOMPARE(inChannel.subject.size(), server_text::maxTopicLength);
        // The title of a channel message is as long as the cut channel name, so nothing is added
        // to it.
        QCOMPARE(inChannel.displayTitle().size(), server_text::maxChannelNameLength);

        // The same message as an event.
        const EventPtr event = EventDto::parse(JsonReader(QJsonObject{{QStringLiteral("type"), QStringLiteral("message")},
                                                                      {QStringLiteral("id"), 3},
                                                                      {QStringLiteral("message"), direct},
                                                                      {QStringLiteral("flags"), QJsonArray{}}}));
        // The cast is unchecked and holds only because an event of type "message" is parsed into a
        // MessageEventEntity.
        QCOMPARE(std::static_pointer_cast<MessageEventEntity>(event)->message.senderFullName.size(),
                 server_text::maxFullNameLength);

        QJsonObject user = QJsonDocument::fromJson(docGetUsersReply).object().value(QStringLiteral("members")).toArray().at(0).toObject();
        user.insert(QStringLiteral("full_name"), hugeName);
        QCOMPARE(UserDto::fromJson(JsonReader(user)).fullName.size(), server_text::maxFullNameLength);

        const TopicDto topic = TopicDto::fromJson(JsonReader(QJsonObject{{QStringLiteral("max_id"), 1}, {QStringLiteral("name"), hugeName}}));
        QCOMPARE(topic.name.size(), server_text::maxTopicLength);
    }
};

QTEST_MAIN(TestServerTextLimits)
#include "tst_server_text_limits.moc"
