/*
 * Passes each NotificationChats call on to the MessengerCubit given at construction, which must
 * not be null.
 */
#include "app/adapters/messenger_notification_chats.h"

#include "features/messenger/messenger_cubit.h"

MessengerNotificationChats::MessengerNotificationChats(std::shared_ptr<MessengerCubit> messenger)
    : m_messenger(std::move(messenger))
{
}

QList<ChatEntity> MessengerNotificationChats::chats() const
{
    // Returned by value, so the caller's list does not follow later state changes.
    return m_messenger->state().chats;
}

void MessengerNotificationChats::loadChatList()
{
    m_messenger->loadChatList();
}

void MessengerNotificationChats::selectChat(const ChatEntity& chat, const std::optional<QString>& selectedTopic)
{
    m_messenger->selectChat(chat, selectedTopic);
}

void MessengerNotificationChats::openChatFromMessage(const MessageEntity& message)
{
    m_messenger->openChatFromMessage(message);
}

CubitBase* MessengerNotificationChats::stateNotifier()
{
    // A plain pointer for observing; ownership stays with the shared pointers.
    return m_messenger.get();
}
