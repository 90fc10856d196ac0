#pragma once

#include "core/config/organization_ref.h"
#include "domain/messages/entities/message_entity.h"
#include "domain/messages/entities/message_narrow_entity.h"
#include "domain/messages/entities/send_message_request_entity.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>
#include <vector>

// The own messages of a holder's conversations that the server has not been
// seen to list yet. Each shows as an echo (a negative id, its local id,
// "sending") until the server is known to have it (its event, the reply, or
// a look at the conversation after an unanswered send), or, known not to
// have it, shows "failed" until the user sends it again. Nothing is sent
// twice on a guess: an unanswered send is never repeated by itself.
class ConversationOutbox {
public:
    struct Entry {
        OrganizationRef organization;
        SendMessageRequestEntity request;
        // The conversation's narrow when it was sent: where to look for it.
        QList<MessageNarrowEntity> narrow;
        MessageEntity echo;
        // The newest message id the conversation had loaded when it was
        // sent: the server's copy is newer.
        qint64 newestKnownId = 0;
    };

    // Starts an entry for the request (its local id set here) and gives it.
    const Entry& add(OrganizationRef organization, SendMessageRequestEntity request, QList<MessageNarrowEntity> narrow,
                     qint64 ownUserId, qint64 newestKnownId, const QDateTime& now);
    const Entry* find(const QString& localId) const;
    std::optional<Entry> take(const QString& localId);
    // False when there is no such entry still sending.
    bool markFailed(const QString& localId);
    bool isEmpty() const { return m_entries.empty(); }

    // The echoes of that organization's sends that `shows` accepts, in the
    // order they were sent.
    QList<MessageEntity> echoes(const OrganizationRef& organization,
                                const std::function<bool(const SendMessageRequestEntity&)>& shows) const;

    // The server's copy of the entry's message among a page of its
    // conversation read with raw (unrendered) contents: sent by the own
    // user after everything known when it was sent, with the same text.
    static std::optional<MessageEntity> findSent(const Entry& entry, const QList<MessageEntity>& rawPage);
    // The echo's body: the text as written, escaped, its lines kept.
    static QString echoContent(const QString& markdown);

private:
    std::vector<Entry> m_entries;
    // Echo ids count down from -1: never a server's id.
    qint64 m_nextEchoId = -1;
};
