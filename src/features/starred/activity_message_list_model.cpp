/*
 * Turns the messages held by an ActivityListCubit into rows for a QML list. Each state change runs
 * follow(), which rebuilds the whole row list and hands it to setRows() of the base class; views
 * then read single fields through roleData(). The rows hold finished text, so the HTML conversion
 * happens once per rebuild and not on each read.
 */
#include "features/starred/activity_message_list_model.h"

#include "features/starred/activity_list_cubit.h"

#include <QTextDocumentFragment>

namespace {

// The server's HTML as plain text: nothing of it is rendered or fetched.
QString plainText(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

// A message in stream "general" with subject "lunch" gives "#general > lunch"; a message without a
// stream gives an empty string.
QString placeOf(const MessageEntity& message)
{
    if (!message.displayRecipient.isStream())
        return {};
    return QStringLiteral("#") + message.displayRecipient.streamName() + QStringLiteral(" > ") + message.subject;
}

} // namespace

ActivityMessageListModel::ActivityMessageListModel(const ActivityListCubit* holder, QObject* parent)
    : DiffingListModel(parent), m_holder(holder)
{
    connect(holder, &CubitBase::stateChanged, this, &ActivityMessageListModel::follow);
    // The signal only reports later changes, so the state the holder already has is read here.
    follow();
}

QHash<int, QByteArray> ActivityMessageListModel::roleNames() const
{
    return {{MessageIdRole, "messageId"}, {SenderNameRole, "senderName"}, {AvatarUrlRole, "avatarUrl"},
            {TextRole, "text"},           {PlaceRole, "place"},           {TimestampRole, "timestamp"},
            {IsMeRole, "isMe"},           {IsStarredRole, "isStarred"}};
}

void ActivityMessageListModel::follow()
{
    const bool showsTopic = m_holder->showsTopic();
    const qint64 ownId = m_holder->shownOwnUserId();
    QList<ShownActivityMessage> rows;
    rows.reserve(m_holder->state().messages.size());
    for (const MessageEntity& message : m_holder->state().messages) {
        // A message without flags counts as having none, so its row is not starred.
        const QStringList flags = message.flags.value_or(QStringList());
        rows.append({message.id, message.senderFullName, message.avatarUrl.value_or(QString()),
                     plainText(message.content), showsTopic ? placeOf(message) : QString(), message.timestamp,
                     message.senderId == ownId, flags.contains(QStringLiteral("starred"))});
    }
    setRows(rows);
}

QVariant ActivityMessageListModel::roleData(const ShownActivityMessage& row, int role) const
{
    switch (role) {
    // QML numbers are doubles, which hold whole numbers exactly up to 2^53.
    case MessageIdRole: return double(row.messageId);
    case SenderNameRole: return row.senderName;
    case AvatarUrlRole: return row.avatarUrl;
    case TextRole: return row.text;
    case PlaceRole: return row.place;
    case TimestampRole: return double(row.timestamp);
    case IsMeRole: return row.isMe;
    case IsStarredRole: return row.isStarred;
    }
    return {};
}
