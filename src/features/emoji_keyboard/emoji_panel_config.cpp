/*
 * Feeds the panel height currently held by the keyboard cubit into the picker settings overload
 * taking a number.
 */
#include "features/emoji_keyboard/emoji_panel_config.h"

#include "features/emoji_keyboard/emoji_keyboard_cubit.h"

EmojiPickerConfig emojiPickerConfig(const AppTheme& theme, const Translations& texts,
                                    const EmojiKeyboardCubit& keyboard)
{
    return emojiPickerConfig(theme, texts, keyboard.keyboardHeight());
}
