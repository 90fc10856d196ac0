#pragma once

// What UnselectChatAction needs of the messenger holder (MessengerCubit).
class ChatSelection {
public:
    virtual ~ChatSelection() = default;

    // A chat is open (selectedChat) or one is being created (usersIds not empty).
    virtual bool hasSelectedChat() const = 0;
    virtual bool hasUsersIds() const = 0;
    // Clears the selected chat and topic.
    virtual void unselectChat() = 0;
};
