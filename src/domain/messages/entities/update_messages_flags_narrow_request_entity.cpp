/*
 * Copies a flag change over a narrow into its DTO, converting the anchor to JSON and appending the
 * terms in their given order.
 */
#include "domain/messages/entities/update_messages_flags_narrow_request_entity.h"

#include "data/messages/dto/update_messages_flags_narrow_request_dto.h"

UpdateMessagesFlagsNarrowRequestDto UpdateMessagesFlagsNarrowRequestEntity::toDto() const
{
    UpdateMessagesFlagsNarrowRequestDto dto;
    dto.anchor = anchor.toJson();
    dto.includeAnchor = includeAnchor;
    dto.numBefore = numBefore;
    dto.numAfter = numAfter;
    for (const MessageNarrowEntity& term : narrow)
        dto.narrow.append(term.toDto());
    dto.op = op;
    dto.flag = flag;
    return dto;
}
