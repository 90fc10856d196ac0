/*
 * Declares a one-call coroutine wrapper around pinning a chat.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

class PinnedChatsRepository;

// Pins a chat in a folder.
class PinChatUseCase {
public:
    explicit PinChatUseCase(std::shared_ptr<PinnedChatsRepository> repository);

    // The task carries no value, so callers must read the pins again to see the new one.
    QCoro::Task<void> call(qint64 chatId, QString folderUuid);

private:
    std::shared_ptr<PinnedChatsRepository> m_repository;
};
