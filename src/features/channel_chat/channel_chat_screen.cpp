#include "features/channel_chat/channel_chat_screen.h"

#include "core/utils/spawn_guarded.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/conversation_drafts.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messenger/messenger_cubit.h"

namespace {
const QString kWhere = QStringLiteral("ChannelChatScreen");
}

ChannelChatScreen::ChannelChatScreen(QObject* parent) : ConversationScreen(parent) {}

void ChannelChatScreen::setCubit(ChannelChatCubit* cubit)
{
    m_cubit = cubit;
    followHolder(cubit);
    Q_EMIT cubitChanged();
}

void ChannelChatScreen::setChatIdValue(double id)
{
    m_chatId = qint64(id);
    Q_EMIT inputsChanged();
    refreshChatUnread();
}

void ChannelChatScreen::setChannelIdValue(double id)
{
    m_channelId = qint64(id);
    Q_EMIT inputsChanged();
    refreshChatUnread();
}

void ChannelChatScreen::setTopicNameValue(const QString& topic)
{
    m_topicName = topicOf(topic);
    Q_EMIT inputsChanged();
    refreshChatUnread();
}

std::optional<QString> ChannelChatScreen::topicOf(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

void ChannelChatScreen::switchTo(double channelId, const QString& topicName, int unreadMessagesCount)
{
    if (!started()) {
        m_channelId = qint64(channelId);
        m_topicName = topicOf(topicName);
        m_unreadCount = unreadMessagesCount;
        Q_EMIT inputsChanged();
        refreshChatUnread();
    refreshChatUnread();
        return;
    }
    const std::optional<QString> topic = topicOf(topicName);
    const bool sameChannel = qint64(channelId) == m_channelId;
    if (sameChannel && topic == m_topicName)
        return;

    // The text before the switch belongs to the old conversation.
    const QString text = currentText();
    const bool editing = isEditMode();
    if (editing)
        cancelEdit();
    clearComposer();
    if (messagesSelect())
        messagesSelect()->setSelectMode(false);
    if (!editing)
        saveDraftNow(draftOf(text));

    m_topicName = topic;
    if (sameChannel) {
        m_unreadCount = unreadMessagesCount;
        Q_EMIT inputsChanged();
        refreshChatUnread();
    refreshChatUnread();
        if (m_cubit) {
            m_cubit->getChannelTopics(m_channelId, m_topicName);
            spawnGuarded(reloadTopic(firstPageUnread(m_unreadCount)), kWhere);
        }
    } else {
        m_channelId = qint64(channelId);
        m_unreadCount = 0;
        Q_EMIT inputsChanged();
        refreshChatUnread();
    refreshChatUnread();
        nextConversation();
        runFirstLoad();
    }
    restoreDraft();
}

QCoro::Task<void> ChannelChatScreen::reloadTopic(std::optional<qint64> unread)
{
    QPointer<ChannelChatScreen> self(this);
    QPointer<ChannelChatCubit> cubit = m_cubit;
    if (!cubit)
        co_return;
    setLoadStatus(LoadStatus::loading);
    bool failed = false;
    try {
        co_await cubit->getChannelMessages(unread);
    } catch (...) {
        // The holder told the debug hook; the screen says it and offers "Try again".
        failed = true;
    }
    if (self)
        self->setLoadStatus(failed ? LoadStatus::failed : LoadStatus::loaded);
}

ConversationCore* ChannelChatScreen::conversation() const
{
    return m_cubit ? m_cubit->source() : nullptr;
}

std::optional<QString> ChannelChatScreen::knownChannelName() const
{
    if (!messenger())
        return std::nullopt;
    const std::optional<ChatEntity>& selected = messenger()->state().selectedChat;
    if (!selected || selected->channelId != m_channelId)
        return std::nullopt;
    return selected->displayTitle;
}

QCoro::Task<void> ChannelChatScreen::firstLoad()
{
    QPointer<ChannelChatCubit> cubit = m_cubit;
    if (!cubit)
        co_return;
    co_await cubit->getInitialData(m_channelId, m_topicName, myUserId(), firstPageUnread(m_unreadCount),
                                   knownChannelName());
}

bool ChannelChatScreen::canSendNow() const
{
    return m_cubit && m_cubit->state().channel.has_value();
}

QCoro::Task<void> ChannelChatScreen::sendContent(QString content)
{
    QPointer<ChannelChatCubit> cubit = m_cubit;
    if (!cubit || !cubit->state().channel)
        co_return;
    const qint64 channelId = cubit->state().channel->streamId;
    const std::optional<QString> topic =
        cubit->state().topic ? std::optional<QString>(cubit->state().topic->topicName) : std::nullopt;
    co_await cubit->sendMessage(content, channelId, topic);
}

QCoro::Task<void> ChannelChatScreen::sendLink(QString link)
{
    // The screen's own channel and topic: the holder may still be loading.
    QPointer<ChannelChatCubit> cubit = m_cubit;
    if (cubit)
        co_await cubit->sendMessage(link, m_channelId, m_topicName);
}

std::optional<DraftEntity> ChannelChatScreen::lookupDraft() const
{
    if (!drafts())
        return std::nullopt;
    return drafts()->getDraftForChat(m_channelId, m_topicName, std::nullopt);
}

DraftEntity ChannelChatScreen::draftOf(const QString& text) const
{
    return ConversationDrafts::channel(m_channelId, m_topicName, text);
}

void ChannelChatScreen::readAll()
{
    if (messenger() && m_chatId >= 0)
        spawnGuarded(messenger()->readAllMessages(m_chatId, m_topicName), kWhere);
}
