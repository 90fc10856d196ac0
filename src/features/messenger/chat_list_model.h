#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/chats/entities/chat_entity.h"

#include <QDateTime>
#include <QString>

class MessengerCubit;

// One chat row as the list shows it, its texts worked out once per state.
struct ShownChat {
    qint64 chatId = 0;
    QString title;
    QString preview;
    QString time;
    int unreadCount = 0;
    QString avatarUrl;

    bool operator==(const ShownChat&) const = default;
};

// The chats the messenger list shows (the search result, else the selected
// folder's chats), in the holder's order, one row per chat keyed by its id:
// a new message or a read moves or touches only the rows it concerns.
class ChatListModel : public DiffingListModel<ShownChat> {
    Q_OBJECT
public:
    enum Role { ChatIdRole = Qt::UserRole + 1, TitleRole, PreviewRole, TimeRole, UnreadCountRole, AvatarUrlRole };
    Q_ENUM(Role)

    // Follows the holder's state from now on.
    explicit ChatListModel(const MessengerCubit* holder, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    void show(const QList<ChatEntity>& chats, const QDateTime& now);

    static ShownChat shownChat(const ChatEntity& chat, const QDateTime& now);
    // The message's text without its markup, on one line.
    static QString plainPreview(const QString& html);
    // "HH:mm" for a time of today (local), else the locale's short date.
    static QString shownTime(const QDateTime& time, const QDateTime& now);

protected:
    qint64 keyOf(const ShownChat& row) const override { return row.chatId; }
    QVariant roleData(const ShownChat& row, int role) const override;

private:
    void follow();

    const MessengerCubit* m_holder;
};
