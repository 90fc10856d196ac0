/*
 * Turns a category into a fixed lowercase word with a switch that has no default label, so a
 * compiler that warns about unhandled enumerators can point here when a category is added.
 */
#include "core/config/emoji/emoji_category.h"

QString emojiCategoryName(EmojiCategory category)
{
    switch (category) {
    case EmojiCategory::recent: return QStringLiteral("recent");
    case EmojiCategory::smileys: return QStringLiteral("smileys");
    case EmojiCategory::animals: return QStringLiteral("animals");
    case EmojiCategory::foods: return QStringLiteral("foods");
    case EmojiCategory::activities: return QStringLiteral("activities");
    case EmojiCategory::travel: return QStringLiteral("travel");
    case EmojiCategory::objects: return QStringLiteral("objects");
    case EmojiCategory::symbols: return QStringLiteral("symbols");
    // flags leaves the switch and shares the final return, which also covers a value outside the
    // enum.
    case EmojiCategory::flags: break;
    }
    return QStringLiteral("flags");
}
