#pragma once

#include "core/state/cubit.h"
#include "features/emoji_keyboard/emoji_keyboard_state.h"

// The one emoji panel state of the program, shared by every composer.
class EmojiKeyboardCubit : public Cubit<EmojiKeyboardState> {
    Q_OBJECT
    Q_PROPERTY(bool showEmojiKeyboard READ showEmojiKeyboard NOTIFY stateChanged)
    Q_PROPERTY(double keyboardHeight READ keyboardHeight NOTIFY stateChanged)
public:
    static constexpr double panelHeight = 300;

    explicit EmojiKeyboardCubit(QObject* parent = nullptr);
    ~EmojiKeyboardCubit() override;

    // `closeKeyboard` also sets the height to 0.
    Q_INVOKABLE void setShowEmojiKeyboard(bool show, bool closeKeyboard = false);
    // The height becomes 300.
    Q_INVOKABLE void setHeight();
    // The toggle button's press. Wide layouts close to height 0 and open at
    // 300; narrow ones keep the height when closing and set 300 only when it
    // is 0. The button moves the focus itself: to the composer's field when
    // a narrow panel closes, away from it when a narrow panel opens.
    Q_INVOKABLE void toggleFromButton(bool narrowLayout);

    bool showEmojiKeyboard() const { return state().showEmojiKeyboard; }
    double keyboardHeight() const { return state().keyboardHeight; }
};
