/*
 * Blends the card colour group towards another one with lerpColor. The result starts with zeroed
 * fields, so a field not blended here comes out fully transparent.
 */
#include "core/config/theme/card_colors.h"

#include "core/config/theme/color_math.h"

CardColors CardColors::lerp(const std::optional<CardColors>& other, double t) const
{
    if (!other)
        return *this;
    CardColors result;
    result.cardBackground = lerpColor(cardBackground, other->cardBackground, t);
    result.selectedCardBackground = lerpColor(selectedCardBackground, other->selectedCardBackground, t);
    result.elevatedCardBackground = lerpColor(elevatedCardBackground, other->elevatedCardBackground, t);
    return result;
}
