/*
 * Turns domain requests for mute changes into the JSON that the subscription properties endpoint
 * takes. fromEntity flattens the updates into one list of property changes, and either toJson or
 * subscriptionDataText then serializes that list, wrapped in an object or as a bare array.
 */
#include "data/channels/dto/subscription_property_update_dto.h"

#include "domain/channels/entities/channel_requests.h"

SubscriptionPropertyUpdateDto SubscriptionPropertyUpdateDto::boolUpdate(qint64 streamId, bool isMuted)
{
    return SubscriptionPropertyUpdateDto{streamId, SubscriptionProperty::isMuted, SubscriptionValue(isMuted)};
}

OrderedJson SubscriptionPropertyUpdateDto::toJson() const
{
    return OrderedJson::object({{QStringLiteral("stream_id"), streamId},
                                {QStringLiteral("property"), enumToJson(property).toString()},
                                {QStringLiteral("value"), value.toOrderedJson()}});
}

UpdateSubscriptionSettingsRequestDto
UpdateSubscriptionSettingsRequestDto::fromEntity(const UpdateSubscriptionRequestEntity& request)
{
    UpdateSubscriptionSettingsRequestDto dto;
    // append takes the whole list from toDtoList, so the changes stay flat and keep the order of
    // the updates.
    for (const SubscriptionUpdateEntity& update : request.updates)
        dto.subscriptionData.append(toDtoList(update));
    return dto;
}

QList<SubscriptionPropertyUpdateDto> UpdateSubscriptionSettingsRequestDto::toDtoList(const SubscriptionUpdateEntity& update)
{
    return {SubscriptionPropertyUpdateDto::boolUpdate(update.streamId, update.isMuted)};
}

OrderedJson UpdateSubscriptionSettingsRequestDto::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const SubscriptionPropertyUpdateDto& update : subscriptionData)
        list.append(update.toJson());
    return OrderedJson::object({{QStringLiteral("subscription_data"), list}});
}

QString UpdateSubscriptionSettingsRequestDto::subscriptionDataText() const
{
    // For stream 7 being muted this gives [{"stream_id":7,"property":"is_muted","value":true}],
    // without the "subscription_data" key that toJson adds; no updates give [].
    OrderedJson list = OrderedJson::array();
    for (const SubscriptionPropertyUpdateDto& update : subscriptionData)
        list.append(update.toJson());
    return list.toCompactString();
}
