#pragma once

#include "core/http_adapters/http_query_value.h"
#include "data/messages/dto/message_narrow_dto.h"

#include <optional>

struct MessagesRequestEntity;


// The history query on the wire.
struct MessagesRequestDto {
    std::optional<QString> anchor;
    std::optional<QList<MessageNarrowDto>> narrow;
    std::optional<qint64> numBefore;
    std::optional<qint64> numAfter;
    bool applyMarkdown = true;
    bool clientGravatar = false;
    bool includeAnchor = true;
    std::optional<QList<qint64>> messageIds;

    // "narrow" and "message_ids" as JSON texts ("null" when absent).
    QString narrowText() const;
    QString messageIdsText() const;
    // anchor, narrow, num_before, num_after, apply_markdown, client_gravatar,
    // include_anchor, message_ids; the anchor and the counts left out when absent.
    HttpQuery toQuery() const;
};

// The gravatar flag always goes out false.
MessagesRequestDto toDto(const MessagesRequestEntity& request);
