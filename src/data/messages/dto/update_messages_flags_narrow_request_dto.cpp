#include "data/messages/dto/update_messages_flags_narrow_request_dto.h"

HttpQuery UpdateMessagesFlagsNarrowRequestDto::toQuery() const
{
    return {{QStringLiteral("anchor"), anchor},
            {QStringLiteral("include_anchor"), includeAnchor},
            {QStringLiteral("num_before"), numBefore},
            {QStringLiteral("num_after"), numAfter},
            {QStringLiteral("narrow"), MessageNarrowDto::listToJsonText(narrow)},
            {QStringLiteral("op"), op},
            {QStringLiteral("flag"), flag}};
}
