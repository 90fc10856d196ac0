#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/channels/entities/topic_entity.h"

#include <QString>
#include <optional>

class MessengerCubit;

// One topic of the shown channel.
struct ShownTopic {
    QString name;
    int unreadCount = 0;
    bool muted = false;

    bool operator==(const ShownTopic&) const = default;
};

// The loaded topics of one channel, as its chat row in the holder's state
// holds them now, keyed by name; empty while no channel is shown or its
// topics have not loaded.
class TopicListModel : public DiffingListModel<ShownTopic, QString> {
    Q_OBJECT
    Q_PROPERTY(QString channelTitle READ channelTitle NOTIFY channelChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY channelChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, UnreadCountRole, MutedRole };
    Q_ENUM(Role)

    // Follows the holder's state from now on.
    explicit TopicListModel(const MessengerCubit* holder, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    // The channel whose topics show; none empties the list.
    void showChannel(std::optional<qint64> channelId);
    std::optional<qint64> channelId() const { return m_channelId; }
    QString channelTitle() const { return m_channelTitle; }
    bool isShown() const { return m_channelId.has_value(); }
    void show(const QList<TopicEntity>& topics);

Q_SIGNALS:
    void channelChanged();

protected:
    QString keyOf(const ShownTopic& row) const override { return row.name; }
    QVariant roleData(const ShownTopic& row, int role) const override;

private:
    void follow();

    const MessengerCubit* m_holder;
    std::optional<qint64> m_channelId;
    QString m_channelTitle;
};
