/*
 * Joins quote blocks and typed text into one message, and puts a refused text back before newer
 * typing.
 */
#include "features/chat/conversation_send.h"

#include <QStringList>

QString ConversationSend::content(const QList<MessageEntity>& waiting, const QString& text)
{
    QStringList blocks;
    blocks.reserve(waiting.size());
    for (const MessageEntity& message : waiting)
        blocks.append(message.makeForwardedContent());
    // With nothing waiting the join is empty, so "hi" goes out as "\nhi".
    return blocks.join(QLatin1Char('\n')) + QLatin1Char('\n') + text;
}

QString ConversationSend::restoredText(const QString& sent, const QString& typedSince)
{
    if (sent.isEmpty())
        return typedSince;
    if (typedSince.isEmpty())
        return sent;
    return sent + QLatin1Char('\n') + typedSince;
}
