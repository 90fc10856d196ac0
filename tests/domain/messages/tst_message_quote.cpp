/*
 * Pins the exact text of a quoted reply: a mention built from name and id, the Russian "wrote"
 * label, then a fenced quote block ending in a newline.
 */
#include "domain/messages/entities/message_entity.h"
#include "domain/messages/utils/message_quote.h"

#include <QtTest>

// The quote block the composer puts before a reply.
class TstMessageQuote : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quote()
    {
        // Without a second argument the message content is quoted as it stands, markup included.
        MessageEntity message = MessageEntity::fake();
        message.senderFullName = QStringLiteral("Ann");
        message.senderId = 7;
        message.content = QStringLiteral("<p>Hello</p>");
        QCOMPARE(generateMessageQuote(message),
                 QStringLiteral("@_**Ann|7** [писал/а]:\n```quote\n<p>Hello</p>\n```\n"));
        // The second argument replaces the content inside the fence; the header stays.
        QCOMPARE(generateMessageQuote(message, QStringLiteral("raw *text*")),
                 QStringLiteral("@_**Ann|7** [писал/а]:\n```quote\nraw *text*\n```\n"));
    }
};

QTEST_GUILESS_MAIN(TstMessageQuote)
#include "tst_message_quote.moc"
