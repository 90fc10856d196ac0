/*
 * Tests the way from a stored palette id to the finished theme: normalizing the id, resolving it
 * to a palette, and building the light or dark theme from that palette. Sample colours are
 * compared with fixed values after the build, so both the palette tables and the builder's mapping
 * are covered. The last tests pin the colour arithmetic, opacity to alpha and blending between
 * colours, because its rounding decides the exact values.
 */
#include "core/config/palettes/blue_cold_palette.h"
#include "core/config/palettes/orange_warm_palette.h"
#include "core/config/palettes/theme_palette_entity.h"
#include "core/config/theme/color_math.h"
#include "core/config/theme/theme_builder.h"

#include <QtTest>

// Lets addColumn and QFETCH carry an optional string, so that rows can tell an absent id from an
// empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Any id but blue_cold gives the orange palette. The casts bring both branches to the common base
// as references, so the result is the palette object itself; resolveThemePaletteById relies on
// this when it compares addresses.
const ThemePalette& paletteNamed(const QString& id)
{
    return id == QLatin1String("blue_cold") ? static_cast<const ThemePalette&>(blueColdPalette())
                                            : static_cast<const ThemePalette&>(orangeWarmPalette());
}

} // namespace

class TstThemePalettes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalizePaletteId_data()
    {
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << std::optional<QString>() << "orange_warm";
        // A present but empty id, unlike the row above, where there is no id; both lead to the
        // default.
        QTest::newRow("empty") << std::optional<QString>(QString()) << "orange_warm";
        QTest::newRow("legacy dark") << std::optional<QString>("dark_orange_warm") << "orange_warm";
        QTest::newRow("blue") << std::optional<QString>("blue_cold") << "blue_cold";
        // Normalizing does not judge unknown ids: "neon" passes through, and the fallback comes
        // later, on resolving.
        QTest::newRow("unknown") << std::optional<QString>("neon") << "neon";
    }

    void normalizePaletteId()
    {
        QFETCH(std::optional<QString>, id);
        QFETCH(QString, expected);
        // The leading :: is needed because the test slot has the same name and would hide the free
        // function.
        QCOMPARE(::normalizePaletteId(id), expected);
    }

    void resolveThemePaletteById_data()
    {
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blue") << std::optional<QString>("blue_cold") << false << "blue_cold";
        QTest::newRow("legacy") << std::optional<QString>("dark_orange_warm") << false << "orange_warm";
        // An unknown id takes the first palette of the list; only an empty list, as in the next
        // row, leads to the built-in default. Both are orange_warm here.
        QTest::newRow("unknown gives first") << std::optional<QString>("neon") << false << "orange_warm";
        QTest::newRow("empty list gives default") << std::optional<QString>("blue_cold") << true << "orange_warm";
    }

    void resolveThemePaletteById()
    {
        QFETCH(std::optional<QString>, id);
        QFETCH(bool, emptyList);
        QFETCH(QString, expected);
        const ThemePaletteEntity entity = ::resolveThemePaletteById(id, emptyList ? QList<ThemePaletteEntity>() : supportedThemePalettes());
        QCOMPARE(entity.id, expected);
        // Comparing addresses shows that the entity points to the one shared palette and not to a
        // copy.
        QCOMPARE(entity.palette, &paletteNamed(expected));
    }

    void supportedPalettesInOrder()
    {
        const auto& palettes = supportedThemePalettes();
        QCOMPARE(palettes.size(), 2);
        QCOMPARE(palettes[0].label, QStringLiteral("Orange Warm"));
        QCOMPARE(palettes[1].label, QStringLiteral("Blue Cold"));
        QCOMPARE(defaultThemePaletteEntity(), palettes[0]);
    }

    // Hand-copied from the palette tables: a few values per palette and mode.
    void paletteSample_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("color");
        QTest::addColumn<uint>("expected");
        QTest::newRow("orange light onPrimaryContainer") << "orange_warm" << false << "onPrimaryContainer" << 0xFF2E1505u;
        QTest::newRow("orange light surface") << "orange_warm" << false << "surface" << 0xFFFFFBF8u;
        QTest::newRow("orange light outgoing") << "orange_warm" << false << "outgoingBubble" << 0xFFFFE8D9u;
        // Values are written as AARRGGBB: the leading 80 makes this colour about half opaque (128
        // of 255).
        QTest::newRow("orange light timestamp") << "orange_warm" << false << "timestamp" << 0x8026211Du;
        QTest::newRow("orange light inactive icon") << "orange_warm" << false << "inactiveIcon" << 0xFFF7A858u;
        QTest::newRow("orange dark onPrimary") << "orange_warm" << true << "onPrimary" << 0xFF1B1B1Du;
        QTest::newRow("orange dark card") << "orange_warm" << true << "cardBackground" << 0x05FFFFFFu;
        QTest::newRow("orange dark selection") << "orange_warm" << true << "selectionHighlight" << 0x3326C038u;
        QTest::newRow("orange dark inactive icon") << "orange_warm" << true << "inactiveIcon" << 0x4DFFFFFFu;
        QTest::newRow("blue light primary") << "blue_cold" << false << "primary" << 0xFF5051F5u;
        QTest::newRow("blue light surface") << "blue_cold" << false << "surface" << 0xFFE3EFFAu;
        // In the blue palette surface and scaffold differ in both modes, so a builder that mixed
        // them up would fail on these rows.
        QTest::newRow("blue light scaffold") << "blue_cold" << false << "scaffoldBackground" << 0xFFFFFFFFu;
        QTest::newRow("blue light selected card") << "blue_cold" << false << "selectedCardBackground" << 0x1A51ABFFu;
        QTest::newRow("blue light sender") << "blue_cold" << false << "senderName" << 0xFF51ABFFu;
        QTest::newRow("blue dark surface") << "blue_cold" << true << "surface" << 0xFF25272Cu;
        QTest::newRow("blue dark scaffold") << "blue_cold" << true << "scaffoldBackground" << 0xFF121212u;
        QTest::newRow("blue dark onPrimaryContainer") << "blue_cold" << true << "onPrimaryContainer" << 0xFFDDE1FFu;
        QTest::newRow("blue dark call bubble") << "blue_cold" << true << "callBubble" << 0xFF1D2642u;
        QTest::newRow("blue dark tertiary text") << "blue_cold" << true << "tertiaryText" << 0x4DF1F3FFu;
        QTest::newRow("blue dark inactive icon") << "blue_cold" << true << "inactiveIcon" << 0x4DFFFFFFu;
    }

    void paletteSample()
    {
        QFETCH(QString, palette);
        QFETCH(bool, dark);
        QFETCH(QString, color);
        QFETCH(uint, expected);
        const AppTheme theme = buildThemeFromPalette(dark ? Brightness::dark : Brightness::light, paletteNamed(palette));
        // Checked first because value() returns 0 for a missing name, which would look like a
        // wrong colour instead of a missing one.
        QVERIFY(themeColors(theme).contains(color));
        // Compared as hexadecimal text so that a failure prints in the notation of the table.
        // Leading zeros drop out on both sides: 0x05FFFFFF becomes "5ffffff".
        QCOMPARE(QString::number(themeColors(theme).value(color), 16), QString::number(expected, 16));
    }

    void builderRules()
    {
        const AppTheme light = buildThemeFromPalette(Brightness::light, blueColdPalette());
        const AppTheme dark = buildThemeFromPalette(Brightness::dark, blueColdPalette());
        // The fill is the text colour at low opacity, 0.04 in light and 0.1 in dark, which gives
        // the alphas 0x0A and 0x1A.
        QCOMPARE(light.input.fill, withOpacity(0xFF151825, 0.04));
        QCOMPARE(dark.input.fill, withOpacity(0xFFF1F3FF, 0.1));
        QCOMPARE(dark.progressTrack, 0xFF333333u);
        QCOMPARE(light.progressTrack, 0xFFE2E6F6u);
        // The blue primary 5051F5 at an opacity of 0.3: 0.3 * 255 = 76.5, rounded up to 77 = 0x4D.
        QCOMPARE(light.outlinedButton.outline, 0x4D5051F5u);
        QCOMPARE(light.fontFamily, QStringLiteral("Montserrat"));
        QCOMPARE(light.badge.background, 0xFFFF0000u);
        QCOMPARE(dark.extensions, blueColdPalette().extensionsFor(Brightness::dark));
        // The dark icon colour is one value shared by both palettes.
        QCOMPARE(orangeWarmPalette().darkIconColors, blueColdPalette().darkIconColors);
        // The unknown id resolves to the first supported palette, so the primary is the orange
        // one.
        QCOMPARE(buildThemeForPalette(Brightness::light, QStringLiteral("neon"), supportedThemePalettes()).scheme.primary,
                 0xFFFF8438u);
    }

    // Alpha is opacity * 255 rounded to the nearest whole number, halves upwards: 0.1 gives 25.5
    // and so 26 = 0x1A, 0.45 gives 114.75 and so 115 = 0x73. Cutting off the fraction would give
    // 0x19 and 0x72.
    void opacityToAlpha_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<int>("alpha");
        QTest::newRow("0.04") << 0.04 << 0x0A;
        QTest::newRow("0.1") << 0.1 << 0x1A;
        QTest::newRow("0.12") << 0.12 << 0x1F;
        QTest::newRow("0.3") << 0.3 << 0x4D;
        QTest::newRow("0.45") << 0.45 << 0x73;
        QTest::newRow("0.5") << 0.5 << 0x80;
        QTest::newRow("0.6") << 0.6 << 0x99;
        QTest::newRow("0.8") << 0.8 << 0xCC;
        QTest::newRow("1") << 1.0 << 0xFF;
    }

    void opacityToAlpha()
    {
        QFETCH(double, opacity);
        QFETCH(int, alpha);
        QCOMPARE(qAlpha(withOpacity(0xFF123456, opacity)), alpha);
        // Masking off the top byte shows that only alpha changes and the RGB part stays as it was.
        QCOMPARE(withOpacity(0xFF123456, opacity) & 0xFFFFFFu, 0x123456u);
    }

    void lerp_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<uint>("expected");
        QTest::newRow("0") << 0.0 << 0xFF000000u;
        // Halfway from 0 to 255 is 127.5, rounded up to 128 = 0x80. Alpha is FF at both ends and
        // stays FF.
        QTest::newRow("0.5") << 0.5 << 0xFF808080u;
        QTest::newRow("1") << 1.0 << 0xFFFFFFFFu;
        // Without the clamp, 1.5 would push a channel to 382, beyond its eight bits.
        QTest::newRow("beyond 1 clamps") << 1.5 << 0xFFFFFFFFu;
    }

    void lerp()
    {
        QFETCH(double, t);
        QFETCH(uint, expected);
        const TextColors black{0xFF000000, 0xFF000000, 0xFF000000};
        const TextColors white{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        const TextColors mixed = black.lerp(white, t);
        QCOMPARE(mixed.primaryText, QRgb(expected));
        QCOMPARE(mixed.tertiaryText, QRgb(expected));
        // With nothing to blend towards, the colours stay as they are for each tested t.
        QCOMPARE(black.lerp(std::nullopt, t), black);
        const MessageColors a = orangeWarmPalette().lightMessageColors;
        // The ends have to be exact: 0 gives the first set back and 1 the second, with no rounding
        // error left when a blend is complete.
        QCOMPARE(a.lerp(blueColdPalette().lightMessageColors, 0.0), a);
        QCOMPARE(a.lerp(blueColdPalette().lightMessageColors, 1.0), blueColdPalette().lightMessageColors);
    }

    void alphaIsBlendedToo()
    {
        // Alpha goes from 00 to FF, so halfway it is 127.5, rounded to 0x80, while red is FF at
        // both ends and stays FF.
        QCOMPARE(lerpColor(0x00FF0000, 0xFFFF0000, 0.5), 0x80FF0000u);
    }
};

QTEST_GUILESS_MAIN(TstThemePalettes)
#include "tst_theme_palettes.moc"
