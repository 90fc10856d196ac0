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

} // namespace DraftEntityMatcher
