#pragma once

class ChatSelection;

// Escape in a conversation outside selection mode: closes the open chat.
struct UnselectChatIntent {
    bool operator==(const UnselectChatIntent&) const = default;
};

class UnselectChatAction {
public:
    explicit UnselectChatAction(ChatSelection& messenger) : m_messenger(messenger) {}

    // Unselects only when a chat is open or being created.
    void invoke(const UnselectChatIntent& intent);

private:
    ChatSelection& m_messenger;
};
