#pragma once

#include <QList>
#include <QString>
#include <optional>

struct DraftEntity;

// Which conversation a draft belongs to.
namespace DraftEntityMatcher {

// `to` is exactly [streamId] and, when a topic is given, the topic is exactly it.
bool matchesChannel(const DraftEntity& draft, qint64 streamId, const std::optional<QString>& topic = std::nullopt);
// `to` and `userIds` hold the same ids, whatever the order or repetitions.
bool matchesUsers(const DraftEntity& draft, const QList<qint64>& userIds);
// The same conversation whether or not either list names the own user:
// both are compared without it (the chat with oneself keeps it).
bool matchesConversation(const DraftEntity& draft, const QList<qint64>& userIds, std::optional<qint64> ownId);
// A direct or group conversation's recipients as a draft names them: its
// users without the own one, or the own one alone in the chat with oneself.
QList<qint64> recipientsOf(const QList<qint64>& userIds, std::optional<qint64> ownId);

} // namespace DraftEntityMatcher
