/*
 * Blends the icon colour group towards another one with lerpColor, alpha included.
 */
#include "core/config/theme/icon_colors.h"

#include "core/config/theme/color_math.h"

IconColors IconColors::lerp(const std::optional<IconColors>& other, double t) const
{
    if (!other)
        return *this;
    IconColors result;
    result.inactiveIcon = lerpColor(inactiveIcon, other->inactiveIcon, t);
    return result;
}
