/*
 * Shows the chats a message can be forwarded to and carries out the choice. Tab, search and
 * messenger changes all go through refilter, which hands the folder's chats and the query to the
 * forward holder; that holder's state change then rebuilds the rows in showRows. Expanding a
 * channel rebuilds them directly. A choice collects the messages asynchronously, stores them in
 * the selection holder and only then signals the target, so the selection must be filled before
 * listeners navigate.
 */
#include "features/messenger/view/forward_list_model.h"

#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "features/messages/messages_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messenger/forward_message_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/mute_cubit.h"
#include "features/messenger/view/forward_targets.h"
#include "features/messenger/view/row_menu_actions.h"

namespace {

// The row carries its channel's chat id, colour and mute flag; the id lets choose find the channel
// from a topic row.
ShownChat topicRow(const ChatEntity& chat, const TopicEntity& topic, ChatListRowKind kind)
{
    ShownChat row;
    row.kind = kind;
    row.chatId = chat.chatId;
    row.topicName = topic.topicName;
    row.title = topic.topicName;
    row.senderName = topic.lastMessageSenderName;
    row.messageId = topic.maxId;
    row.previewHtml = topic.lastMessagePreview;
    row.unreadCount = int(topic.unreadMessages.size());
    row.color = chat.colorString.value_or(QString());
    row.isChannel = true;
    row.isMuted = chat.isMuted;
    return row;
}

} // namespace

ForwardListModel::ForwardListModel(QObject* parent) : DiffingListModel(parent) {}

ForwardListModel::~ForwardListModel() = default;

QHash<int, QByteArray> ForwardListModel::roleNames() const
{
    return {{KindRole, "kind"},           {ChatIdRole, "chatId"},         {TitleRole, "title"},
            {TopicNameRole, "topicName"}, {SenderNameRole, "senderName"}, {PreviewRole, "preview"},
            {TimeRole, "time"},           {UnreadCountRole, "unreadCount"}, {AvatarUrlRole, "avatarUrl"},
            {ColorRole, "chatColor"},     {IsChannelRole, "isChannel"},   {IsPinnedRole, "isPinned"},
            {IsMutedRole, "isMuted"},     {IsExpandedRole, "isExpanded"}};
}

// The key tells rows apart when lists are compared. The slash keeps id and name separate: chat 1
// with topic "2x" gives "t1/2x" and chat 12 with "x" gives "t12/x", where both would otherwise be
// "t12x". The own prefix of placeholders keeps them from matching a real topic of the same name.
QString ForwardListModel::keyOf(const ShownChat& row) const
{
    switch (row.kind) {
    case ChatListRowKind::topic: return QStringLiteral("t%1/").arg(row.chatId) + row.topicName;
    case ChatListRowKind::topicPlaceholder: return QStringLiteral("p%1/").arg(row.chatId) + row.topicName;
    default: return QStringLiteral("c%1").arg(row.chatId);
    }
}

QVariant ForwardListModel::roleData(const ShownChat& row, int role) const
{
    switch (role) {
    case KindRole: return int(row.kind);
    // Ids go to QML as doubles, which hold whole numbers exactly up to 2^53.
    case ChatIdRole: return double(row.chatId);
    case TitleRole: return row.title;
    case TopicNameRole: return row.topicName;
    case SenderNameRole: return row.senderName;
    case PreviewRole: return m_previews.styledText(row.messageId, row.previewHtml, m_mentionColor);
    case TimeRole: return row.time;
    case UnreadCountRole: return row.unreadCount;
    case AvatarUrlRole: return row.avatarUrl;
    case ColorRole: return row.color;
    case IsChannelRole: return row.isChannel;
    case IsPinnedRole: return row.isPinned;
    case IsMutedRole: return row.isMuted;
    case IsExpandedRole: return row.isExpanded;
    default: return {};
    }
}

QList<ShownChat> ForwardListModel::rowsOf(const ChatEntity& chat, bool expanded)
{
    ShownChat head = ChatListModel::shownChat(chat);
    head.isExpanded = expanded;
    QList<ShownChat> rows{head};
    if (chat.type != ChatType::channel || !expanded)
        return rows;
    // Absent topics and an empty list differ: an expanded channel gives five rows when topics are
    // absent, one when the list is empty, and four with three topics.
    if (!chat.topics) {
        for (int i = 0; i < placeholderTopics; ++i)
            rows.append(topicRow(chat, TopicEntity::fake(i), ChatListRowKind::topicPlaceholder));
        return rows;
    }
    for (const TopicEntity& topic : *chat.topics)
        rows.append(topicRow(chat, topic, ChatListRowKind::topic));
    return rows;
}

void ForwardListModel::setMessenger(MessengerCubit* holder)
{
    if (m_messenger == holder)
        return;
    disconnect(m_messengerConnection);
    m_messenger = holder;
    if (holder) {
        // The dialog starts on the messenger's selected folder; after this its tab moves
        // independently.
        m_tabIndex = holder->state().selectedFolderIndex;
        m_messengerConnection =
            connect(holder, &CubitBase::stateChanged, this, &ForwardListModel::onMessengerChanged);
    }
    Q_EMIT tabIndexChanged();
    Q_EMIT holdersChanged();
    refilter();
}

void ForwardListModel::setForward(ForwardMessageCubit* holder)
{
    if (m_forward == holder)
        return;
    disconnect(m_forwardConnection);
    m_forward = holder;
    if (holder)
        m_forwardConnection = connect(holder, &CubitBase::stateChanged, this, &ForwardListModel::showRows);
    Q_EMIT holdersChanged();
    refilter();
}

void ForwardListModel::setSelect(MessagesSelectCubit* holder)
{
    m_select = holder;
    // A snapshot, so the count in the title stays put when the selection changes later.
    m_selectedAtOpen = holder ? holder->state().selectedMessages : QList<MessageEntity>();
    Q_EMIT holdersChanged();
}

void ForwardListModel::setMentionColor(const QColor& color)
{
    if (color == m_mentionColor)
        return;
    m_mentionColor = color;
    Q_EMIT mentionColorChanged();
    // The colour is part of the styled preview text but not of the stored rows, so views are told
    // to read that role again for every row.
    if (!rows().isEmpty())
        Q_EMIT dataChanged(index(0), index(int(rows().size()) - 1), {PreviewRole});
}

void ForwardListModel::setMenuMessage(double messageId)
{
    // Only negative values mean no message; 0 is kept as an id.
    m_menuMessageId = messageId < 0 ? std::nullopt : std::optional<qint64>(qint64(messageId));
}

void ForwardListModel::onMessengerChanged()
{
    // The tab is corrected before refilter uses it as an index into the new folder list.
    const int tab = ForwardTargets::tabAfterFoldersChange(m_tabIndex, m_messenger->state().folders.size());
    if (tab != m_tabIndex) {
        m_tabIndex = tab;
        Q_EMIT tabIndexChanged();
    }
    refilter();
}

// Needs both holders, so each setter calls it and whichever comes second starts the first
// filtering.
void ForwardListModel::refilter()
{
    if (m_messenger && m_forward)
        m_forward->applyChatFilter(ForwardTargets::folderChats(m_messenger->state(), m_tabIndex), m_query);
}

void ForwardListModel::showRows()
{
    QList<ShownChat> rows;
    if (m_forward) {
        for (const ChatEntity& chat : m_forward->state().chats)
            rows += rowsOf(chat, m_expanded.contains(chat.chatId));
    }
    // The whole list is built anew each time; the base class receives it as the next state to
    // show.
    setRows(rows);
}

void ForwardListModel::chooseTab(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    Q_EMIT tabIndexChanged();
    refilter();
}

void ForwardListModel::search(const QString& text)
{
    m_query = ForwardMessageCubit::searchQuery(text);
    refilter();
}

// The pointer leads into the forward holder's state and is valid only until that state changes.
const ChatEntity* ForwardListModel::chatById(qint64 chatId) const
{
    if (!m_forward)
        return nullptr;
    for (const ChatEntity& chat : m_forward->state().chats) {
        if (chat.chatId == chatId)
            return &chat;
    }
    return nullptr;
}

void ForwardListModel::toggleExpanded(double chatIdValue)
{
    const qint64 chatId = qint64(chatIdValue);
    const ChatEntity* chat = chatById(chatId);
    if (!chat || chat->type != ChatType::channel)
        return;
    // remove() returns true when the id was present, so this branch is the collapse; an id that
    // was not there goes on to be expanded.
    if (m_expanded.remove(chatId)) {
        showRows();
        return;
    }
    m_expanded.insert(chatId);
    // An empty topic list is requested again as well, so each expansion of a channel without
    // topics asks anew. This and the channel id are taken before showRows, as its listeners run
    // while the chat is only borrowed from the holder.
    const bool load = (!chat->topics || chat->topics->isEmpty()) && chat->channelId && m_messenger;
    const std::optional<qint64> channelId = chat->channelId;
    showRows();
    if (load)
        spawnGuarded(m_messenger->getChannelTopics(*channelId), QStringLiteral("ForwardListModel.toggleExpanded"));
}

void ForwardListModel::choose(int row)
{
    if (m_busy || row < 0 || row >= rows().size())
        return;
    // The row is copied and its chat looked up afresh, since a row holds only display values; a
    // chat no longer in the holder's list makes the tap do nothing.
    const ShownChat shown = rows().at(row);
    const ChatEntity* chat = chatById(shown.chatId);
    if (!chat)
        return;
    if (shown.kind == ChatListRowKind::topic)
        chooseTopic(*chat, shown.topicName);
    else if (shown.kind == ChatListRowKind::chat && chat->type != ChatType::channel)
        chooseChat(*chat);
}

void ForwardListModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

QList<MessageEntity> ForwardListModel::waitingMessages() const
{
    return m_select ? m_select->state().selectedMessages : QList<MessageEntity>();
}

void ForwardListModel::chooseChat(const ChatEntity& chat)
{
    if (!m_messages)
        return;
    QVariantList userIds;
    for (const qint64 id : chat.dmIds.value_or(QList<qint64>()))
        userIds.append(double(id));
    const double chatId = double(chat.chatId);
    // A chat forwards the snapshot taken when the selection holder was set, and a failure leaves
    // the dialog open. A topic reads the current selection and closes on failure.
    collectThen(m_selectedAtOpen, false, QStringLiteral("ForwardListModel.chooseChat"),
                [chatId, userIds](ForwardListModel& self) { Q_EMIT self.chatChosen(chatId, userIds); });
}

void ForwardListModel::chooseTopic(const ChatEntity& chat, const QString& topicName)
{
    if (!m_messages || !chat.channelId)
        return;
    const double channelId = double(*chat.channelId);
    // The waiting messages as they are at the tap.
    collectThen(waitingMessages(), true, QStringLiteral("ForwardListModel.chooseTopic"),
                [channelId, topicName](ForwardListModel& self) { Q_EMIT self.topicChosen(channelId, topicName); });
}

void ForwardListModel::collectThen(QList<MessageEntity> selected, bool closesOnFailure, QString where,
                                   std::function<void(ForwardListModel&)> chosen)
{
    // Set before the coroutine starts, so a second tap is refused by choose until the fetch has
    // ended.
    setBusy(true);
    // Everything the coroutine needs is passed as an argument and lives in its frame; the lambda
    // itself is gone once collectThen returns.
    auto run = [](QPointer<ForwardListModel> self, MessagesCubit* messages, QPointer<MessagesSelectCubit> select,
                  QList<MessageEntity> selected, std::optional<qint64> menuMessageId, bool closesOnFailure,
                  QString where, std::function<void(ForwardListModel&)> chosen) -> QCoro::Task<void> {
        // The error is kept rather than handled in the catch, so success and failure share the
        // check of self and the clearing of busy.
        std::exception_ptr error;
        QList<MessageEntity> collected;
        try {
            collected = co_await ForwardTargets::collectMessages(messages, selected, menuMessageId);
        } catch (...) {
            error = std::current_exception();
        }
        // If the model was destroyed during the fetch, the result is dropped and the selection
        // holder stays as it was.
        if (!self)
            co_return;
        self->setBusy(false);
        if (error) {
            // Only errors with a text for the user are signalled; the others go to the debug
            // report and the dialog stays open, whatever closesOnFailure says.
            const std::optional<QString> text = RowMenuActions::failureText(error);
            if (text)
                Q_EMIT self->failed(*text, closesOnFailure);
            else
                DebugInspection::report(where, error);
            co_return;
        }
        // Stored before the target is signalled, because the listener opens the chat or topic that
        // takes these messages.
        if (select)
            select->setForwardMessages(collected);
        chosen(*self);
    };
    // The label is copied, not moved, because it is used twice in this call and the order in which
    // arguments are evaluated is not fixed.
    spawnGuarded(run(this, m_messages, m_select, std::move(selected), m_menuMessageId, closesOnFailure, where,
                     std::move(chosen)),
                 where);
}
