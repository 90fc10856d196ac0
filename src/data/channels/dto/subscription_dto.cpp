/*
 * Reads the subscription list reply into DTOs, writes it back as ordered JSON and converts single
 * subscriptions to entities. The reply's fromJson reads the envelope, then runs
 * SubscriptionDto::fromJson on each list element; toJson walks the same path in reverse. An
 * unknown subscriber list stays distinct from an empty one throughout.
 */
#include "data/channels/dto/subscription_dto.h"

#include "core/utils/server_text.h"
#include "data/messages/dto/wire_number.h"

SubscriptionDto SubscriptionDto::fromJson(const JsonReader& reader)
{
    SubscriptionDto dto;
    dto.name = server_text::channelName(reader.requireString(QStringLiteral("name")));
    // A missing or null key leaves the optional unset, meaning the members are unknown, while []
    // gives a set but empty list.
    if (reader.has(QStringLiteral("subscribers")) && !reader.object().value(QStringLiteral("subscribers")).isNull())
        dto.subscribers = WireNumber::requireList(reader, QStringLiteral("subscribers"));
    dto.streamId = WireNumber::require(reader, QStringLiteral("stream_id"));
    dto.description = reader.requireString(QStringLiteral("description"));
    dto.color = reader.requireString(QStringLiteral("color"));
    dto.isMuted = reader.requireBool(QStringLiteral("is_muted"));
    return dto;
}

OrderedJson SubscriptionDto::toJson() const
{
    OrderedJson json = OrderedJson::object({{QStringLiteral("name"), name}});
    // Tests the optional, not the list: an empty list is still written as [], while an unset one
    // leaves the key out, so a null read earlier is not written back.
    if (subscribers) {
        OrderedJson ids = OrderedJson::array();
        for (qint64 id : *subscribers)
            ids.append(id);
        json.insert(QStringLiteral("subscribers"), ids);
    }
    json.insert(QStringLiteral("stream_id"), streamId);
    json.insert(QStringLiteral("description"), description);
    json.insert(QStringLiteral("color"), color);
    json.insert(QStringLiteral("is_muted"), isMuted);
    return json;
}

SubscriptionEntity SubscriptionDto::toEntity() const
{
    return SubscriptionEntity{streamId, name, subscribers, description, color, isMuted};
}

SubscriptionsResponseDto SubscriptionsResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    SubscriptionsResponseDto dto;
    dto.readEnvelopeInto(reader);
    // The lambda picks the JsonReader overload of fromJson, which also has a QJsonObject one.
    dto.subscriptions = reader.requireObjectList<SubscriptionDto>(
        QStringLiteral("subscriptions"), [](const JsonReader& element) { return SubscriptionDto::fromJson(element); });
    return dto;
}

OrderedJson SubscriptionsResponseDto::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const SubscriptionDto& subscription : subscriptions)
        list.append(subscription.toJson());
    return OrderedJson::object(
        {{QStringLiteral("msg"), msg}, {QStringLiteral("result"), result}, {QStringLiteral("subscriptions"), list}});
}
