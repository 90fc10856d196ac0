#pragma once

#include <QList>
#include <QString>
#include <optional>

struct ChannelEntity;

// One subscribed channel with the user's own settings.
struct SubscriptionEntity {
    qint64 streamId = 0;
    QString name;
    std::optional<QList<qint64>> subscribers;  // absent when fetched without subscribers
    QString description;
    QString color;  // as received
    bool isMuted = false;

    // The six fields with no topics and no unread messages.
    ChannelEntity toChannelEntity() const;

    // The stand-in for a channel missing from the subscription list.
    static SubscriptionEntity fake(qint64 streamId = -1, QString name = QStringLiteral("Fake channel"),
                                   std::optional<QList<qint64>> subscribers = std::nullopt,
                                   QString description = QStringLiteral("Mock subscription"),
                                   QString color = QStringLiteral("#CCCCCC"), bool isMuted = false);

    bool operator==(const SubscriptionEntity&) const = default;
};
