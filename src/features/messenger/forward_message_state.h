#pragma once

#include "domain/chats/entities/chat_entity.h"

#include <QList>

// The forward dialog's rows: none before the first filtering, then the
// chats to show in the chat list's order. Every emission is a new state.
struct ForwardMessageState {
    bool isSuccess = false;
    QList<ChatEntity> chats;

    friend bool operator==(const ForwardMessageState&, const ForwardMessageState&) { return false; }
};
