#pragma once

#include "features/messenger/pinned_chat_order_update.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

class GetPinnedChatsUseCase;
class MessengerStore;
class PinChatUseCase;
class UnpinChatUseCase;
class UpdatePinnedChatOrderUseCase;

// The pinned chats of the selected folder: their load, pinning and
// unpinning, and their order. After a change the server's list is read
// again and the chat list sorted by it.
class ChatPins {
public:
    struct UseCases {
        std::shared_ptr<GetPinnedChatsUseCase> getPinnedChats;
        std::shared_ptr<PinChatUseCase> pinChat;
        std::shared_ptr<UnpinChatUseCase> unpinChat;
        std::shared_ptr<UpdatePinnedChatOrderUseCase> updatePinnedChatOrder;
    };

    ChatPins(MessengerStore& store, UseCases useCases);

    // The organization's own server answers from now on; a use case not
    // given stays as it was.
    void follow(UseCases given);

    // Loads the selected folder's pins for the given generation; false when
    // that generation is over (or the holder is gone) once it returns.
    QCoro::Task<bool> load(quint64 generation);
    QCoro::Task<void> change(qint64 chatId, bool pin);
    QCoro::Task<void> reorder(QString folderUuid, QList<PinnedChatOrderUpdate> updates);

private:
    MessengerStore& m_store;
    UseCases m_useCases;
};
