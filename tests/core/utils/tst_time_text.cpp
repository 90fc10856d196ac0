/*
 * Checks how an age becomes words in two languages and how a clock time is printed. The table rows
 * measure against the fixed m_now and pass their translations in, so neither the real clock nor
 * the chosen language affects them. followsCurrentLanguage is the exception: it uses both, and
 * therefore resets the shared LocaleSettings first.
 */
#include "core/utils/time_text.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"

#include <QtTest>

class TstTimeText : public QObject {
    Q_OBJECT

    QDateTime m_now = QDateTime(QDate(2024, 3, 10), QTime(12, 0, 0));

    // A language other than "ru" gives the English table.
    std::shared_ptr<const Translations> table(const QString& language)
    {
        return buildTranslationsSync(language == QLatin1String("ru") ? AppLocale::ru : AppLocale::en);
    }

private Q_SLOTS:
    void timeAgoText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");

        const qint64 m = 60, h = 3600, d = 86400;
        QTest::newRow("en 59 s") << "en" << 59LL << "just now";
        QTest::newRow("en 60 s") << "en" << m << "1 minute";
        QTest::newRow("en 2 min") << "en" << 2 * m << "2 minutes";
        // Ages are cut, not rounded: 3599 / 60 is 59.98 and gives 59 minutes.
        QTest::newRow("en 59 min 59 s") << "en" << h - 1 << "59 minutes";
        QTest::newRow("en 1 h") << "en" << h << "1 hour";
        QTest::newRow("en 3 h") << "en" << 3 * h << "3 hours";
        // 86340 s is 23.98 hours, cut to 23; the day begins at exactly 86400 s.
        QTest::newRow("en 23 h 59 min") << "en" << d - m << "23 hours";
        QTest::newRow("en 24 h") << "en" << d << "1 day";
        QTest::newRow("en 5 days") << "en" << 5 * d << "5 days";
        // A negative age is a moment ahead of now, as when two clocks differ. It reads as "just
        // now", not as a negative count.
        QTest::newRow("en 5 min ahead") << "en" << -5 * m << "just now";

        QTest::newRow("ru 59 s") << "ru" << 59LL << "только что";
        // Russian has three plural forms: 1 and 21 take one, 2 and 22 another, 5 and 11 the third.
        // The row for 11 matters because it ends in 1 and yet does not follow 1.
        QTest::newRow("ru 1 min") << "ru" << m << "1 минуту";
        QTest::newRow("ru 2 min") << "ru" << 2 * m << "2 минуты";
        QTest::newRow("ru 5 min") << "ru" << 5 * m << "5 минут";
        QTest::newRow("ru 11 min") << "ru" << 11 * m << "11 минут";
        QTest::newRow("ru 21 min") << "ru" << 21 * m << "21 минуту";
        QTest::newRow("ru 22 min") << "ru" << 22 * m << "22 минуты";
        QTest::newRow("ru 1 h") << "ru" << h << "1 час";
        QTest::newRow("ru 3 h") << "ru" << 3 * h << "3 часа";
        QTest::newRow("ru 23 h") << "ru" << 23 * h << "23 часа";
        QTest::newRow("ru 1 day") << "ru" << d << "1 день";
        QTest::newRow("ru 5 days") << "ru" << 5 * d << "5 дней";
        QTest::newRow("ru 21 days") << "ru" << 21 * d << "21 день";
        QTest::newRow("ru 5 min ahead") << "ru" << -5 * m << "только что";
    }

    void timeAgoText()
    {
        QFETCH(QString, language);
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        const auto texts = table(language);
        QCOMPARE(::timeAgoText(*texts, m_now.addSecs(-secondsAgo), m_now), expected);
    }

    // The age counts whole milliseconds: a moment 1 ms short of a minute is
    // still "just now", the minute itself is not.
    void isJustNow_data()
    {
        QTest::addColumn<qint64>("msAgo");
        QTest::addColumn<bool>("expected");
        QTest::newRow("now") << 0LL << true;
        QTest::newRow("59.999 s") << 59999LL << true;
        QTest::newRow("60 s") << 60000LL << false;
        QTest::newRow("an hour ahead") << -3600000LL << true;
    }

    void isJustNow()
    {
        QFETCH(qint64, msAgo);
        QFETCH(bool, expected);
        QCOMPARE(::isJustNow(m_now.addMSecs(-msAgo), m_now), expected);
    }

    void followsCurrentLanguage()
    {
        LocaleSettings::instance().resetToDefaults();
        // The age is 7230 s. The extra 30 s keep it above two hours, and the time that passes
        // before the call only adds to it.
        const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-2 * 3600 - 30);
        QCOMPARE(::timeAgoText(twoHoursAgo), QStringLiteral("2 hours"));
        QCOMPARE(LocaleSettings::instance().currentLocale(), AppLocale::en);
    }

    void formatTime_data()
    {
        QTest::addColumn<QTime>("localTime");
        QTest::addColumn<QString>("expected");
        QTest::newRow("morning, zero-padded") << QTime(7, 5) << "07:05";
        // The seconds are dropped, not rounded: 15:42:59 stays 15:42.
        QTest::newRow("afternoon, 24-hour") << QTime(15, 42, 59) << "15:42";
        QTest::newRow("midnight") << QTime(0, 0) << "00:00";
    }

    void formatTime()
    {
        QFETCH(QTime, localTime);
        QFETCH(QString, expected);
        // The moment is built in local time and printed in local time, so the expected text holds
        // in the time zone of whatever machine runs the test.
        const qint64 seconds = QDateTime(QDate(2024, 7, 1), localTime).toSecsSinceEpoch();
        QCOMPARE(::formatTime(seconds), expected);
    }
};

QTEST_GUILESS_MAIN(TstTimeText)
#include "tst_time_text.moc"
