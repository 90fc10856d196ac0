/*
 * Checks that a notification payload survives the trip to JSON and back, as text and as an object,
 * and that unreadable text is refused with a telling error. Messages built by the fakes go out and
 * come back for comparison, while handwritten JSON covers absent keys and malformed input.
 */
#include "notification_fakes.h"
#include "services/notifications/notification_payload.h"
#include "support/task_helpers.h"

#include <QJsonDocument>
#include <QtTest>

class TestNotificationPayload : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<MessageEntity>("message");
        MessageEntity direct = directMessage(5, 30, 9);
        // Optional fields are filled in here, so the round trip covers them with values and not
        // only as absent.
        direct.flags = QList<QString>{"read"};
        direct.avatarUrl = "/avatar/30";
        QTest::newRow("private with a recipient list") << direct;
        MessageEntity stream = streamMessage(6, 30, 9, 3, "lunch");
        stream.reactions = {ReactionEntity{"smile", "1f604", ReactionType::unicode, 10}};
        QTest::newRow("stream message") << stream;
    }

    void roundTrip()
    {
        QFETCH(MessageEntity, message);
        const NotificationPayload payload{message, 4};
        const QString text = payload.toJsonString();

        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
        // QJsonObject returns its keys sorted, so this list is alphabetical whatever the order of
        // writing.
        QCOMPARE(object.keys(), (QStringList{"message", "organizationId"}));
        QCOMPARE(object.value("organizationId").toInteger(), 4);
        NotificationPayload back = NotificationPayload::fromJsonString(text);
        QCOMPARE(back.message.senderFullName, message.senderFullName);
        // Reactions compare by identity: their fields are checked one by one.
        QCOMPARE(back.message.reactions.size(), message.reactions.size());
        // The sizes were compared just above; a mismatch ends the test there, so the index stays
        // in range for both lists.
        for (qsizetype i = 0; i < message.reactions.size(); ++i) {
            QCOMPARE(back.message.reactions[i].emojiName, message.reactions[i].emojiName);
            QCOMPARE(back.message.reactions[i].userId, message.reactions[i].userId);
        }
        NotificationPayload expected = payload;
        // Even equal reactions from two parses would differ by identity and fail the whole
        // comparison. Both sides are emptied after the field checks, so that the rest can be
        // compared at once.
        back.message.reactions.clear();
        expected.message.reactions.clear();
        QCOMPARE(back, expected);
        // The same trip without the text step, so a fault in the object conversion can be told
        // from one in the parsing.
        NotificationPayload viaObject = NotificationPayload::fromJson(payload.toJson());
        viaObject.message.reactions.clear();
        QCOMPARE(viaObject, expected);
    }

    void optionalKeysMayBeMissing()
    {
        // The adjacent raw strings join into one JSON text. It has no avatar, flags, stream id or
        // reactions: the first three must read as absent and the reactions as an empty list.
        const QString text = R"({"message":{"id":8,"is_me_message":false,"content":"hi","sender_id":30,)"
                             R"("sender_full_name":"Ann","display_recipient":"general","type":"stream",)"
                             R"("subject":"lunch","timestamp":1700000000,"recipient_id":9},"organizationId":2})";
        const NotificationPayload payload = NotificationPayload::fromJsonString(text);
        QCOMPARE(payload.organizationId, 2);
        QCOMPARE(payload.message.id, 8);
        QVERIFY(!payload.message.avatarUrl);
        QVERIFY(!payload.message.flags);
        QVERIFY(!payload.message.streamId);
        QVERIFY(payload.message.reactions.isEmpty());
        // With a plain string as display_recipient, that string is the title.
        QCOMPARE(payload.message.displayTitle(), QString("general"));
    }

    void unreadablePayloads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // The value 5 is neither a name nor a list of recipients, and the error names the type
        // that was found.
        QTest::newRow("unsupported display_recipient")
            << R"({"message":{"id":8,"is_me_message":false,"content":"","sender_id":1,"sender_full_name":"A","display_recipient":5,"type":"stream","subject":"","timestamp":0,"recipient_id":9},"organizationId":2})"
            << "Unsupported display_recipient format: int";
        // Only the start of the error is given, because details may follow the colon.
        QTest::newRow("not JSON") << "{" << "The notification payload is not JSON: ";
        QTest::newRow("a list") << "[]" << "The notification payload is not a JSON object";
        // The message object is empty too, but the error is about the organization, so that key is
        // checked before the fields of the message.
        QTest::newRow("no organization") << R"({"message":{}})" << "Key \"organizationId\" must be a number";
        QTest::newRow("no message") << R"({"organizationId":1})" << "Key \"message\" must be an object";
    }

    void unreadablePayloads()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const QString message = thrownMessage([&] { NotificationPayload::fromJsonString(text); });
        QVERIFY2(message.startsWith(error), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestNotificationPayload)
#include "tst_notification_payload.moc"
