/*
 * Matches a key exactly, but looks only at the modifiers in a fixed mask.
 */
#include "core/shortcuts/single_key_binding.h"

bool SingleKeyBinding::hasNoModifiers(Qt::KeyboardModifiers modifiers)
{
    // Qt::KeypadModifier is left out, so a press carrying only that flag counts as unmodified.
    constexpr Qt::KeyboardModifiers held = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier
        | Qt::MetaModifier;
    return !(modifiers & held);
}

bool SingleKeyBinding::matches(int pressedKey, Qt::KeyboardModifiers modifiers) const
{
    return pressedKey == key && hasNoModifiers(modifiers);
}
