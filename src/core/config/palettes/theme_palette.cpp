/*
 * Selects the dark or light half of a palette, with light for anything but dark. The scheme comes
 * back as a reference into the palette, so it must not outlive it.
 */
#include "core/config/palettes/theme_palette.h"

const ColorScheme& ThemePalette::schemeFor(Brightness brightness) const
{
    return brightness == Brightness::dark ? darkScheme : lightScheme;
}

ThemeExtensions ThemePalette::extensionsFor(Brightness brightness) const
{
    // The order is text, card, message, icon, unlike the field order in the palette class.
    if (brightness == Brightness::dark)
        return {darkTextColors, darkCardColors, darkMessageColors, darkIconColors};
    return {lightTextColors, lightCardColors, lightMessageColors, lightIconColors};
}
