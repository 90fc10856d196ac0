/*
 * Derives what the conversation pane shows from the holder's state, keeping no selection of its
 * own. kind() decides first, and the other readers build on it: any kind but none means that there
 * is a holder and that the chat section is open. On each state change follow() compares a fresh
 * snapshot with the last one and emits the shared changed() signal only if they differ.
 */
#include "features/messenger/conversation_pane.h"

#include "features/messenger/messenger_cubit.h"

#include <QStringList>

ConversationPane::ConversationPane(QObject* parent) : QObject(parent) {}

void ConversationPane::setHolder(MessengerCubit* holder)
{
    if (m_holder == holder)
        return;
    QObject::disconnect(m_follow);
    m_holder = holder;
    if (m_holder)
        m_follow = connect(m_holder, &CubitBase::stateChanged, this, &ConversationPane::follow);
    // The snapshot is renewed before the signals, so follow() compares the new holder's next state
    // with this one and not with the old holder's.
    m_shown = shown();
    Q_EMIT holderChanged();
    Q_EMIT changed();
}

ConversationPane::Shown ConversationPane::shown() const
{
    // The values fill Shown by position, so their order must match its fields.
    return {kind(), key(), chatId(), userIds(), channelId(), topicName(), channelName(), unreadMessagesCount()};
}

void ConversationPane::follow()
{
    Shown next = shown();
    if (next == m_shown)
        return;
    m_shown = std::move(next);
    Q_EMIT changed();
}

ConversationPane::Kind ConversationPane::kind() const
{
    if (!m_holder)
        return Kind::none;
    const MessengerState& state = m_holder->state();
    // A my-activity list has the pane, whatever users were opened before.
    if (state.openedSection != OpenedSection::chat)
        return Kind::none;
    // A selected chat takes precedence over opened users; the user set counts only without one.
    if (state.selectedChat)
        return state.selectedChat->channelId ? Kind::channel : Kind::direct;
    return state.usersIds.isEmpty() ? Kind::none : Kind::direct;
}

QString ConversationPane::key() const
{
    // The prefixes keep equal numbers apart: chat 12 gives "channel:12" or "chat:12", while users
    // 3 and 7 give "users:" followed by their ids joined with commas.
    switch (kind()) {
    case Kind::none:
        return {};
    case Kind::channel:
        return QStringLiteral("channel:%1").arg(m_holder->state().selectedChat->chatId);
    case Kind::direct:
        break;
    }
    const MessengerState& state = m_holder->state();
    if (state.selectedChat)
        return QStringLiteral("chat:%1").arg(state.selectedChat->chatId);
    QStringList ids;
    for (qint64 id : state.usersIds.toList())
        ids.append(QString::number(id));
    return QStringLiteral("users:") + ids.join(QLatin1Char(','));
}

double ConversationPane::chatId() const
{
    // -1 stands for no chat, which includes a direct conversation opened by its users.
    if (kind() == Kind::none || !m_holder->state().selectedChat)
        return -1;
    return double(m_holder->state().selectedChat->chatId);
}

QVariantList ConversationPane::userIds() const
{
    QVariantList ids;
    if (kind() != Kind::direct)
        return ids;
    const MessengerState& state = m_holder->state();
    const QList<qint64> list = state.selectedChat ? state.selectedChat->dmIds.value_or(QList<qint64>())
                                                  : state.usersIds.toList();
    for (qint64 id : list)
        ids.append(double(id));
    return ids;
}

double ConversationPane::channelId() const
{
    if (kind() != Kind::channel)
        return -1;
    // kind() returns channel only if the selected chat has a channel id, so both dereferences
    // hold.
    return double(*m_holder->state().selectedChat->channelId);
}

QString ConversationPane::topicName() const
{
    if (kind() != Kind::channel)
        return {};
    return m_holder->state().selectedTopic.value_or(QString());
}

QString ConversationPane::channelName() const
{
    if (kind() != Kind::channel)
        return {};
    return m_holder->state().selectedChat->displayTitle;
}

int ConversationPane::unreadMessagesCount() const
{
    // A conversation opened by its users starts without a count.
    if (kind() == Kind::none || !m_holder->state().selectedChat)
        return 0;
    return int(m_holder->state().selectedChat->unreadMessages.size());
}
