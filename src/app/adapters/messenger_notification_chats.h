/*
 * Presents the shared MessengerCubit through the NotificationChats interface, so the adapter keeps
 * no chat list of its own.
 */
#pragma once

#include "services/notifications/notification_chats.h"

#include <memory>

class MessengerCubit;

// The messenger holder as notifications see it.
class MessengerNotificationChats : public NotificationChats {
public:
    explicit MessengerNotificationChats(std::shared_ptr<MessengerCubit> messenger);

    QList<ChatEntity> chats() const override;
    void loadChatList() override;
    void selectChat(const ChatEntity& chat, const std::optional<QString>& selectedTopic) override;
    void openChatFromMessage(const MessageEntity& message) override;
    CubitBase* stateNotifier() override;

private:
    // Shared ownership keeps the cubit alive for at least as long as this adapter.
    std::shared_ptr<MessengerCubit> m_messenger;
};
