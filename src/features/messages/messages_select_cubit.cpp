#include "features/messages/messages_select_cubit.h"

#include "core/utils/markup_plain_text.h"

#include "core/config/app_constants.h"

MessagesSelectCubit::MessagesSelectCubit(QObject* parent) : Cubit<MessagesSelectState>(MessagesSelectState{}, parent)
{
    track(connect(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged, this,
                  &MessagesSelectCubit::clearForwardMessages));
}

MessagesSelectCubit::~MessagesSelectCubit() = default;

void MessagesSelectCubit::setSelectMode(bool on, std::optional<MessageEntity> selectedMessage)
{
    MessagesSelectState next = state();
    next.isSelectMode = on;
    if (on) {
        next.selectedMessages.clear();
        if (selectedMessage)
            next.selectedMessages.append(std::move(*selectedMessage));
    }
    setState(std::move(next));
}

void MessagesSelectCubit::toggleMessageSelection(const MessageEntity& message)
{
    QList<MessageEntity> messages = state().selectedMessages;
    const qsizetype removed = messages.removeIf([&](const MessageEntity& m) { return m.id == message.id; });
    if (removed == 0)
        messages.append(message);
    setState(MessagesSelectState{std::move(messages), true});
}

void MessagesSelectCubit::setForwardMessages(QList<MessageEntity> messages)
{
    setState(MessagesSelectState{std::move(messages), false});
}

void MessagesSelectCubit::clearForwardMessages()
{
    setState(MessagesSelectState{{}, false});
}

QString MessagesSelectCubit::firstSenderName() const
{
    return state().selectedMessages.isEmpty() ? QString() : state().selectedMessages.constFirst().senderFullName;
}

QString MessagesSelectCubit::firstSnippet() const
{
    return state().selectedMessages.isEmpty() ? QString()
                                              : markupPlainText(state().selectedMessages.constFirst().content);
}
