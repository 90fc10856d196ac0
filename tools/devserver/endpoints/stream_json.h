#pragma once

#include <QHash>
#include <QJsonObject>

namespace devserver {

class ChatStore;
class Organization;
struct Channel;

// Channel and subscription objects with every key the API documentation
// lists as always present at the feature level the server claims.
namespace stream_json {

// A channel's oldest message and newest timestamp. Lists of many channels
// gather them in one pass over the history instead of one per channel.
struct Activity {
    qint64 firstMessageId = -1;  // -1: no message
    qint64 newestTimestamp = 0;
};
using Activities = QHash<qint64, Activity>;  // by channel id
Activities activities(ChatStore& chat);

QJsonObject stream(Organization& organization, const Channel& channel, const Activities* known = nullptr);
// The user's subscription: the channel plus the user's own settings.
// `subscribers`: none, every member ("true") or the partial list ("partial").
enum class Subscribers { None, All, Partial };
QJsonObject subscription(Organization& organization, const Channel& channel, qint64 userId,
                         Subscribers subscribers = Subscribers::None, const Activities* known = nullptr);
// The description as the server renders it.
QString renderedDescription(Organization& organization, const QString& description);

} // namespace stream_json
} // namespace devserver
