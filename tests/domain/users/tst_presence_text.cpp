/*
 * Checks the presence line against a fixed clock, with each case giving the age of the last
 * presence in seconds. The test turns that age into a timestamp, picks the English or Russian
 * texts and compares the whole line.
 */
#include "domain/users/entities/dm_user_entity.h"
#include "domain/users/entities/user_entity.h"
#include "domain/users/utils/presence_text.h"
#include "i18n/translations.h"
#include "i18n/translations_ru.h"

#include <QtTest>

// The presence line of a member row, in both languages.
class TstPresenceText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void presenceText_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("bot");
        QTest::addColumn<PresenceStatus>("status");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // Being a bot wins over the status, in both languages.
        QTest::newRow("active bot") << false << true << PresenceStatus::active << qint64(0) << QStringLiteral("Bot");
        // An active user reads as online even with a timestamp 9000 seconds old; age matters for
        // the other statuses.
        QTest::newRow("online") << false << false << PresenceStatus::active << qint64(9000) << QStringLiteral("Online");
        // 59 seconds is still "just now" and 60 is the first full minute. A timestamp 300 seconds
        // in the future also reads as "just now" and not as a negative age.
        QTest::newRow("59 s") << false << false << PresenceStatus::idle << qint64(59) << QStringLiteral("was online just now");
        QTest::newRow("future") << false << false << PresenceStatus::offline << qint64(-300) << QStringLiteral("was online just now");
        QTest::newRow("1 min") << false << false << PresenceStatus::idle << qint64(60) << QStringLiteral("was online 1 minute ago");
        QTest::newRow("3 h") << false << false << PresenceStatus::idle << qint64(3 * 3600) << QStringLiteral("was online 3 hours ago");
        // Russian plurals follow the number's ending: 21 takes the singular "минуту", 5 takes
        // "дней".
        QTest::newRow("ru 21 min") << true << false << PresenceStatus::idle << qint64(21 * 60) << QStringLiteral("был(а) онлайн 21 минуту назад");
        QTest::newRow("ru 5 days") << true << false << PresenceStatus::offline << qint64(5 * 86400) << QStringLiteral("был(а) онлайн 5 дней назад");
        QTest::newRow("ru bot") << true << true << PresenceStatus::idle << qint64(0) << QStringLiteral("Бот");
    }
    void presenceText()
    {
        QFETCH(bool, russian);
        QFETCH(bool, bot);
        QFETCH(PresenceStatus, status);
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        // The clock is passed in, so the limits at 59 and 60 seconds do not depend on how fast the
        // test runs.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);
        DmUserEntity user = UserEntity::fake().toDmUser();
        user.isBot = bot;
        user.presenceStatus = status;
        user.presenceTimestamp = now.toSecsSinceEpoch() - secondsAgo;
        const Translations english;
        const TranslationsRu russianTexts;
        // Both branches yield a reference to the base type, so the Russian object is passed on
        // without being copied or sliced.
        QCOMPARE(getPresenceText(russian ? static_cast<const Translations&>(russianTexts) : english, user, now), expected);
    }
};

QTEST_GUILESS_MAIN(TstPresenceText)
#include "tst_presence_text.moc"
