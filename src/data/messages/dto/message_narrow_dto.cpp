/*
 * Turns narrow terms into the compact JSON text a request carries. Terms are built as OrderedJson
 * so that "operator" stays ahead of "operand".
 */
#include "data/messages/dto/message_narrow_dto.h"

#include "domain/messages/entities/message_narrow_entity.h"

OrderedJson MessageNarrowDto::toJson() const
{
    OrderedJson value;
    if (const auto* text = std::get_if<QString>(&operand)) {
        value = *text;
    } else if (const auto* number = std::get_if<qint64>(&operand)) {
        value = *number;
    } else {
        // The remaining alternative is a list of ids: 5 and 7 give [5,7]. A new operand type would
        // need its own branch, since std::get throws on a mismatch.
        value = OrderedJson::array();
        for (qint64 id : std::get<QList<qint64>>(operand))
            value.append(id);
    }
    return OrderedJson::object({{QStringLiteral("operator"), op}, {QStringLiteral("operand"), value}});
}

QString MessageNarrowDto::listToJsonText(const QList<MessageNarrowDto>& narrow)
{
    OrderedJson list = OrderedJson::array();
    for (const MessageNarrowDto& term : narrow)
        list.append(term.toJson());
    return list.toCompactString();
}

MessageNarrowDto toDto(const MessageNarrowEntity& term)
{
    return MessageNarrowDto{enumToWire(term.op), term.operand};
}
