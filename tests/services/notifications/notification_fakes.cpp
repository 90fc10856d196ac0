/*
 * Records what the notification code asks of its surroundings and fails on demand. A test sets the
 * public fields, runs the code and then compares the recorded lists; setChats and setUser also
 * announce their change to listeners. The functions at the end build chats and messages with a
 * fixed sender name and time.
 */
#include "notification_fakes.h"

#include "core/config/app_constants.h"
#include "core/errors/state_error.h"

QCoro::Task<void> RecordingFacility::initialize(Registration next, TapHandler handler)
{
    registration = std::move(next);
    onTap = std::move(handler);
    initialized = true;
    co_return;
}

QCoro::Task<void> RecordingFacility::show(NotificationKey key, QString title, QString body, QString payload)
{
    // The error reaches whoever awaits the task, and a refused notification is not recorded as
    // shown.
    if (failShows)
        throw StateError(QStringLiteral("refused"));
    shown.append(Shown{key, title, body, payload});
    co_return;
}

void FakeChats::selectChat(const ChatEntity& chat, const std::optional<QString>& topic)
{
    // A missing topic is written as "-", so chat 7 without one gives "select 7 -".
    calls.append(QStringLiteral("select %1 %2").arg(chat.chatId).arg(topic.value_or(QStringLiteral("-"))));
}

void FakeChats::openChatFromMessage(const MessageEntity& message)
{
    calls.append(QStringLiteral("open %1").arg(message.id));
}

void FakeChats::setChats(QList<ChatEntity> chats)
{
    // The list is replaced before the signal, so a listener that reads chats() at once sees the
    // new one.
    list = std::move(chats);
    Q_EMIT notifier.stateChanged();
}

QCoro::Task<void> FakeOrganizations::selectOrganization(qint64 id)
{
    switches.append(id);
    // A failed switch throws nothing: the attempt is recorded, and the caller can notice only that
    // the selected organization has not changed.
    if (!switchFails)
        AppConstants::setSelectedOrganizationId(id);
    co_return;
}

void FakeProfile::setUser(std::optional<OwnUserStamp> next)
{
    user = next;
    Q_EMIT notifier.stateChanged();
}

bool FakeWindow::isMinimized() const
{
    record(QStringLiteral("minimized?"));
    return minimized;
}

void FakeWindow::record(const QString& call) const
{
    // Recorded before the throw, so a test still sees which calls were tried on a failing window.
    calls.append(call);
    if (failEveryCall)
        throw StateError(QStringLiteral("no window"));
}

void FakeSound::play(const QString& assetPath)
{
    // Unlike the window, a failing sound is not recorded: played holds only what succeeded.
    if (missing.contains(assetPath))
        throw StateError(QStringLiteral("missing asset"));
    played.append(assetPath);
}

ChatEntity chatWithId(qint64 chatId, bool muted)
{
    ChatEntity chat;
    chat.chatId = chatId;
    chat.isMuted = muted;
    return chat;
}

// The recipient is the number a chat is found by, separate from the stream id: a message with
// recipient 7 and stream 3 belongs to chatWithId(7).
MessageEntity streamMessage(qint64 id, qint64 sender, qint64 recipient, qint64 streamId, const QString& topic)
{
    MessageEntity message;
    message.id = id;
    message.senderId = sender;
    message.senderFullName = QStringLiteral("Ann");
    message.recipientId = recipient;
    message.type = MessageType::stream;
    message.streamId = streamId;
    message.subject = topic;
    message.displayRecipient = StreamDisplayRecipient{QStringLiteral("general")};
    message.timestamp = 1700000000;
    return message;
}

MessageEntity directMessage(qint64 id, qint64 sender, qint64 recipient)
{
    MessageEntity message;
    message.id = id;
    message.senderId = sender;
    message.senderFullName = QStringLiteral("Ann");
    message.recipientId = recipient;
    message.type = MessageType::private_;
    // The recipients include the sender as well as the user with id 10, so a message sent by 10
    // lists that id twice.
    message.displayRecipient = DirectMessageRecipients{{RecipientEntity{sender, QStringLiteral("ann@x"), QStringLiteral("Ann")},
                                                        RecipientEntity{10, QStringLiteral("me@x"), QStringLiteral("Me")}}};
    message.timestamp = 1700000000;
    return message;
}
