#pragma once

#include "domain/messages/entities/message_entity.h"

#include <QList>
#include <QString>

// The text a conversation screen sends and what the composer gets back when
// a send fails.
class ConversationSend {
public:
    // The quote blocks of the waiting messages joined by "\n", then "\n" and
    // the typed text. The "\n" before the text is always there (the holders
    // trim or collapse it).
    static QString content(const QList<MessageEntity>& waiting, const QString& text);
    // A refused send gives its text back in front of anything typed since.
    static QString restoredText(const QString& sent, const QString& typedSince);
};
