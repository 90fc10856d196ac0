#pragma once

#include "domain/messages/entities/message_entity.h"

#include <QList>
#include <optional>

// How pages and events join the loaded messages: an id already loaded is
// never added again.
namespace message_merging {

// The loaded messages and those arriving, each id once, in id order.
QList<MessageEntity> mergeInIdOrder(const QList<MessageEntity>& loaded, const QList<MessageEntity>& arriving);
// An older page before the loaded messages, without ids already loaded.
QList<MessageEntity> prependOlder(const QList<MessageEntity>& older, const QList<MessageEntity>& loaded);
// The first page's size: 25, or the unread run plus `extra` read messages before it.
qint64 firstPageSize(std::optional<qint64> unreadCount, qint64 extra);

} // namespace message_merging
