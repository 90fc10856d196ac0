#pragma once

#include "domain/messages/entities/message_entity.h"

#include <QList>
#include <optional>

// The state of one activity list (starred, mentions, reactions): its
// messages oldest first and the paging marks.
struct ActivityListState {
    QList<MessageEntity> messages;
    // The oldest listed message: the anchor of the next older page.
    std::optional<qint64> lastMessageId;
    bool isLoadingMore = false;
    // Once the server said the oldest match was reached; never turns false.
    bool isAllLoaded = false;
    // The first page failed and none has come since.
    bool firstPageFailed = false;

    bool operator==(const ActivityListState&) const = default;
};
