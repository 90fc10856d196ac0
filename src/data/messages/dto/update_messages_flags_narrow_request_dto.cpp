/*
 * Turns a flag change by narrow from its entity into query values. toDto() copies the request and
 * converts each narrow term in order; toQuery() then names the fields for the wire.
 */
#include "data/messages/dto/update_messages_flags_narrow_request_dto.h"

#include "domain/messages/entities/update_messages_flags_narrow_request_entity.h"

HttpQuery UpdateMessagesFlagsNarrowRequestDto::toQuery() const
{
    // The whole list of narrow terms travels as one JSON text under a single key.
    return {{QStringLiteral("anchor"), anchor},
            {QStringLiteral("include_anchor"), includeAnchor},
            {QStringLiteral("num_before"), numBefore},
            {QStringLiteral("num_after"), numAfter},
            {QStringLiteral("narrow"), MessageNarrowDto::listToJsonText(narrow)},
            {QStringLiteral("op"), op},
            {QStringLiteral("flag"), flag}};
}

UpdateMessagesFlagsNarrowRequestDto toDto(const UpdateMessagesFlagsNarrowRequestEntity& request)
{
    UpdateMessagesFlagsNarrowRequestDto dto;
    // The anchor is held in its wire form from here on, so toQuery() passes it on unchanged.
    dto.anchor = request.anchor.toJson();
    dto.includeAnchor = request.includeAnchor;
    dto.numBefore = request.numBefore;
    dto.numAfter = request.numAfter;
    for (const MessageNarrowEntity& term : request.narrow)
        dto.narrow.append(toDto(term));
    dto.op = request.op;
    dto.flag = request.flag;
    return dto;
}
