/*
 * Fills the inherited light and dark colour fields with constants, which callers then read through
 * one shared instance.
 */
#include "core/config/palettes/orange_warm_palette.h"

#include "core/config/theme/color_math.h"

OrangeWarmPalette::OrangeWarmPalette()
{
    // Position decides the meaning here, so a value inserted or dropped shifts all that follow;
    // the leading byte is alpha.
    lightScheme = {0xFFFF8438, 0xFFFFFFFF, 0xFFFFDCC7, 0xFF2E1505, 0xFF03DAC6, 0xFF000000, 0xFFBA1A1A,
                   0xFFFFFFFF, 0xFFFFFBF8, 0xFF1E1B18, 0xFFF6EEE8, 0xFFE9DED5, 0xFFFFFFFF, 0xFF000000};
    darkScheme = {0xFFFF8438, 0xFF1B1B1D, 0xFF5A2F0F, 0xFFFFDCC7, 0xFF03DAC6, 0xFF000000, 0xFFFFB4AB,
                  0xFF690005, 0xFF333333, 0xFFFFFFFF, 0xFF1C1B1F, 0xFF323232, 0xFF121212, 0xFFFFFFFF};
    // The same colour fades over the three entries: 0xFF, 0x80 and 0x4D are 100%, about 50% and
    // about 30% opacity.
    lightTextColors = {0xFF1E1B18, 0x801E1B18, 0x4D1E1B18};
    darkTextColors = {0xFFFFFFFF, 0x80FFFFFF, 0x4DFFFFFF};
    lightCardColors = {0xFFFFFFFF, 0xFFF6EEE8, 0xFFFFFFFF};
    // White at about 2% and 10% lets the background show through, while the third value is opaque.
    darkCardColors = {0x05FFFFFF, 0x1AFFFFFF, 0xFF202022};
    lightMessageColors = {0xFFF6EEE8, 0xFFFFE8D9, 0x8026211D, 0xFFFF8438, 0xFFE4F3E8, 0x1F26C038};
    darkMessageColors = {0xFF333333, 0xFF47382B, 0x80FFFFFF, 0xFFFF8438, 0xFF1C2B20, 0x3326C038};
    lightIconColors = {0xFFF7A858};
    darkIconColors = {withOpacity(0xFFFFFFFF, 0.3)};
}

const OrangeWarmPalette& orangeWarmPalette()
{
    static const OrangeWarmPalette palette;
    return palette;
}
