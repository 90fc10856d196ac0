#include "features/messages/message_list_model.h"

#include "core/config/app_constants.h"
#include "core/utils/spawn_guarded.h"
#include "core/utils/time_text.h"
#include "core/widgets/message/message_html_converter.h"
#include "core/widgets/message/message_parts.h"
#include "i18n/locale_settings.h"
#include "features/messages/message_list_change.h"
#include "features/messages/messages_select_cubit.h"

#include <algorithm>

namespace {

MessageListBuilder::Converter defaultConverter()
{
    auto converter = std::make_shared<MessageHtmlConverter>();
    return [converter](qint64 id, const QString& content, const QString& baseUrl) {
        return converter->convert(id, content, baseUrl);
    };
}

QString conversationTitle(const MessageEntity& message)
{
    return message.displayTitle();
}

QString deliveryName(MessageEntity::Delivery delivery)
{
    switch (delivery) {
    case MessageEntity::Delivery::sending: return QStringLiteral("sending");
    case MessageEntity::Delivery::failed: return QStringLiteral("failed");
    case MessageEntity::Delivery::delivered: break;
    }
    return QString();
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
        {DeliveryRole, "delivery"},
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
    case DeliveryRole: return deliveryName(m.delivery);
    default: return {};
    }
}

QList<int> MessageListModel::changedRoles(const MessageListRow& before, const MessageListRow& after) const
{
    if (before == after)
        return {};
    QList<int> roles = DiffingListModel::changedRoles(before, after);
    // A new body under unchanged roles (another organization's rendering).
    if (roles.isEmpty() && before.body != after.body)
        roles.append(ContentRole);
    return roles;
}

void MessageListModel::setMessages(const QList<MessageEntity>& oldestFirst)
{
    const std::optional<qint64> newest = rows().isEmpty() ? std::nullopt : std::optional(rows().constFirst().message.id);
    const int generation = m_generation;
    if (!applyChange(oldestFirst)) {
        m_messages = oldestFirst;
        rebuild();
    } else if (m_builder.refineFirstUnread(m_messages)) {
        // An older page put unread messages above the marker: it moves up.
        rebuild();
    }
    // A message came in below the newest one shown (not the first page, not
    // another conversation, not an older page above).
    if (newest && generation == m_generation && !rows().isEmpty() && rows().constFirst().message.id != *newest)
        Q_EMIT newestArrived(rows().constFirst().isMyMessage);
}

void MessageListModel::setKnownUnreadCount(int count)
{
    if (count == m_knownUnread)
        return;
    m_knownUnread = count;
    m_builder.setKnownUnread(count);
    Q_EMIT knownUnreadCountChanged();
    if (m_firstUnreadRow < 0 || m_firstUnreadRow >= rows().size())
        return;
    MessageListRow marked = rows()[m_firstUnreadRow];
    if (!marked.showUnreadMarker || marked.markerUnreadCount == m_builder.markerCount())
        return;
    marked.markerUnreadCount = m_builder.markerCount();
    replaceRange(m_firstUnreadRow, 1, {marked});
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
    QSet<qint64> flipped = m_builder.selectedIds();
    flipped.unite(ids).subtract(m_builder.selectedIds() & ids);
    m_builder.setSelectedIds(ids);
    if (!m_builder.idsUnique()) {
        rebuild();
        return;
    }
    // Only the rows whose mark flips change.
    std::vector<int> changed;
    for (qint64 id : std::as_const(flipped)) {
        if (const int row = rowOfMessage(double(id)); row >= 0)
            changed.push_back(row);
    }
    std::sort(changed.begin(), changed.end());
    for (int row : changed) {
        MessageListRow next = rows()[row];
        next.isSelected = ids.contains(next.message.id);
        replaceRange(row, 1, {next});
    }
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
    const bool none = rows().isEmpty();
    m_builder.setBaseUrl(organizationBaseUrl());
    setRows(m_builder.build(m_messages));
    m_rowByIdStale = true;
    m_descending = idsDescending(0, rows().size() - 1);
    const auto id = m_builder.firstUnreadId();
    setFirstUnreadRow(id ? rowOfMessage(double(*id)) : -1);
    if (none && !rows().isEmpty())
        Q_EMIT firstRowsArrived();
    if (another) {
        ++m_generation;
        Q_EMIT conversationGenerationChanged();
    }
}

bool MessageListModel::applyChange(const QList<MessageEntity>& next)
{
    // Beyond this many touched messages (and an eighth of the list) working
    // out every row costs no more.
    constexpr qsizetype fewTouched = 64;
    if (rows().isEmpty() || !m_builder.idsUnique())
        return false;
    m_builder.setBaseUrl(organizationBaseUrl());
    const auto change = MessageListChange::between(m_messages, next, std::max(fewTouched, next.size() / 8));
    if (!change)
        return false;
    QSet<qint64> arriving;
    for (qsizetype i = change->head; i < change->head + change->inserted; ++i) {
        if (m_builder.holds(next[i].id) || arriving.contains(next[i].id))
            return false;
        arriving.insert(next[i].id);
    }

    // Rows are counted newest first: the stretch starts at row `at` of both
    // the present and the next rows.
    const qsizetype size = next.size();
    const qsizetype at = change->tail;
    const qsizetype inserted = change->inserted;
    const qsizetype removed = change->removed;
    const QList<MessageListRow>& shown = rows();
    const auto messageAt = [&](qsizetype row) -> const MessageEntity& { return next[size - 1 - row]; };
    const auto shownRowOf = [&](qsizetype row) { return row < at ? row : row - inserted + removed; };

    // Days are worked out for new and touched messages only.
    QHash<qsizetype, int> days;
    int unread = 0;
    for (qsizetype row = at; row < at + inserted; ++row) {
        days.insert(row, m_builder.dayOf(messageAt(row).timestamp));
        unread += messageAt(row).isUnread() ? 1 : 0;
    }
    for (qsizetype row = at; row < at + removed; ++row)
        unread -= shown[row].message.isUnread() ? 1 : 0;
    std::vector<qsizetype> affected;
    for (qsizetype index : change->touched) {
        const qsizetype row = size - 1 - index;
        const MessageEntity& message = messageAt(row);
        const MessageEntity& before = shown[shownRowOf(row)].message;
        days.insert(row, message.timestamp == before.timestamp ? shown[shownRowOf(row)].day
                                                               : m_builder.dayOf(message.timestamp));
        unread += (message.isUnread() ? 1 : 0) - (before.isUnread() ? 1 : 0);
        affected.insert(affected.end(), {row - 1, row, row + 1});
    }
    m_builder.addUnread(unread);
    const auto dayAt = [&](qsizetype row) {
        const auto found = days.constFind(row);
        return found != days.cend() ? *found : shown[shownRowOf(row)].day;
    };
    const auto neighbour = [&](qsizetype row) {
        return row < 0 || row >= size ? MessageListBuilder::Neighbour{}
                                      : MessageListBuilder::Neighbour{&messageAt(row), dayAt(row)};
    };
    const auto rowAt = [&](qsizetype row) {
        const MessageEntity& message = messageAt(row);
        if (days.contains(row))
            return m_builder.rowAt(message, dayAt(row), neighbour(row - 1), neighbour(row + 1));
        return m_builder.rowAt(message, dayAt(row), neighbour(row - 1), neighbour(row + 1),
                               shown[shownRowOf(row)].body);
    };

    QList<MessageListRow> arrived;
    arrived.reserve(inserted);
    for (qsizetype row = at; row < at + inserted; ++row)
        arrived.append(rowAt(row));
    // The rows beside the stretch get new neighbours.
    if (removed > 0 || inserted > 0)
        affected.insert(affected.end(), {at - 1, at + inserted});
    const int markerRow = markerRowAfter(at, removed, arrived);
    if (unread != 0 && markerRow >= 0)
        affected.push_back(markerRow);
    std::sort(affected.begin(), affected.end());
    affected.erase(std::unique(affected.begin(), affected.end()), affected.end());
    std::erase_if(affected,
                  [&](qsizetype row) { return row < 0 || row >= size || (row >= at && row < at + inserted); });
    QList<MessageListRow> kept;
    kept.reserve(qsizetype(affected.size()));
    for (qsizetype row : affected)
        kept.append(rowAt(row));

    for (qsizetype row = at; row < at + removed; ++row)
        m_builder.forget(shown[row].message.id);
    m_messages = next;
    removeRange(at, removed);
    insertRange(at, arrived);
    for (qsizetype i = 0; i < kept.size(); ++i)
        replaceRange(affected[std::size_t(i)], 1, {kept[i]});
    if (removed > 0 || inserted > 0) {
        m_rowByIdStale = true;
        m_descending = m_descending && idsDescending(at - 1, at + inserted);
    }
    setFirstUnreadRow(markerRow);
    return true;
}

int MessageListModel::markerRowAfter(qsizetype at, qsizetype removed, const QList<MessageListRow>& inserted) const
{
    const auto id = m_builder.firstUnreadId();
    if (!id)
        return -1;
    if (m_firstUnreadRow >= 0 && m_firstUnreadRow < at)
        return m_firstUnreadRow;
    if (m_firstUnreadRow >= at + removed)
        return int(m_firstUnreadRow - removed + inserted.size());
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        if (inserted[i].message.id == *id)
            return int(at + i);
    }
    return -1;
}

void MessageListModel::setFirstUnreadRow(int row)
{
    if (row == m_firstUnreadRow)
        return;
    m_firstUnreadRow = row;
    Q_EMIT firstUnreadRowChanged();
}

bool MessageListModel::idsDescending(qsizetype first, qsizetype last) const
{
    const QList<MessageListRow>& all = rows();
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, all.size() - 1);
    for (qsizetype row = first; row < last; ++row) {
        if (all[row].message.id <= all[row + 1].message.id)
            return false;
    }
    return true;
}

void MessageListModel::reindex() const
{
    m_rowById.clear();
    m_rowById.reserve(rows().size());
    for (qsizetype i = 0; i < rows().size(); ++i)
        m_rowById.insert(rows()[i].message.id, int(i));
    m_rowByIdStale = false;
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
    if (m_descending) {
        const auto found = std::partition_point(all.cbegin(), all.cend(),
                                                [id](const MessageListRow& row) { return row.message.id > id; });
        return found != all.cend() && found->message.id == id ? int(found - all.cbegin()) : -1;
    }
    if (m_rowByIdStale)
        reindex();
    const int known = m_rowById.value(id, -1);
    return known >= 0 && known < all.size() && all[known].message.id == id ? known : -1;
}

int MessageListModel::firstUnreadRow() const
{
    return m_firstUnreadRow;
}

QString MessageListModel::organizationBaseUrl() const
{
    // The messages' links and pictures are on the server of the
    // conversation they came from, whatever organization is current now.
    return m_organizationBaseUrl.isEmpty() ? AppConstants::baseUrl() : m_organizationBaseUrl;
}

void MessageListModel::setConversation(ConversationSource* source)
{
    if (source == m_conversation)
        return;
    disconnect(m_conversationConnection);
    m_conversation = source;
    if (source)
        m_conversationConnection = connect(source, &ConversationSource::changed, this, &MessageListModel::pullMessages);
    Q_EMIT conversationChanged();
    pullMessages();
}

void MessageListModel::pullMessages()
{
    const bool before = loadingMore();
    if (ConversationSource* source = m_conversation.data()) {
        m_holderLoading = source->isLoadingMore();
        m_organizationBaseUrl = source->organizationBaseUrl();
        setMessages(source->messages());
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
        ConversationSource* source = m_conversation.data();
        if (!source)
            return;
        loader = [source] { return source->loadMore(); };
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
    if (ConversationSource* source = m_conversation.data())
        source->markRead(qint64(messageId));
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
