/*
 * Covers skin tones from the parsed catalog to the picker model, the icons of the category tabs,
 * and whether a font draws a sequence as one picture. The catalog folds toned variants into their
 * base emoji, and the model offers the base followed by its tones for a given row. The model tests
 * pass their rows in directly, so they depend neither on parsing nor on installed fonts. The glyph
 * test needs one particular font and is skipped without it.
 */
#include "core/config/emoji/emoji_catalog.h"
#include "core/config/emoji/emoji_font_support.h"
#include "core/config/emoji/emoji_picker_config.h"
#include "core/config/theme/app_theme.h"
#include "core/widgets/emoji/emoji_picker_model.h"
#include "i18n/translations.h"

#include <QFontDatabase>
#include <QtTest>

namespace {

// Five tones of one person, two people of different tones, and of the same.
const char* const tones = R"(# group: People & Body
1F44D ; fully-qualified # 👍 E0.6 thumbs up
1F44D 1F3FB ; fully-qualified # 👍🏻 E1.0 thumbs up: light skin tone
1F44D 1F3FC ; fully-qualified # 👍🏼 E1.0 thumbs up: medium-light skin tone
1F44D 1F3FD ; fully-qualified # 👍🏽 E1.0 thumbs up: medium skin tone
1F44D 1F3FE ; fully-qualified # 👍🏾 E1.0 thumbs up: medium-dark skin tone
1F44D 1F3FF ; fully-qualified # 👍🏿 E1.0 thumbs up: dark skin tone
1F91D ; fully-qualified # 🤝 E3.0 handshake
1FAF1 1F3FB 200D 1FAF2 1F3FC ; fully-qualified # 🫱🏻‍🫲🏼 E14.0 handshake: light skin tone, medium-light skin tone
1FAF1 1F3FB 200D 1FAF2 1F3FB ; fully-qualified # 🫱🏻‍🫲🏻 E14.0 handshake: light skin tone
1F600 ; fully-qualified # 😀 E1.0 grinning face
)";

// One constant serves both the installed check and the font list, so the test cannot look for one
// font and measure another.
const QString noto = QStringLiteral("Noto Color Emoji");

} // namespace

// The emoji panel's skin tones, category icons and sequences shown as one
// picture or not at all.
class TstEmojiSkinTonesAndGlyphs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void skinTonesOfOneToneEach()
    {
        const EmojiCatalog catalog = EmojiCatalog::parse(tones);
        // Ten emoji lines leave three entries. The toned handshake belongs to 1F91D although its
        // own sequence, 1FAF1 1F3FB 200D 1FAF2 1F3FB, does not contain that code point, so
        // comparing the first code point would not find its base.
        QCOMPARE(catalog.all().size(), 3);
        // The tones keep the order of the lines, here from light to dark.
        QCOMPARE(catalog.all().at(0).skinTones,
                 (QStringList{QStringLiteral("👍🏻"), QStringLiteral("👍🏼"), QStringLiteral("👍🏽"), QStringLiteral("👍🏾"),
                              QStringLiteral("👍🏿")}));
        // Two hands of different tones are left out.
        QCOMPARE(catalog.all().at(1).skinTones, QStringList{QString::fromUtf8("🫱🏻‍🫲🏻")});
        QVERIFY(catalog.all().at(2).skinTones.isEmpty());
        // The flag has to agree with the list: no tones, no flag.
        QVERIFY(!catalog.all().at(2).hasSkinTones);
    }

    void modelOffersTheTones()
    {
        EmojiPickerModel model({{QStringLiteral("👍"), QStringLiteral("+1"), QStringLiteral("thumbs up"),
                                 EmojiCategory::smileys, {QStringLiteral("👍🏻"), QStringLiteral("👍🏿")}},
                                {QStringLiteral("😀"), QStringLiteral("grinning"), QStringLiteral("grinning face"),
                                 EmojiCategory::smileys, {}}},
                               nullptr);
        // The category goes in as an int, and rowCount() then covers that category. Both rows are
        // smileys, hence 2.
        model.setCategory(int(EmojiCategory::smileys));
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.data(model.index(0), EmojiPickerModel::HasSkinTonesRole).toBool());
        QVERIFY(!model.data(model.index(1), EmojiPickerModel::HasSkinTonesRole).toBool());
        // The untoned emoji comes first, so two tones give three choices.
        QCOMPARE(model.skinTonesAt(0),
                 (QStringList{QStringLiteral("👍"), QStringLiteral("👍🏻"), QStringLiteral("👍🏿")}));
        // An emoji without tones still offers itself, so an existing row does not give an empty
        // list.
        QCOMPARE(model.skinTonesAt(1), QStringList{QStringLiteral("😀")});
        // Row 5 is past the two rows; the answer is an empty list, not an access out of range.
        QVERIFY(model.skinTonesAt(5).isEmpty());
    }

    // Every tab names an icon of ours (the view tints it).
    void categoryIconsAreNamed()
    {
        // The tabs do not depend on the emoji: a model without rows still has all nine.
        EmojiPickerModel model({}, nullptr);
        const EmojiPickerConfig config = emojiPickerConfig(AppTheme(), Translations(), 0);
        QCOMPARE(model.categories().size(), 9);
        for (const EmojiPickerConfig::CategoryTab& tab : config.categories)
            QCOMPARE(model.categoryIcon(int(tab.category)), tab.icon);
        // No category has the value 99, and an unknown one gives an empty icon name.
        QVERIFY(model.categoryIcon(99).isEmpty());
    }

    // A sequence is offered only when a font draws it as one picture.
    void sequencesAsOnePicture_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<bool>("shown");
        QTest::newRow("single") << QStringLiteral("😀") << true;
        QTest::newRow("tone") << QStringLiteral("👍🏽") << true;
        // The joiner 200D binds 1F469 and 1F4BB into one glyph only because the font has a picture
        // for that pair. The row with the same joiner between two unrelated emoji shows the other
        // case.
        QTest::newRow("joined, known") << QString::fromUtf8("👩‍💻") << true;
        QTest::newRow("flag") << QStringLiteral("🇫🇷") << true;
        QTest::newRow("joined, unknown: two pictures") << QString::fromUtf8("👍\u200D🎉") << false;
        // A font without a toned form draws the tone as a separate swatch, which makes two
        // pictures.
        QTest::newRow("tone on what takes none") << QString::fromUtf8("🎉🏽") << false;
    }
    void sequencesAsOnePicture()
    {
        QFETCH(QString, emoji);
        QFETCH(bool, shown);
        // The expected values hold for the glyphs of this font, so a machine without it skips the
        // row instead of failing it.
        if (!QFontDatabase::families().contains(noto))
            QSKIP("needs the Noto Color Emoji font");
        const EmojiFontSupport fonts({noto});
        QCOMPARE(fonts.canDisplay(emoji), shown);
    }
};

QTEST_MAIN(TstEmojiSkinTonesAndGlyphs)
#include "tst_emoji_skin_tones_and_glyphs.moc"
