#pragma once

#include "domain/messages/entities/message_entity.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

// What a message list reads of an open conversation, whichever kind it is:
// the loaded messages oldest first and whether an older page is on its way,
// with one signal when either may have changed; it asks the conversation for
// the older page, tells it which message was seen and sends a failed one again.
class ConversationSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The loaded messages, then the own ones still on their way.
    virtual QList<MessageEntity> messages() const = 0;
    virtual bool isLoadingMore() const = 0;
    // The base URL of the organization the conversation was opened in.
    virtual QString organizationBaseUrl() const = 0;
    virtual QCoro::Task<void> loadMore() = 0;
    virtual void markRead(qint64 messageId) = 0;
    // An own message that failed to arrive, by its local id.
    virtual void sendAgain(const QString& localId) = 0;

Q_SIGNALS:
    void changed();
};
