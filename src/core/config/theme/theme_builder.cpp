/*
 * Turns a palette into a complete AppTheme and flattens a theme into a table of named colours. The
 * palette supplies the scheme and the colour groups for one brightness; component colours are
 * derived from the scheme, several as one of its colours at a lower opacity. The resulting theme
 * holds its own values and does not refer back to the palette. Fields not assigned here, such as
 * radii, paddings, the badge and the modal dim, keep the defaults in AppTheme.
 */
#include "core/config/theme/theme_builder.h"

#include "core/config/palettes/theme_palette.h"
#include "core/config/palettes/theme_palette_entity.h"
#include "core/config/theme/color_math.h"

QString themeFontFamily()
{
    return QStringLiteral("Montserrat");
}

AppTheme buildThemeFromPalette(Brightness brightness, const ThemePalette& palette)
{
    const bool dark = brightness == Brightness::dark;
    const ColorScheme& scheme = palette.schemeFor(brightness);
    AppTheme theme;
    theme.brightness = brightness;
    theme.scheme = scheme;
    theme.fontFamily = themeFontFamily();
    theme.letterSpacing = 0;
    theme.scaffoldBackground = scheme.background;

    // The same opacity shows differently on dark and light grounds, so the two differ: 0.1 gives
    // alpha 26 (0x1A), 0.04 gives 10 (0x0A). withOpacity replaces the alpha of onSurface rather
    // than multiplying it.
    theme.input.fill = withOpacity(scheme.onSurface, dark ? 0.1 : 0.04);
    theme.input.focusedBorder = withOpacity(scheme.primary, 0.45);
    theme.input.hint = withOpacity(scheme.onSurface, 0.6);
    theme.input.label = withOpacity(scheme.onSurface, 0.8);

    theme.elevatedButton.background = scheme.primary;
    theme.elevatedButton.foreground = scheme.onPrimary;

    theme.outlinedButton.foreground = scheme.primary;
    theme.outlinedButton.background = withOpacity(scheme.primary, 0.1);
    theme.outlinedButton.outline = withOpacity(scheme.primary, 0.3);

    // A role left at 0 counts as not set by the palette, and the track then falls back to the
    // surface colour.
    const QRgb lightTrack = scheme.surfaceContainerHighest ? scheme.surfaceContainerHighest : scheme.surface;
    // Dark themes use this fixed grey whatever the palette says.
    theme.progressTrack = dark ? 0xFF333333 : lightTrack;
    theme.divider = withOpacity(scheme.onSurface, 0.1);
    theme.appBarSurfaceTint = 0x00000000;
    theme.extensions = palette.extensionsFor(brightness);
    return theme;
}

AppTheme buildThemeForPalette(Brightness brightness, const std::optional<QString>& paletteId,
                              const QList<ThemePaletteEntity>& palettes)
{
    // The resolver's result is a temporary that lives until this statement ends, long enough for
    // the theme to be built by value. The palette pointer is dereferenced unchecked, so the
    // resolver has to return one for an absent or unknown id too.
    return buildThemeFromPalette(brightness, *resolveThemePaletteById(paletteId, palettes).palette);
}

// The keys are strings, so the compiler does not notice a renamed or forgotten one: a new theme
// colour needs its own entry here. Metrics, the font, appBarSurfaceTint and modalDim are not in
// the map.
QHash<QString, QRgb> themeColors(const AppTheme& theme)
{
    const ColorScheme& s = theme.scheme;
    const ThemeExtensions& e = theme.extensions;
    return {
        {QStringLiteral("primary"), s.primary},
        {QStringLiteral("onPrimary"), s.onPrimary},
        {QStringLiteral("primaryContainer"), s.primaryContainer},
        {QStringLiteral("onPrimaryContainer"), s.onPrimaryContainer},
        {QStringLiteral("secondary"), s.secondary},
        {QStringLiteral("onSecondary"), s.onSecondary},
        {QStringLiteral("error"), s.error},
        {QStringLiteral("onError"), s.onError},
        {QStringLiteral("surface"), s.surface},
        {QStringLiteral("onSurface"), s.onSurface},
        {QStringLiteral("surfaceContainer"), s.surfaceContainer},
        {QStringLiteral("surfaceContainerHighest"), s.surfaceContainerHighest},
        {QStringLiteral("background"), s.background},
        {QStringLiteral("onBackground"), s.onBackground},
        {QStringLiteral("scaffoldBackground"), theme.scaffoldBackground},
        {QStringLiteral("inputFill"), theme.input.fill},
        {QStringLiteral("inputFocusedBorder"), theme.input.focusedBorder},
        {QStringLiteral("inputHint"), theme.input.hint},
        {QStringLiteral("inputLabel"), theme.input.label},
        {QStringLiteral("elevatedButtonBackground"), theme.elevatedButton.background},
        {QStringLiteral("elevatedButtonForeground"), theme.elevatedButton.foreground},
        {QStringLiteral("outlinedButtonForeground"), theme.outlinedButton.foreground},
        {QStringLiteral("outlinedButtonBackground"), theme.outlinedButton.background},
        {QStringLiteral("outlinedButtonOutline"), theme.outlinedButton.outline},
        {QStringLiteral("progressTrack"), theme.progressTrack},
        {QStringLiteral("divider"), theme.divider},
        {QStringLiteral("badgeBackground"), theme.badge.background},
        {QStringLiteral("badgeText"), theme.badge.text},
        {QStringLiteral("primaryText"), e.text.primaryText},
        {QStringLiteral("secondaryText"), e.text.secondaryText},
        {QStringLiteral("tertiaryText"), e.text.tertiaryText},
        {QStringLiteral("cardBackground"), e.card.cardBackground},
        {QStringLiteral("selectedCardBackground"), e.card.selectedCardBackground},
        {QStringLiteral("elevatedCardBackground"), e.card.elevatedCardBackground},
        {QStringLiteral("incomingBubble"), e.message.incomingBubble},
        {QStringLiteral("outgoingBubble"), e.message.outgoingBubble},
        {QStringLiteral("timestamp"), e.message.timestamp},
        {QStringLiteral("senderName"), e.message.senderName},
        {QStringLiteral("callBubble"), e.message.callBubble},
        {QStringLiteral("selectionHighlight"), e.message.selectionHighlight},
        {QStringLiteral("inactiveIcon"), e.icon.inactiveIcon},
    };
}
