/*
 * Fills the inherited colour fields once in the constructor and shares the result as a
 * function-local static.
 */
#include "core/config/palettes/blue_cold_palette.h"

#include "core/config/theme/color_math.h"

BlueColdPalette::BlueColdPalette()
{
    // Values are matched by position, so their order must follow the members of ColorScheme; each
    // is 0xAARRGGBB, alpha first.
    lightScheme = {0xFF5051F5, 0xFFFFFFFF, 0xFFDEE0FF, 0xFF121458, 0xFF03DAC6, 0xFF000000, 0xFFBA1A1A,
                   0xFFFFFFFF, 0xFFE3EFFA, 0xFF151825, 0xFFF0F2FF, 0xFFE2E6F6, 0xFFFFFFFF, 0xFF000000};
    darkScheme = {0xFF5051F5, 0xFFFFFFFF, 0xFF2B2D9A, 0xFFDDE1FF, 0xFF03DAC6, 0xFF000000, 0xFFFFB4AB,
                  0xFF690005, 0xFF25272C, 0xFFF1F3FF, 0xFF1A1E31, 0xFF33384D, 0xFF121212, 0xFFFFFFFF};
    // One base colour at three strengths: alpha 0xFF is opaque, 0x80 about 50% and 0x4D about 30%.
    lightTextColors = {0xFF151825, 0x80151825, 0x4D151825};
    darkTextColors = {0xFFF1F3FF, 0x80F1F3FF, 0x4DF1F3FF};
    lightCardColors = {0xFFEAF5FF, withOpacity(0xFF51ABFF, 0.1), 0xFFFFFFFF};
    // The first two are translucent white, about 3% and 8%, so they tint whatever lies beneath.
    darkCardColors = {0x08FFFFFF, 0x14FFFFFF, 0xFF1F2235};
    lightMessageColors = {0xFFDFEFFF, 0xFFE1E6FF, 0xFF748CFF, 0xFF51ABFF, 0xFFE4ECFF, 0x335051F5};
    darkMessageColors = {0xFF222328, 0xFF252942, 0xFFFFFFFF, 0xFF4C6EC2, 0xFF1D2642, 0x335051F5};
    lightIconColors = {0xFF58A7F7};
    darkIconColors = {withOpacity(0xFFFFFFFF, 0.3)};
}

const BlueColdPalette& blueColdPalette()
{
    static const BlueColdPalette palette;
    return palette;
}
