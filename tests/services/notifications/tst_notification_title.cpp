/*
 * Shows messages with short and very long names and compares the title that reaches the facility.
 * A title over the limit keeps one character less than server_text::maxFullNameLength and ends in
 * an ellipsis, so the result is exactly as long as the limit.
 */
#include "core/utils/server_text.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/notification_fakes.h"
#include "support/task_helpers.h"

#include <QtTest>

// Needed to keep a whole message in a test data column.
Q_DECLARE_METATYPE(MessageEntity)

// A notification's title is one line's worth, whatever the names behind it.
class TstNotificationTitle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleIsCut_data()
    {
        QTest::addColumn<MessageEntity>("message");
        QTest::addColumn<QString>("title");
        MessageEntity person = directMessage(42, 30, 9);
        person.senderFullName = QStringLiteral("Ann Lee");
        QTest::newRow("a short name as it is") << person << QStringLiteral("Ann Lee");
        MessageEntity huge = person;
        // This makes 2,097,152 characters, far beyond the limit. The expected title has
        // maxFullNameLength - 1 of them plus U+2026.
        huge.senderFullName = QString(2 * 1024 * 1024, QLatin1Char('N'));
        QTest::newRow("a 2 MB name") << huge
                                     << QString(QString(server_text::maxFullNameLength - 1, QLatin1Char('N'))
                                                + QChar(0x2026));
        // A group's title joins every member's name.
        MessageEntity group = directMessage(43, 30, 9);
        DirectMessageRecipients many;
        for (int i = 0; i < 40; ++i)
            many.recipients.append(RecipientEntity{i + 1, QStringLiteral("u%1@x.test").arg(i), QStringLiteral("Member %1").arg(i)});
        group.displayRecipient = many;
        // The expected title is derived from the uncut one, so the row doesn't depend on how names
        // are joined. It does rely on the forty names together exceeding the limit, since an
        // ellipsis is expected.
        const QString joined = group.displayTitle();
        QTest::newRow("a large group") << group << QString(joined.left(server_text::maxFullNameLength - 1) + QChar(0x2026));
    }

    void titleIsCut()
    {
        QFETCH(MessageEntity, message);
        QFETCH(QString, title);
        auto facility = std::make_shared<RecordingFacility>();
        auto service = std::make_shared<LocalNotificationsService>(
            facility, std::make_shared<FakeChats>(), std::make_shared<FakeOrganizations>(), std::make_shared<FakeWindow>());
        runTask(service->showNotification(message, 1));
        QCOMPARE(facility->shown.size(), 1);
        QCOMPARE(facility->shown.constFirst().title, title);
    }
};

QTEST_MAIN(TstNotificationTitle)
#include "tst_notification_title.moc"
