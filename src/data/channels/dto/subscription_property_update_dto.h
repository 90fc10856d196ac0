#pragma once

#include "core/utils/ordered_json.h"
#include "domain/channels/entities/subscription_property.h"
#include "domain/channels/entities/subscription_value.h"

#include <QList>

struct UpdateSubscriptionRequestEntity;
struct SubscriptionUpdateEntity;

// One property change of one subscription.
struct SubscriptionPropertyUpdateDto {
    qint64 streamId = 0;
    SubscriptionProperty property = SubscriptionProperty::isMuted;
    SubscriptionValue value = false;

    static SubscriptionPropertyUpdateDto boolUpdate(qint64 streamId, bool isMuted);
    // "stream_id", "property", "value", in that order.
    OrderedJson toJson() const;
};

// Property changes as the subscription properties endpoint takes them.
struct UpdateSubscriptionSettingsRequestDto {
    QList<SubscriptionPropertyUpdateDto> subscriptionData;

    static UpdateSubscriptionSettingsRequestDto fromEntity(const UpdateSubscriptionRequestEntity& request);
    // Each update expands to its one "is_muted" change.
    static QList<SubscriptionPropertyUpdateDto> toDtoList(const SubscriptionUpdateEntity& update);

    // {"subscription_data": [...]}
    OrderedJson toJson() const;
    // The compact JSON array of the changes, the "subscription_data" form value.
    QString subscriptionDataText() const;
};
