/*
 * Builds the Markdown text that quotes one message, from the sender's name and id and a chosen
 * body.
 */
#include "domain/messages/utils/message_quote.h"

#include "domain/messages/entities/message_entity.h"

// For a sender Ann with id 7 the mention is "@_**Ann|7**". A present but empty `text` is quoted as
// empty; only an absent one falls back to the content.
QString generateMessageQuote(const MessageEntity& message, const std::optional<QString>& text)
{
    // "[писал/а]" stays Russian in every interface language.
    return QStringLiteral("@_**") + message.senderFullName + QLatin1Char('|') + QString::number(message.senderId)
         + QStringLiteral("** [писал/а]:\n```quote\n") + text.value_or(message.content) + QStringLiteral("\n```\n");
}
