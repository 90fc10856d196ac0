#pragma once

#include <Qt>

// A binding of one key with no Control, Shift, Alt or Meta held. It fires on
// key repeat too, and the keypad flag and the lock keys do not matter, so
// numpad Enter is bound separately from Enter.
struct SingleKeyBinding {
    int key = 0;

    bool matches(int pressedKey, Qt::KeyboardModifiers modifiers) const;
    static bool hasNoModifiers(Qt::KeyboardModifiers modifiers);
};
