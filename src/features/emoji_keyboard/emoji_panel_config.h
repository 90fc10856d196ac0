#pragma once

#include "core/config/emoji/emoji_picker_config.h"

class EmojiKeyboardCubit;

// The composer's picker settings with the height the emoji panel holder keeps.
EmojiPickerConfig emojiPickerConfig(const AppTheme& theme, const Translations& texts,
                                    const EmojiKeyboardCubit& keyboard);
