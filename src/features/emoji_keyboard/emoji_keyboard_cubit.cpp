/*
 * Holds whether the emoji panel is shown and how high it is; each setter replaces the whole state,
 * carrying over the field it does not change.
 */
#include "features/emoji_keyboard/emoji_keyboard_cubit.h"

EmojiKeyboardCubit::EmojiKeyboardCubit(QObject* parent) : Cubit<EmojiKeyboardState>(EmojiKeyboardState{}, parent) {}

EmojiKeyboardCubit::~EmojiKeyboardCubit() = default;

void EmojiKeyboardCubit::setShowEmojiKeyboard(bool show, bool closeKeyboard)
{
    setState(EmojiKeyboardState{show, closeKeyboard ? 0 : state().keyboardHeight});
}

void EmojiKeyboardCubit::setHeight()
{
    setState(EmojiKeyboardState{state().showEmojiKeyboard, panelHeight});
}

void EmojiKeyboardCubit::toggleFromButton(bool narrowLayout)
{
    const bool shown = state().showEmojiKeyboard;
    if (narrowLayout) {
        if (shown) {
            setShowEmojiKeyboard(false);
            return;
        }
        // A narrow panel closed earlier kept its height, so only a first opening, or one after a
        // wide close, sets it.
        if (state().keyboardHeight == 0)
            setHeight();
        setShowEmojiKeyboard(true);
        return;
    }
    if (shown) {
        setShowEmojiKeyboard(false, true);
        return;
    }
    setHeight();
    setShowEmojiKeyboard(true);
}
