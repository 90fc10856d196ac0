/*
 * Copies a history query into its DTO, converting the anchor to JSON and each narrow term through
 * its own toDto.
 */
#include "domain/messages/entities/messages_request_entity.h"

#include "data/messages/dto/messages_request_dto.h"

MessagesRequestDto MessagesRequestEntity::toDto() const
{
    MessagesRequestDto dto;
    if (anchor)
        dto.anchor = anchor->toJson();
    // An absent narrow stays unset in the DTO, while an empty one is passed on as an empty list.
    if (narrow) {
        QList<MessageNarrowDto> terms;
        for (const MessageNarrowEntity& term : *narrow)
            terms.append(term.toDto());
        dto.narrow = terms;
    }
    dto.numBefore = numBefore;
    dto.numAfter = numAfter;
    dto.applyMarkdown = applyMarkdown;
    dto.clientGravatar = false;
    dto.includeAnchor = includeAnchor;
    dto.messageIds = messageIds;
    return dto;
}
