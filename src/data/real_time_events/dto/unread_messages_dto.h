#pragma once

#include "domain/real_time_events/entities/unread_messages_entity.h"

#include <QList>
#include <QString>

class JsonReader;

// The registration's "unread_msgs": "streams" (stream_id, topic,
// unread_message_ids), "pms" and "huddles" (unread_message_ids), each list
// required.
struct UnreadMessagesDto {
    static UnreadMessagesEntity fromJson(const JsonReader& reader);
};

// The registration's "subscriptions": the ids of the muted channels. A
// server without "is_muted" says the same with "in_home_view" false.
struct MutedSubscriptionsDto {
    static QList<qint64> fromJson(const JsonReader& reader, const QString& key);
};
