/*
 * Follows the emoji picker's data from Unicode-style test lines to a grouped catalog, then through
 * a font filter, and checks the settings that theme and language give the picker. Parsing is
 * checked exactly on a short fixture, while the bundled data is checked by bounds and order. The
 * filter takes any predicate on the emoji string, which is how EmojiFontSupport is joined to the
 * catalog without either knowing the other.
 */
#include "core/config/emoji/emoji_catalog.h"
#include "core/config/emoji/emoji_font_support.h"
#include "core/config/emoji/emoji_picker_config.h"
#include "core/config/palettes/blue_cold_palette.h"
#include "core/config/theme/theme_builder.h"
#include "i18n/translations_ru.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// A group line sets the category for the lines after it. Eight emoji lines give five entries: the
// unqualified 263A is dropped, the toned 1F44B 1F3FB is folded into 1F44B, and the bare tone under
// Component is left out.
const char* const fixture = R"(# group: Smileys & Emotion
# subgroup: face-smiling
1F600 ; fully-qualified # 😀 E1.0 grinning face
263A FE0F ; fully-qualified # ☺️ E0.6 smiling face
263A ; unqualified # ☺ E0.6 smiling face
# group: People & Body
1F44B ; fully-qualified # 👋 E0.6 waving hand
1F44B 1F3FB ; fully-qualified # 👋🏻 E1.0 waving hand: light skin tone
# group: Component
1F3FB ; component # 🏻 E1.0 light skin tone
# group: Food & Drink
1F34E ; fully-qualified # 🍎 E0.6 red apple
# group: Flags
1F3F4 E0067 E0062 E0065 E006E E0067 E007F ; fully-qualified # 🏴󠁧󠁢󠁥󠁮󠁧󠁿 E5.0 flag: England
)";

} // namespace

class TstEmojiPicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesGroupsNamesAndSkinTones()
    {
        const EmojiCatalog catalog = EmojiCatalog::parse(fixture);
        // The People & Body group shares the smileys category with Smileys & Emotion. The boolean
        // tells whether an entry has skin tones, and the list after it holds them.
        const QList<EmojiEntry> expected = {
            {QStringLiteral("😀"), QStringLiteral("grinning face"), EmojiCategory::smileys, false},
            {QStringLiteral("☺️"), QStringLiteral("smiling face"), EmojiCategory::smileys, false},
            {QStringLiteral("👋"), QStringLiteral("waving hand"), EmojiCategory::smileys, true, {QStringLiteral("👋🏻")}},
            {QStringLiteral("🍎"), QStringLiteral("red apple"), EmojiCategory::foods, false},
            {QString::fromUtf8("🏴󠁧󠁢󠁥󠁮󠁧󠁿"), QStringLiteral("flag: England"), EmojiCategory::flags, false},
        };
        QCOMPARE(catalog.all(), expected);
        QCOMPARE(catalog.inCategory(EmojiCategory::foods).size(), 1);
        // The first line has the separators but no code points, the second only sets a group, and
        // the third has no separators, so none of them makes an entry.
        QVERIFY(EmojiCatalog::parse("garbage ; ; #\n# group: Flags\nnot a line\n").all().isEmpty());
    }

    void bundledDataIsCompiledIn()
    {
        QElapsedTimer timer;
        timer.start();
        const EmojiCatalog& catalog = EmojiCatalog::bundled();
        // The time is only logged, so a slow machine cannot fail the test.
        qInfo() << "parsed" << catalog.all().size() << "emoji in" << timer.elapsed() << "ms";
        QVERIFY(catalog.all().size() > 1500);
        QCOMPARE(catalog.all().constFirst().name, QStringLiteral("grinning face"));
        // Every category of the bar but the recents has emoji, in bar order.
        EmojiCategory previous = EmojiCategory::recent;
        for (const EmojiEntry& entry : catalog.all()) {
            // This compares enumerator values, so the order in which EmojiCategory declares them
            // has to match the order of the bar. Equal neighbours are fine; a step back fails.
            QVERIFY(entry.category >= previous);
            previous = entry.category;
        }
        for (EmojiCategory category : {EmojiCategory::smileys, EmojiCategory::animals, EmojiCategory::foods,
                                       EmojiCategory::activities, EmojiCategory::travel, EmojiCategory::objects,
                                       EmojiCategory::symbols, EmojiCategory::flags})
            QVERIFY2(!catalog.inCategory(category).isEmpty(), qPrintable(emojiCategoryName(category)));
    }

    void onlyDisplayableEmojiAreOffered()
    {
        const EmojiCatalog catalog = EmojiCatalog::parse(fixture);
        // The filter returns a new catalog and leaves the source as it was; only the red apple
        // passes here.
        const EmojiCatalog some = catalog.filtered([](const QString& emoji) { return emoji == QStringLiteral("🍎"); });
        QCOMPARE(some.all().size(), 1);

        // DejaVu Sans draws U+263A but no pictographic emoji; joiners and
        // variation selectors need no glyph.
        const EmojiFontSupport dejaVu({QStringLiteral("DejaVu Sans")});
        QVERIFY(dejaVu.canDisplay(QStringLiteral("☺️")));
        QVERIFY(!dejaVu.canDisplay(QStringLiteral("\U0001F9CC"))); // troll, outside DejaVu
        // Without a family list the support object works from the fonts of this machine, which
        // must offer at least one family.
        const EmojiFontSupport installed;
        QVERIFY(!installed.families().isEmpty());
        const EmojiCatalog offered = EmojiCatalog::bundled().filtered(
            [&](const QString& emoji) { return installed.canDisplay(emoji); });
        // How many emoji pass depends on the installed fonts, so only the upper bound holds
        // everywhere.
        QVERIFY(offered.all().size() <= EmojiCatalog::bundled().all().size());
    }

    void configFollowsThemeAndLanguage()
    {
        const AppTheme light = buildThemeFromPalette(Brightness::light, blueColdPalette());
        const EmojiPickerConfig config = emojiPickerConfig(light, TranslationsRu(), 300);
        QCOMPARE(config.height, 300.0);
        QCOMPARE(config.noRecentsText, QStringLiteral("Нет недавних эмоджи"));
        QCOMPARE(config.searchHint, QStringLiteral("Search"));
        QCOMPARE(config.gridBackground, 0xFFE3EFFAu);
        QCOMPARE(config.categoryIcon, 0xFF151825u);
        QCOMPARE(config.categoryIndicator, 0xFF5051F5u);
        // The divider has the RGB of categoryIcon at an opacity of 0.12: 0.12 * 255 = 30.6,
        // rounded to 31 = 0x1F.
        QCOMPARE(config.categoryDivider, 0x1F151825u);
        QCOMPARE(config.columns, 10);
        QCOMPARE(config.recentsLimit, 28);
        // The eight categories checked in the bundled data plus the recents, which come first.
        QCOMPARE(config.categories.size(), 9);
        QCOMPARE(config.categories.constFirst().category, EmojiCategory::recent);
        QCOMPARE(config.categories.constLast().category, EmojiCategory::flags);

        const AppTheme dark = buildThemeFromPalette(Brightness::dark, blueColdPalette());
        // The base Translations class supplies the English texts, and a height of 0 is passed on
        // as it is, with the other values still filled in.
        const EmojiPickerConfig hidden = emojiPickerConfig(dark, Translations(), 0);
        QCOMPARE(hidden.height, 0.0);
        QCOMPARE(hidden.noRecentsText, QStringLiteral("No recent emoji"));
        QCOMPARE(hidden.gridBackground, 0xFF25272Cu);
    }
};

// Font queries need a QGuiApplication, which the guiless main would not create.
QTEST_MAIN(TstEmojiPicker)
#include "tst_emoji_picker.moc"
