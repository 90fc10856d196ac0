/*
 * Leaves the holder untouched when there is neither a selected chat nor any user ids.
 */
#include "core/shortcuts/unselect_chat_shortcut.h"

#include "core/shortcuts/chat_selection.h"

void UnselectChatAction::invoke(const UnselectChatIntent&)
{
    if (!m_messenger.hasSelectedChat() && !m_messenger.hasUsersIds())
        return;
    m_messenger.unselectChat();
}
