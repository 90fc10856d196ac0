#pragma once

#include "core/config/theme/brightness.h"
#include "core/config/theme/color_scheme.h"
#include "core/config/theme/theme_extensions.h"

// A colour palette: a light and a dark scheme and the four colour groups of
// each brightness. Each subclass is a set of constants built once.
class ThemePalette {
public:
    virtual ~ThemePalette() = default;

    ColorScheme lightScheme;
    ColorScheme darkScheme;
    TextColors lightTextColors, darkTextColors;
    MessageColors lightMessageColors, darkMessageColors;
    CardColors lightCardColors, darkCardColors;
    IconColors lightIconColors, darkIconColors;

    const ColorScheme& schemeFor(Brightness brightness) const;
    // TextColors, CardColors, MessageColors, IconColors of that brightness.
    ThemeExtensions extensionsFor(Brightness brightness) const;

protected:
    ThemePalette() = default;
};
