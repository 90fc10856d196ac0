#pragma once

#include "features/messages/message_list_model.h"

#include <QAbstractListModel>
#include <QPointer>

// The reaction chips of one message of a message list: one per emoji name
// in order of first appearance, with its count and whether the own user is
// among those who chose it. Follows the row's changes.
class ReactionChipsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(MessageListModel* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double messageId READ messageId WRITE setMessageId NOTIFY sourceChanged)
    Q_PROPERTY(double myUserId READ myUserId WRITE setMyUserId NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { EmojiNameRole = Qt::UserRole + 1, EmojiCodeRole, EmojiRole, CountRole, MineRole };
    Q_ENUM(Role)

    struct Chip {
        QString name;
        QString code;
        int count = 0;
        bool mine = false;
        bool operator==(const Chip&) const = default;
    };

    explicit ReactionChipsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    MessageListModel* source() const { return m_source; }
    void setSource(MessageListModel* source);
    double messageId() const { return double(m_messageId); }
    void setMessageId(double id);
    double myUserId() const { return double(m_myUserId); }
    void setMyUserId(double id);
    int count() const { return int(m_chips.size()); }

    static QList<Chip> chipsOf(const MessageEntity& message, qint64 myUserId);

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

private:
    void refresh();

    QPointer<MessageListModel> m_source;
    QMetaObject::Connection m_connection;
    qint64 m_messageId = -1;
    qint64 m_myUserId = -1;
    QList<Chip> m_chips;
};
