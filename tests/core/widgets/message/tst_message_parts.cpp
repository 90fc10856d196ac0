/*
 * Checks three small text helpers for messages: the character for an emoji code, the unread marker
 * and the day label. Each is called directly with fixed input, and the day label gets its current
 * time as an argument, so the results do not depend on the clock.
 */
#include "core/widgets/emoji/emoji_code.h"
#include "core/widgets/message/message_parts.h"
#include "i18n/translations.h"
#include "i18n/translations_ru.h"

#include <QtTest>

// Emoji codes, the unread marker and the day labels.
class TstMessageParts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Anything that is not exactly one valid hexadecimal code point must give U+FFFD, so the
    // caller always has a character to draw.
    void emojiCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<uint>("character");

        QTest::newRow("smile") << "1f604" << 0x1F604u;
        QTest::newRow("surrounded by spaces") << " 1f600 " << 0x1F600u;
        QTest::newRow("upper case") << "2764" << 0x2764u;
        QTest::newRow("sequence") << "1f1fa-1f1f8" << 0xFFFDu;
        QTest::newRow("empty") << "" << 0xFFFDu;
        QTest::newRow("not hexadecimal") << "1g00" << 0xFFFDu;
        // One past U+10FFFF, the last code point there is.
        QTest::newRow("beyond unicode") << "110000" << 0xFFFDu;
        // Fifteen hexadecimal digits do not fit in 32 bits; the value must not wrap round into
        // some other character.
        QTest::newRow("very long") << "1f6041f6041f604" << 0xFFFDu;
    }

    void emojiCodes()
    {
        QFETCH(QString, code);
        QFETCH(uint, character);
        QCOMPARE(uint(emojiCodePoint(code)), character);
        // fromUcs4 takes a pointer and a length. A code point such as 1F604 becomes two QChars, so
        // a single QChar could not hold the expected text.
        const char32_t expected = character;
        QCOMPARE(emojiCharacter(code), QString::fromUcs4(&expected, 1));
    }

    void unreadMarker()
    {
        const Translations en;
        const TranslationsRu ru;
        // A count of zero leaves out the bullet and the number.
        QCOMPARE(MessageParts::unreadMarkerText(en, 0), QStringLiteral("Unread messages"));
        QCOMPARE(MessageParts::unreadMarkerText(en, 7), QStringLiteral("Unread messages • 7"));
        QCOMPARE(MessageParts::unreadMarkerText(ru, 3), QStringLiteral("Непрочитанные сообщения • 3"));
    }

    void dayLabels_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");

        // Half past midnight tells calendar days from elapsed hours: one minute earlier is still
        // today, one hour earlier is 23:30 and already yesterday.
        const QDateTime now(QDate(2026, 3, 10), QTime(0, 30));
        QTest::newRow("en today") << "en" << now.addSecs(-60) << "Today";
        QTest::newRow("en yesterday") << "en" << QDateTime(QDate(2026, 3, 9), QTime(23, 59)) << "Yesterday";
        QTest::newRow("en yesterday morning") << "en" << QDateTime(QDate(2026, 3, 9), QTime(0, 1)) << "Yesterday";
        QTest::newRow("en older") << "en" << QDateTime(QDate(2026, 3, 8), QTime(12, 0)) << "March 8, 2026";
        QTest::newRow("en another year") << "en" << QDateTime(QDate(2025, 12, 31), QTime(12, 0)) << "December 31, 2025";
        QTest::newRow("ru today") << "ru" << now << "Сегодня";
        QTest::newRow("ru yesterday") << "ru" << now.addSecs(-3600) << "Вчера";
        // The escape is a narrow no-break space, which would look like an ordinary space in the
        // source.
        QTest::newRow("ru older") << "ru" << QDateTime(QDate(2026, 3, 8), QTime(12, 0)) << QStringLiteral("8 марта 2026\u202Fг.");
        QTest::newRow("future days are dates") << "en" << QDateTime(QDate(2026, 3, 11), QTime(9, 0)) << "March 11, 2026";
    }

    void dayLabels()
    {
        QFETCH(QString, language);
        QFETCH(QDateTime, date);
        QFETCH(QString, expected);
        // Must equal the time in dayLabels_data, because the rows there are worked out from it.
        const QDateTime now(QDate(2026, 3, 10), QTime(0, 30));
        if (language == QLatin1String("ru"))
            QCOMPARE(MessageParts::dayLabel(date, now, TranslationsRu()), expected);
        else
            QCOMPARE(MessageParts::dayLabel(date, now, Translations()), expected);
    }
};

QTEST_GUILESS_MAIN(TstMessageParts)
#include "tst_message_parts.moc"
