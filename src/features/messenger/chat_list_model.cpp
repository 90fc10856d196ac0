#include "features/messenger/chat_list_model.h"

#include "features/messenger/messenger_cubit.h"

#include <QLocale>
#include <QRegularExpression>

ChatListModel::ChatListModel(const MessengerCubit* holder, QObject* parent)
    : DiffingListModel(parent), m_holder(holder)
{
    connect(holder, &CubitBase::stateChanged, this, &ChatListModel::follow);
    follow();
}

void ChatListModel::follow()
{
    show(m_holder->state().visibleChats(), QDateTime::currentDateTime());
}

QHash<int, QByteArray> ChatListModel::roleNames() const
{
    return {{ChatIdRole, "chatId"},       {TitleRole, "title"},
            {PreviewRole, "preview"},     {TimeRole, "time"},
            {UnreadCountRole, "unreadCount"}, {AvatarUrlRole, "avatarUrl"}};
}

void ChatListModel::show(const QList<ChatEntity>& chats, const QDateTime& now)
{
    QList<ShownChat> rows;
    rows.reserve(chats.size());
    for (const ChatEntity& chat : chats)
        rows.append(shownChat(chat, now));
    setRows(rows);
}

ShownChat ChatListModel::shownChat(const ChatEntity& chat, const QDateTime& now)
{
    return {chat.chatId,
            chat.displayTitle,
            plainPreview(chat.lastMessagePreview),
            shownTime(chat.lastMessageDate, now),
            int(chat.unreadMessages.size()),
            chat.avatarUrl.value_or(QString())};
}

QString ChatListModel::plainPreview(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString text = html;
    // Block ends become spaces so that paragraphs do not run together.
    text.replace(tag, QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.replace(space, QStringLiteral(" ")).trimmed();
}

QString ChatListModel::shownTime(const QDateTime& time, const QDateTime& now)
{
    if (!time.isValid())
        return {};
    const QDateTime local = time.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        return local.toString(QStringLiteral("HH:mm"));
    return QLocale().toString(local.date(), QLocale::ShortFormat);
}

QVariant ChatListModel::roleData(const ShownChat& row, int role) const
{
    switch (role) {
    case ChatIdRole: return row.chatId;
    case TitleRole: return row.title;
    case PreviewRole: return row.preview;
    case TimeRole: return row.time;
    case UnreadCountRole: return row.unreadCount;
    case AvatarUrlRole: return row.avatarUrl;
    default: return {};
    }
}
