/*
 * Assembles the panel's settings from a theme, a text table and a height, and returns them as a
 * plain value. Fields not assigned here keep the defaults of the struct, and nothing is updated
 * later, so a change of theme, language or height needs another call.
 */
#include "core/config/emoji/emoji_picker_config.h"

#include "core/config/theme/app_theme.h"
#include "core/config/theme/color_math.h"
#include "i18n/translations.h"

EmojiPickerConfig emojiPickerConfig(const AppTheme& theme, const Translations& texts, qreal keyboardHeight)
{
    const ColorScheme& scheme = theme.scheme;
    EmojiPickerConfig config;
    // A negative height, say -5, becomes 0, the hidden state.
    config.height = qMax<qreal>(0, keyboardHeight);
    config.gridBackground = scheme.surface;
    config.noRecentsText = texts.section(QStringLiteral("emoji")).text(QStringLiteral("noRecents"));
    config.skinToneDialogBackground = scheme.surface;
    config.categoryBarBackground = scheme.surface;
    config.categoryIndicator = scheme.primary;
    config.selectedCategoryIcon = scheme.primary;
    config.categoryIcon = scheme.onSurface;
    config.categoryDivider = withOpacity(scheme.onSurface, 0.12);
    // Tabs are listed in the enum's order; a new category gets no tab until it is added here with
    // its icon name.
    config.categories = {
        {EmojiCategory::recent, QStringLiteral("clock")},
        {EmojiCategory::smileys, QStringLiteral("smiling_face")},
        {EmojiCategory::animals, QStringLiteral("paw")},
        {EmojiCategory::foods, QStringLiteral("fast_food")},
        {EmojiCategory::activities, QStringLiteral("running_person")},
        {EmojiCategory::travel, QStringLiteral("city_buildings")},
        {EmojiCategory::objects, QStringLiteral("light_bulb_outline")},
        {EmojiCategory::symbols, QStringLiteral("emoji_symbols")},
        {EmojiCategory::flags, QStringLiteral("flag")},
    };
    config.searchBarBackground = scheme.surface;
    config.searchBarButtonIcon = scheme.onSurface;
    return config;
}
