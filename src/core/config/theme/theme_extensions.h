#pragma once

#include "core/config/theme/card_colors.h"
#include "core/config/theme/icon_colors.h"
#include "core/config/theme/message_colors.h"
#include "core/config/theme/text_colors.h"

// The four colour groups of one brightness, in their fixed order.
struct ThemeExtensions {
    TextColors text;
    CardColors card;
    MessageColors message;
    IconColors icon;

    bool operator==(const ThemeExtensions&) const = default;
};
