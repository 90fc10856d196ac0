#include "features/messages/message_list_model.h"

#include "core/utils/spawn_guarded.h"
#include "core/utils/time_text.h"
#include "core/widgets/message/message_html_converter.h"
#include "core/widgets/message/message_parts.h"
#include "i18n/locale_settings.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"
#include "features/messages/messages_select_cubit.h"

namespace {

MessageListBuilder::Converter defaultConverter()
{
    auto converter = std::make_shared<MessageHtmlConverter>();
    return [converter](qint64 id, const QString& content) { return converter->convert(id, content); };
}

QString conversationTitle(const MessageEntity& message)
{
    return message.displayTitle();
}

} // namespace

MessageListModel::MessageListModel(QObject* parent) : MessageListModel(defaultConverter(), parent) {}

MessageListModel::MessageListModel(MessageListBuilder::Converter converter, QObject* parent)
    : DiffingListModel(parent), m_builder(std::move(converter))
{
}

MessageListModel::~MessageListModel() = default;

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    return {
        {MessageIdRole, "messageId"},
        {SenderIdRole, "senderId"},
        {SenderFullNameRole, "senderFullName"},
        {AvatarUrlRole, "avatarUrl"},
        {TimestampRole, "timestamp"},
        {SubjectRole, "subject"},
        {ContentRole, "content"},
        {IsReadRole, "isRead"},
        {IsStarredRole, "isStarred"},
        {IsCallRole, "isCall"},
        {CallNameRole, "callName"},
        {ConversationTitleRole, "conversationTitle"},
        {ReactionCountRole, "reactionCount"},
        {MessageOrderRole, "messageOrder"},
        {IsNewDayRole, "isNewDay"},
        {IsMyMessageRole, "isMyMessage"},
        {IsSelectedRole, "isSelected"},
        {SeparatorNewDayRole, "separatorNewDay"},
        {SeparatorNewTopicRole, "separatorNewTopic"},
        {ShowUnreadMarkerRole, "showUnreadMarker"},
        {MarkerUnreadCountRole, "markerUnreadCount"},
    };
}

QVariant MessageListModel::roleData(const MessageListRow& row, int role) const
{
    const MessageEntity& m = row.message;
    switch (role) {
    case MessageIdRole: return double(m.id);
    case SenderIdRole: return double(m.senderId);
    case SenderFullNameRole: return m.senderFullName;
    case AvatarUrlRole: return m.avatarUrl.value_or(QString());
    case TimestampRole: return double(m.timestamp);
    case SubjectRole: return m.subject;
    case ContentRole: return m.content;
    case IsReadRole: return !m.isUnread();
    case IsStarredRole: return m.flags && m.flags->contains(QStringLiteral("starred"));
    case IsCallRole: return m.isCall();
    case CallNameRole: return m.callName().value_or(QString());
    case ConversationTitleRole: return conversationTitle(m);
    case ReactionCountRole: return int(m.reactions.size());
    case MessageOrderRole: return int(row.order);
    case IsNewDayRole: return row.isNewDay;
    case IsMyMessageRole: return row.isMyMessage;
    case IsSelectedRole: return row.isSelected;
    case SeparatorNewDayRole: return row.separatorNewDay;
    case SeparatorNewTopicRole: return row.separatorNewTopic;
    case ShowUnreadMarkerRole: return row.showUnreadMarker;
    case MarkerUnreadCountRole: return row.markerUnreadCount;
    default: return {};
    }
}

QList<int> MessageListModel::changedRoles(const MessageListRow& before, const MessageListRow& after) const
{
    if (before == after)
        return {};
    QList<int> roles = DiffingListModel::changedRoles(before, after);
    // A new body under unchanged roles (another organization's rendering).
    if (roles.isEmpty() && before.document != after.document)
        roles.append(ContentRole);
    return roles;
}

void MessageListModel::setMessages(const QList<MessageEntity>& oldestFirst)
{
    m_messages = oldestFirst;
    rebuild();
}

void MessageListModel::setMyUserId(qint64 id)
{
    if (id == m_builder.myUserId())
        return;
    m_builder.setMyUserId(id);
    Q_EMIT myUserIdChanged();
    rebuild();
}

void MessageListModel::setSelectedIds(const QSet<qint64>& ids)
{
    m_builder.setSelectedIds(ids);
    rebuild();
}

void MessageListModel::rebuild()
{
    // Another conversation: nothing in common with the rows shown.
    bool shares = false;
    for (const MessageEntity& message : std::as_const(m_messages)) {
        if (rowOf(message.id)) {
            shares = true;
            break;
        }
    }
    const bool another = !shares && !rows().isEmpty();
    if (!shares)
        m_builder.startConversation();
    setRows(m_builder.build(m_messages));
    m_rowById.clear();
    m_rowById.reserve(rows().size());
    for (qsizetype i = 0; i < rows().size(); ++i)
        m_rowById.insert(rows()[i].message.id, int(i));
    const int before = m_firstUnreadRow;
    m_firstUnreadRow = -1;
    if (const auto id = m_builder.firstUnreadId())
        m_firstUnreadRow = rowOfMessage(double(*id));
    if (before != m_firstUnreadRow)
        Q_EMIT firstUnreadRowChanged();
    if (another) {
        ++m_generation;
        Q_EMIT conversationGenerationChanged();
    }
}

const MessageListRow* MessageListModel::rowOf(qint64 messageId) const
{
    const int row = rowOfMessage(double(messageId));
    return row < 0 ? nullptr : &rows()[row];
}

int MessageListModel::rowOfMessage(double messageId) const
{
    const qint64 id = qint64(messageId);
    const QList<MessageListRow>& all = rows();
    const int known = m_rowById.value(id, -1);
    if (known >= 0 && known < all.size() && all[known].message.id == id)
        return known;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].message.id == id)
            return int(i);
    }
    return -1;
}

int MessageListModel::firstUnreadRow() const
{
    return m_firstUnreadRow;
}

void MessageListModel::setConversation(QObject* holder)
{
    if (holder == m_conversation)
        return;
    disconnect(m_conversationConnection);
    m_conversation = holder;
    if (holder)
        m_conversationConnection = connect(holder, SIGNAL(stateChanged()), this, SLOT(pullMessages()));
    Q_EMIT conversationChanged();
    pullMessages();
}

void MessageListModel::pullMessages()
{
    const bool before = loadingMore();
    if (auto* chat = qobject_cast<ChatCubit*>(m_conversation.data())) {
        m_holderLoading = chat->state().isLoadingMore;
        setMessages(chat->state().messages);
    } else if (auto* channel = qobject_cast<ChannelChatCubit*>(m_conversation.data())) {
        m_holderLoading = channel->state().isLoadingMore;
        setMessages(channel->state().messages);
    } else {
        m_holderLoading = false;
        setMessages({});
    }
    if (before != loadingMore())
        Q_EMIT loadingMoreChanged();
}

bool MessageListModel::loadingMore() const
{
    return m_loadGuard || m_holderLoading;
}

void MessageListModel::loadMore()
{
    if (loadingMore())
        return;
    std::function<QCoro::Task<void>()> loader = m_loader;
    if (!loader) {
        QPointer<QObject> holder = m_conversation;
        if (auto* chat = qobject_cast<ChatCubit*>(holder.data()))
            loader = [chat] { return chat->loadMoreMessages(); };
        else if (auto* channel = qobject_cast<ChannelChatCubit*>(holder.data()))
            loader = [channel] { return channel->loadMoreMessages(); };
        else
            return;
    }
    m_loadGuard = true;
    Q_EMIT loadingMoreChanged();
    Q_EMIT loadMoreStarted();
    QPointer<MessageListModel> self(this);
    const auto done = [self] {
        if (!self)
            return;
        self->m_loadGuard = false;
        Q_EMIT self->loadingMoreChanged();
    };
    spawnGuarded(
        [](std::function<QCoro::Task<void>()> loader, std::function<void()> done) -> QCoro::Task<void> {
            co_await loader();
            done();
        }(loader, done),
        QStringLiteral("loadMoreMessages"), [done](std::exception_ptr) { done(); });
}

void MessageListModel::reportRead(double messageId)
{
    Q_EMIT readReported(messageId);
    if (auto* chat = qobject_cast<ChatCubit*>(m_conversation.data()))
        chat->scheduleMarkAsReadCommon(qint64(messageId));
    else if (auto* channel = qobject_cast<ChannelChatCubit*>(m_conversation.data()))
        channel->scheduleMarkAsReadCommon(qint64(messageId));
}

void MessageListModel::setSelection(MessagesSelectCubit* selection)
{
    if (selection == m_selection)
        return;
    disconnect(m_selectionConnection);
    m_selection = selection;
    if (selection)
        m_selectionConnection = connect(selection, &CubitBase::stateChanged, this, [this] { pullSelection(); });
    Q_EMIT selectionChanged();
    pullSelection();
}

void MessageListModel::pullSelection()
{
    QSet<qint64> ids;
    if (m_selection) {
        for (const MessageEntity& message : m_selection->state().selectedMessages)
            ids.insert(message.id);
    }
    setSelectedIds(ids);
}

QString MessageListModel::dayLabel(double timestamp, const QString&) const
{
    const auto texts = LocaleSettings::instance().currentTranslations();
    return MessageParts::dayLabel(QDateTime::fromSecsSinceEpoch(qint64(timestamp)), QDateTime::currentDateTime(),
                                  *texts);
}

QString MessageListModel::timeText(double timestamp) const
{
    return formatTime(qint64(timestamp));
}
