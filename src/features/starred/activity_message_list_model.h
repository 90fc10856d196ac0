#pragma once

#include "core/models/diffing_list_model.h"

#include <QString>

class ActivityListCubit;

// One message of an activity list as its page shows it.
struct ShownActivityMessage {
    qint64 messageId = -1;
    QString senderName;
    QString avatarUrl;
    QString text;  // the rendered content as plain text
    QString place;  // "#channel > topic" when the list shows topics, else ""
    qint64 timestamp = 0;
    bool isMe = false;
    bool isStarred = false;

    bool operator==(const ShownActivityMessage&) const = default;
};

// The messages of one activity list, oldest first, keyed by message id: an
// older page inserts rows in front, a live change touches one row.
class ActivityMessageListModel : public DiffingListModel<ShownActivityMessage> {
    Q_OBJECT
public:
    enum Role {
        MessageIdRole = Qt::UserRole + 1,
        SenderNameRole,
        AvatarUrlRole,
        TextRole,
        PlaceRole,
        TimestampRole,
        IsMeRole,
        IsStarredRole,
    };
    Q_ENUM(Role)

    // Follows the holder's state from now on.
    explicit ActivityMessageListModel(const ActivityListCubit* holder, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    qint64 keyOf(const ShownActivityMessage& row) const override { return row.messageId; }
    QVariant roleData(const ShownActivityMessage& row, int role) const override;

private:
    void follow();

    const ActivityListCubit* m_holder;
};
