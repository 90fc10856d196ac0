/*
 * Blends the text colour group towards another one with lerpColor. At t = 0 it yields this group,
 * at t = 1 the other.
 */
#include "core/config/theme/text_colors.h"

#include "core/config/theme/color_math.h"

TextColors TextColors::lerp(const std::optional<TextColors>& other, double t) const
{
    if (!other)
        return *this;
    TextColors result;
    result.primaryText = lerpColor(primaryText, other->primaryText, t);
    result.secondaryText = lerpColor(secondaryText, other->secondaryText, t);
    result.tertiaryText = lerpColor(tertiaryText, other->tertiaryText, t);
    return result;
}
