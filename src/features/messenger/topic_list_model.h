#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/channels/entities/topic_entity.h"
#include "features/messenger/view/message_preview.h"

#include <QColor>
#include <QString>
#include <optional>

class MessengerCubit;

// One topic of the shown channel.
struct ShownTopic {
    QString name;
    int unreadCount = 0;
    bool muted = false;
    QString senderName;
    // The newest message's server HTML; converted when a delegate asks.
    qint64 maxId = 0;
    QString previewHtml;

    bool operator==(const ShownTopic&) const = default;
};

// The loaded topics of one channel, as its chat row in the holder's state
// holds them now, keyed by name; empty while no channel is shown or its
// topics have not loaded.
class TopicListModel : public DiffingListModel<ShownTopic, QString> {
    Q_OBJECT
    Q_PROPERTY(QString channelTitle READ channelTitle NOTIFY channelChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY channelChanged)
    // The shown channel's chat id and colour ("" without one).
    Q_PROPERTY(double chatId READ chatId NOTIFY channelChanged)
    Q_PROPERTY(QString channelColor READ channelColor NOTIFY channelChanged)
    // The colour of mentioned names in the previews (the theme's primary).
    Q_PROPERTY(QColor mentionColor READ mentionColor WRITE setMentionColor NOTIFY mentionColorChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, UnreadCountRole, MutedRole, SenderNameRole, PreviewRole };
    Q_ENUM(Role)

    // Follows the holder's state from now on.
    explicit TopicListModel(const MessengerCubit* holder, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    // The channel whose topics show; none empties the list.
    void showChannel(std::optional<qint64> channelId);
    std::optional<qint64> channelId() const { return m_channelId; }
    QString channelTitle() const { return m_channelTitle; }
    bool isShown() const { return m_channelId.has_value(); }
    double chatId() const { return m_chatId; }
    QString channelColor() const { return m_channelColor; }
    QColor mentionColor() const { return m_mentionColor; }
    void setMentionColor(const QColor& color);
    void show(const QList<TopicEntity>& topics);

Q_SIGNALS:
    void channelChanged();
    void mentionColorChanged();

protected:
    QString keyOf(const ShownTopic& row) const override { return row.name; }
    QVariant roleData(const ShownTopic& row, int role) const override;
    // The preview compares by its source, not by converting both rows.
    QList<int> changedRoles(const ShownTopic& before, const ShownTopic& after) const override;

private:
    void follow();

    const MessengerCubit* m_holder;
    std::optional<qint64> m_channelId;
    QString m_channelTitle;
    double m_chatId = -1;
    QString m_channelColor;
    QColor m_mentionColor;
    mutable MessagePreview m_previews;
};
