#pragma once

#include "domain/messages/entities/message_anchor.h"
#include "domain/messages/entities/message_narrow_entity.h"

#include <QList>
#include <optional>

// A history query: a narrow, an anchor and the counts around it, or a list of ids.
struct MessagesRequestEntity {
    std::optional<MessageAnchor> anchor;
    std::optional<QList<MessageNarrowEntity>> narrow;
    std::optional<qint64> numBefore;
    std::optional<qint64> numAfter;
    bool applyMarkdown = true;
    bool clientGravatar = false;
    bool includeAnchor = true;
    std::optional<QList<qint64>> messageIds;

    bool operator==(const MessagesRequestEntity&) const = default;
};
