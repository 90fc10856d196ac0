#pragma once

#include <QString>

// The emoji panel's categories in the order of its category bar.
enum class EmojiCategory { recent, smileys, animals, foods, activities, travel, objects, symbols, flags };

QString emojiCategoryName(EmojiCategory category);
