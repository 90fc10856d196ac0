/*
 * Reads the unread message ids and the muted channels from a registration reply. Channel messages
 * stay grouped by stream and topic, while direct messages are merged into one list.
 */
#include "data/real_time_events/dto/unread_messages_dto.h"

#include "core/utils/json_reader.h"
#include "data/messages/dto/wire_number.h"

UnreadMessagesEntity UnreadMessagesDto::fromJson(const JsonReader& reader)
{
    UnreadMessagesEntity entity;
    const QString ids = QStringLiteral("unread_message_ids");
    entity.topics = reader.requireObjectList<UnreadMessagesEntity::Topic>(
        QStringLiteral("streams"), [&ids](const JsonReader& topic) {
            return UnreadMessagesEntity::Topic{WireNumber::require(topic, QStringLiteral("stream_id")),
                                               topic.requireString(QStringLiteral("topic")),
                                               WireNumber::requireList(topic, ids)};
        });
    // Both kinds of direct chat end up in one flat list: ids 1 and 2 under "pms" and 3 under
    // "huddles" give 1, 2, 3. Which chat an id came from is not kept.
    for (const QString& key : {QStringLiteral("pms"), QStringLiteral("huddles")}) {
        const QList<QList<qint64>> lists = reader.requireObjectList<QList<qint64>>(
            key, [&ids](const JsonReader& chat) { return WireNumber::requireList(chat, ids); });
        for (const QList<qint64>& list : lists)
            entity.direct += list;
    }
    return entity;
}

QList<qint64> MutedSubscriptionsDto::fromJson(const JsonReader& reader, const QString& key)
{
    const QList<std::optional<qint64>> subscriptions = reader.requireObjectList<std::optional<qint64>>(
        key, [](const JsonReader& subscription) -> std::optional<qint64> {
            const qint64 streamId = WireNumber::require(subscription, QStringLiteral("stream_id"));
            const std::optional<bool> muted = subscription.optionalBool(QStringLiteral("is_muted"));
            // "is_muted" wins when it is present. Otherwise "in_home_view" false means muted, and
            // with neither key the channel counts as not muted.
            const bool isMuted = muted ? *muted : !subscription.optionalBool(QStringLiteral("in_home_view")).value_or(true);
            return isMuted ? std::optional<qint64>(streamId) : std::nullopt;
        });
    // The first pass yields an entry for every subscription, empty for those not muted; this one
    // keeps the ids alone.
    QList<qint64> muted;
    for (const std::optional<qint64>& id : subscriptions) {
        if (id)
            muted.append(*id);
    }
    return muted;
}
