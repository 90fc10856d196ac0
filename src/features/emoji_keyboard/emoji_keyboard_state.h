#pragma once

// The composer's emoji panel: whether it is meant to be shown, and its
// height in logical pixels (0 or 300).
struct EmojiKeyboardState {
    bool showEmojiKeyboard = false;
    double keyboardHeight = 0;

    bool operator==(const EmojiKeyboardState&) const = default;
};
