/*
 * Turns the reactions of one message into rows for a view. Setting the source, the message id or
 * the own user id leads to refresh(), and so does a dataChanged of the source. It rebuilds the
 * chips through chipsOf() and resets the model only when they differ from the shown ones.
 */
#include "features/messages/reaction_chips_model.h"

#include "core/widgets/emoji/emoji_code.h"

ReactionChipsModel::ReactionChipsModel(QObject* parent) : QAbstractListModel(parent) {}

QList<ReactionChipsModel::Chip> ReactionChipsModel::chipsOf(const MessageEntity& message, qint64 myUserId)
{
    QList<Chip> chips;
    for (const auto& [name, details] : message.aggregatedReactions())
        chips.append({name, details.emojiCode, int(details.count), details.userIds.contains(myUserId)});
    return chips;
}

int ReactionChipsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a chip, and chips have no children in a flat list.
    return parent.isValid() ? 0 : int(m_chips.size());
}

QVariant ReactionChipsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Chip& chip = m_chips.at(index.row());
    switch (role) {
    case EmojiNameRole: return chip.name;
    case EmojiCodeRole: return chip.code;
    case EmojiRole: return emojiCharacter(chip.code);
    case CountRole: return chip.count;
    case MineRole: return chip.mine;
    default: return {};
    }
}

QHash<int, QByteArray> ReactionChipsModel::roleNames() const
{
    return {{EmojiNameRole, "emojiName"}, {EmojiCodeRole, "emojiCode"}, {EmojiRole, "emoji"},
            {CountRole, "reactionCount"}, {MineRole, "mine"}};
}

void ReactionChipsModel::setSource(MessageListModel* source)
{
    if (source == m_source)
        return;
    // The former source must stop driving refresh() before the new one takes its place; with no
    // connection made yet this does nothing.
    disconnect(m_connection);
    m_source = source;
    if (source)
        m_connection = connect(source, &QAbstractItemModel::dataChanged, this, [this] { refresh(); });
    Q_EMIT sourceChanged();
    refresh();
}

void ReactionChipsModel::setMessageId(double id)
{
    if (qint64(id) == m_messageId)
        return;
    m_messageId = qint64(id);
    Q_EMIT sourceChanged();
    refresh();
}

void ReactionChipsModel::setMyUserId(double id)
{
    if (qint64(id) == m_myUserId)
        return;
    m_myUserId = qint64(id);
    Q_EMIT sourceChanged();
    refresh();
}

void ReactionChipsModel::refresh()
{
    // A destroyed source leaves the QPointer null. Without a source or a row the list of chips is
    // empty.
    const MessageListRow* row = m_source ? m_source->rowOf(m_messageId) : nullptr;
    QList<Chip> chips = row ? chipsOf(row->message, m_myUserId) : QList<Chip>();
    if (chips == m_chips)
        return;
    // Compared before the move below, after which m_chips already has the new size.
    const bool countChanges = chips.size() != m_chips.size();
    beginResetModel(); // a handful of chips
    m_chips = std::move(chips);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}
