/*
 * Checks the lookup between emoji and short names in both directions, first on a small inline list
 * and then on the table built into the program. Each fixture test parses its own table, so nothing
 * carries over from one test to the next. Going from emoji to name ignores variation selectors,
 * going from name to emoji also accepts secondary short names, and the optional alias list can add
 * names but not replace listed ones.
 */
#include "core/config/app_constants.h"
#include "core/config/emoji/emoji_name_table.h"

#include <QtTest>

namespace {

// Only the first three of the six elements are usable: ZZZ is not a hexadecimal code point, 1F600
// has no name and the last element is not an object. The parser has to step over such elements
// without dropping the good ones.
const char* const fixture = R"([
 {"unified": "2764-FE0F", "short_name": "heart", "short_names": ["heart"]},
 {"unified": "1F44D", "short_name": "+1", "short_names": ["+1", "thumbsup"]},
 {"unified": "1F1E6-1F1E8", "short_name": "flag-ac", "short_names": ["flag-ac"]},
 {"unified": "ZZZ", "short_name": "broken"},
 {"unified": "1F600"},
 "not an object"
])";

} // namespace

class TstEmojiNameTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looksUpWithoutMarks_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("name");
        QTest::newRow("as listed") << QString::fromUtf8("❤️") << "heart";
        QTest::newRow("without its selector") << QString::fromUtf8("❤") << "heart";
        // FE0E asks for the text form and FE0F for the picture form; both are ignored, so 2764
        // FE0E is looked up as 2764.
        QTest::newRow("with a text selector") << QString::fromUtf8("❤\uFE0E") << "heart";
        QTest::newRow("plain") << QString::fromUtf8("👍") << "+1";
        // The tone 1F3FB is not a mark to ignore. 1F44D 1F3FB must give an empty name rather than
        // fall back to "+1".
        QTest::newRow("skin tone is another emoji") << QString::fromUtf8("👍🏻") << "";
        QTest::newRow("flag") << QString::fromUtf8("🇦🇨") << "flag-ac";
        QTest::newRow("entry without a name") << QString::fromUtf8("😀") << "";
        QTest::newRow("not an emoji") << "a" << "";
    }

    void looksUpWithoutMarks()
    {
        QFETCH(QString, emoji);
        QFETCH(QString, name);
        const EmojiNameTable table = EmojiNameTable::parse(fixture);
        QCOMPARE(table.nameOf(emoji), name);
    }

    void namesLeadBackToTheirEmoji()
    {
        const EmojiNameTable table = EmojiNameTable::parse(fixture);
        QCOMPARE(table.size(), 3);
        QCOMPARE(table.emojiOf(QStringLiteral("thumbsup")), QString::fromUtf8("👍"));
        QVERIFY(table.hasName(QStringLiteral("+1")));
        QVERIFY(!table.hasName(QStringLiteral("broken")));
        QVERIFY(!table.hasName(QStringLiteral("coffee")));
        // Broken JSON and valid JSON with an object at the top both give an empty table, not an
        // error.
        QCOMPARE(EmojiNameTable::parse("{ not json").size(), 0);
        QCOMPARE(EmojiNameTable::parse(R"({"unified": "1F44D"})").size(), 0);
    }

    void aliasesNameListedEmoji()
    {
        // The second argument maps an alias to a code point. Of the four only thumbs_up takes
        // effect: 2615 is not in the fixture, heart is already a listed name, and QQ is not
        // hexadecimal.
        const EmojiNameTable table = EmojiNameTable::parse(
            fixture, R"({"thumbs_up": "1F44D", "coffee_cup": "2615", "heart": "1F44D", "bad": "QQ"})");
        QCOMPARE(table.emojiOf(QStringLiteral("thumbs_up")), QString::fromUtf8("👍"));
        // The picker still names the emoji by the list.
        QCOMPARE(table.nameOf(QString::fromUtf8("👍")), QStringLiteral("+1"));
        // Only for emoji the list has; a listed name keeps its own emoji.
        QVERIFY(!table.hasName(QStringLiteral("coffee_cup")));
        // The emoji comes back with its FE0F selector as listed, although a lookup by emoji
        // ignores it.
        QCOMPARE(table.emojiOf(QStringLiteral("heart")), QString::fromUtf8("❤️"));
        QVERIFY(!table.hasName(QStringLiteral("bad")));
    }

    // Every quick reaction sends a name the bundled table knows.
    void quickReactionsAreNamed()
    {
        const EmojiNameTable& table = EmojiNameTable::bundled();
        for (const UnicodeEmojiDisplay& emoji : AppConstants::popularEmojis()) {
            // The reactions carry their names between colons, ":heart:" for instance, while the
            // table holds the bare "heart".
            const QString name = QString(emoji.emojiName).remove(QLatin1Char(':'));
            QVERIFY2(table.hasName(name), qPrintable(name));
        }
    }

    void bundledNamesAreCompiledIn()
    {
        const EmojiNameTable& table = EmojiNameTable::bundled();
        // A lower bound lets the list grow, yet fails if the data is empty or cut short.
        QVERIFY(table.size() > 1800);
        QCOMPARE(table.nameOf(QString::fromUtf8("☕")), QStringLiteral("coffee"));
        QCOMPARE(table.nameOf(QString::fromUtf8("❤️")), QStringLiteral("heart"));
        QCOMPARE(table.nameOf(QString::fromUtf8("😂")), QStringLiteral("joy"));
        QVERIFY(table.hasName(QStringLiteral("clap")));
    }
};

QTEST_GUILESS_MAIN(TstEmojiNameTable)
#include "tst_emoji_name_table.moc"
