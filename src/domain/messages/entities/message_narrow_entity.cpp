/*
 * Maps one filter term to its DTO, with the operator in wire form.
 */
#include "domain/messages/entities/message_narrow_entity.h"

#include "data/messages/dto/message_narrow_dto.h"

MessageNarrowDto MessageNarrowEntity::toDto() const
{
    return MessageNarrowDto{enumToWire(op), operand};
}
