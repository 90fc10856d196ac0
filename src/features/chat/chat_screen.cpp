/*
 * Connects the shared conversation screen to a direct or group chat: the base's hooks are answered
 * from the cubit, the chat id and the user ids. Loading and sending go through the cubit and do
 * nothing without one. Drafts are keyed by the users, not by the chat id, while marking all as
 * read needs the chat id.
 */
#include "features/chat/chat_screen.h"

#include "core/utils/spawn_guarded.h"
#include "features/chat/chat_cubit.h"
#include "features/chat/conversation_drafts.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messenger/messenger_cubit.h"

ChatScreen::ChatScreen(QObject* parent) : ConversationScreen(parent) {}

void ChatScreen::setCubit(ChatCubit* cubit)
{
    m_cubit = cubit;
    followHolder(cubit);
    Q_EMIT cubitChanged();
}

void ChatScreen::setChatIdValue(double id)
{
    // Any negative id means no chat: -1 is stored as empty and reads back as -1, while 0 is kept
    // as an id.
    m_chatId = id >= 0 ? std::optional<qint64>(qint64(id)) : std::nullopt;
    Q_EMIT inputsChanged();
    // Comes after the assignment because listedChatId() hands out m_chatId.
    refreshChatUnread();
}

QVariantList ChatScreen::userIdsValue() const
{
    QVariantList ids;
    for (qint64 id : m_userIds)
        ids.append(double(id));
    return ids;
}

void ChatScreen::setUserIdsValue(const QVariantList& ids)
{
    m_userIds.clear();
    for (const QVariant& id : ids)
        m_userIds.append(qint64(id.toDouble()));
    Q_EMIT inputsChanged();
}

ConversationCore* ChatScreen::conversation() const
{
    return m_cubit ? m_cubit->source() : nullptr;
}

QCoro::Task<void> ChatScreen::firstLoad()
{
    if (!m_cubit)
        co_return;
    co_await m_cubit->getInitialData(myUserId(), firstPageUnread(m_unreadCount), m_userIds);
}

QCoro::Task<void> ChatScreen::sendContent(QString content)
{
    if (m_cubit)
        co_await m_cubit->sendMessage(content);
}

QCoro::Task<void> ChatScreen::sendLink(QString link)
{
    if (m_cubit)
        co_await m_cubit->sendMessage(link);
}

std::optional<DraftEntity> ChatScreen::lookupDraft() const
{
    if (!drafts())
        return std::nullopt;
    // The key is built exactly as in draftOf(), from the same users and own id; if the two
    // differed, a saved draft would not be found again.
    return drafts()->getDraftForChat(std::nullopt, std::nullopt,
                                     ConversationDrafts::lookupUserIds(m_userIds, myUserId()));
}

DraftEntity ChatScreen::draftOf(const QString& text) const
{
    return ConversationDrafts::direct(ConversationDrafts::lookupUserIds(m_userIds, myUserId()), text);
}

void ChatScreen::readAll()
{
    // A conversation opened by its users has no chat to mark.
    if (m_chatId && messenger())
        spawnGuarded(messenger()->readAllMessages(*m_chatId), QStringLiteral("ChatScreen"));
}
