#pragma once

#include "core/state/cubit_base.h"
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

// The source over a conversation holder: its state's messages and loading
// flag, its page, read-mark and send-again operations, its state signal.
template <typename Holder>
class HolderConversationSource final : public ConversationSource {
public:
    explicit HolderConversationSource(Holder* holder) : ConversationSource(holder), m_holder(holder)
    {
        connect(holder, &CubitBase::stateChanged, this, &ConversationSource::changed);
    }

    QList<MessageEntity> messages() const override { return m_holder->state().messages + m_holder->state().outbox; }
    bool isLoadingMore() const override { return m_holder->state().isLoadingMore; }
    QString organizationBaseUrl() const override { return m_holder->conversationOrganization().baseUrl; }
    QCoro::Task<void> loadMore() override { return m_holder->loadMoreMessages(); }
    void markRead(qint64 messageId) override { m_holder->scheduleMarkAsReadCommon(messageId); }
    void sendAgain(const QString& localId) override { m_holder->sendAgain(localId); }

private:
    Holder* m_holder;
};
