/*
 * Declares a one-call coroutine wrapper around unpinning a chat.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

class PinnedChatsRepository;

// Unpins a chat in a folder.
class UnpinChatUseCase {
public:
    explicit UnpinChatUseCase(std::shared_ptr<PinnedChatsRepository> repository);

    // Takes the chat id, not the folder item's uuid that reordering a pin uses.
    QCoro::Task<void> call(qint64 chatId, QString folderUuid);

private:
    std::shared_ptr<PinnedChatsRepository> m_repository;
};
