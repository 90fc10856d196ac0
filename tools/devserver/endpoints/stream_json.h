#pragma once

#include <QJsonObject>

namespace devserver {

class Organization;
struct Channel;

// Channel and subscription objects with every key the API documentation
// lists as always present at the feature level the server claims.
namespace stream_json {

QJsonObject stream(Organization& organization, const Channel& channel);
// The user's subscription: the channel plus the user's own settings.
// `subscribers`: none, every member ("true") or the partial list ("partial").
enum class Subscribers { None, All, Partial };
QJsonObject subscription(Organization& organization, const Channel& channel, qint64 userId,
                         Subscribers subscribers = Subscribers::None);
// The description as the server renders it.
QString renderedDescription(Organization& organization, const QString& description);

} // namespace stream_json
} // namespace devserver
