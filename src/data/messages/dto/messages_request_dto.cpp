/*
 * Builds the history query in two steps: toDto maps the domain request to wire fields, then
 * toQuery lays them out as parameters. An absent anchor or count is omitted, while an absent
 * narrow or id list is sent as the text "null".
 */
#include "data/messages/dto/messages_request_dto.h"

#include "data/messages/dto/id_list_text.h"
#include "domain/messages/entities/messages_request_entity.h"

// No narrow gives "null", but a present, empty one gives "[]".
QString MessagesRequestDto::narrowText() const
{
    return narrow ? MessageNarrowDto::listToJsonText(*narrow) : QStringLiteral("null");
}

QString MessagesRequestDto::messageIdsText() const
{
    return messageIds ? idListText(*messageIds) : QStringLiteral("null");
}

HttpQuery MessagesRequestDto::toQuery() const
{
    HttpQuery query;
    if (anchor)
        query.append({QStringLiteral("anchor"), *anchor});
    query.append({QStringLiteral("narrow"), narrowText()});
    if (numBefore)
        query.append({QStringLiteral("num_before"), *numBefore});
    if (numAfter)
        query.append({QStringLiteral("num_after"), *numAfter});
    query.append({QStringLiteral("apply_markdown"), applyMarkdown});
    // Written as a literal, so the clientGravatar field has no effect on the query.
    query.append({QStringLiteral("client_gravatar"), false});
    query.append({QStringLiteral("include_anchor"), includeAnchor});
    query.append({QStringLiteral("message_ids"), messageIdsText()});
    return query;
}

MessagesRequestDto toDto(const MessagesRequestEntity& request)
{
    MessagesRequestDto dto;
    if (request.anchor)
        dto.anchor = request.anchor->toJson();
    // Keeps absent and empty apart: dto.narrow is set even when the request's list has no terms.
    if (request.narrow) {
        QList<MessageNarrowDto> terms;
        for (const MessageNarrowEntity& term : *request.narrow)
            terms.append(toDto(term));
        dto.narrow = terms;
    }
    dto.numBefore = request.numBefore;
    dto.numAfter = request.numAfter;
    dto.applyMarkdown = request.applyMarkdown;
    dto.clientGravatar = false;
    dto.includeAnchor = request.includeAnchor;
    dto.messageIds = request.messageIds;
    return dto;
}
