/*
 * Holds one subscription and the reply that lists them, convertible from JSON, back to JSON and,
 * for a single subscription, to its domain entity.
 */
#pragma once

#include "core/utils/ordered_json.h"
#include "data/common/dto/response_dto.h"
#include "domain/channels/entities/subscription_entity.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// One subscription as the subscription list carries it.
struct SubscriptionDto {
    QString name;
    // Unset when the reply gave no list; an empty list means the channel was reported with no
    // subscribers.
    std::optional<QList<qint64>> subscribers;
    qint64 streamId = 0;
    QString description;
    QString color;
    bool isMuted = false;

    static SubscriptionDto fromJson(const JsonReader& reader);
    static SubscriptionDto fromJson(const QJsonObject& json) { return fromJson(JsonReader(json)); }
    // "name", "subscribers" (when present), "stream_id", "description", "color", "is_muted".
    OrderedJson toJson() const;
    SubscriptionEntity toEntity() const;

    // Compares every field, so an unset subscriber list differs from an empty one.
    bool operator==(const SubscriptionDto&) const = default;
};

struct SubscriptionsResponseDto : ResponseDto {
    QList<SubscriptionDto> subscriptions;

    static SubscriptionsResponseDto fromJson(const QJsonObject& json);
    OrderedJson toJson() const;
};
