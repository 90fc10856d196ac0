#pragma once

#include "core/config/organization_ref.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/real_time_events/entities/event_entities.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>
#include <variant>

class GetMessagesUseCase;

// A channel's first page asked while the page that shows it is still being
// built, so the two overlap: the opening that follows takes this reply when
// it asks the same page in the same organization. Messages that arrive in
// the channel or topic meanwhile join the page (and the unread count they
// raise may ask that many more); flags, reactions, edits and deletions that
// arrive meanwhile go with the page, to be applied once it shows, as they
// would have been to an open conversation. A page is taken at most once,
// and not at all after a move into or out of its channel or a mark of all
// messages, which it cannot follow.
class FirstPageAhead : public QObject {
    Q_OBJECT
public:
    FirstPageAhead(MessagesRequestEntity request, OrganizationRef organization, qint64 channelId,
                   std::optional<QString> topic);

    // Asks the page; the object stays alive until the reply or failure is in.
    static void ask(const std::shared_ptr<FirstPageAhead>& ahead, std::shared_ptr<GetMessagesUseCase> getMessages);

    // Whether an opening asking `request` in `organization` may take this page.
    bool answers(const MessagesRequestEntity& request, const OrganizationRef& organization) const;
    // An event of the page's organization, before the page is taken.
    void note(const MessageEventPtr& event);
    void note(const UpdateMessageFlagsEventPtr& event);
    void note(const ReactionEventPtr& event);
    void note(const DeleteMessageEventPtr& event);
    void note(const UpdateMessageEventPtr& event);

    using LaterEvent = std::variant<UpdateMessageFlagsEventPtr, ReactionEventPtr, DeleteMessageEventPtr,
                                    UpdateMessageEventPtr>;
    struct Taken {
        MessagesResponseEntity reply;
        // What came meanwhile, in order, to apply over the page once it shows.
        QList<LaterEvent> later;
    };
    // The reply once it is in; nullopt if the asking failed or the page went
    // stale meanwhile (the opening asks again).
    static QCoro::Task<std::optional<Taken>> take(std::shared_ptr<FirstPageAhead> ahead);

Q_SIGNALS:
    void finished();

private:
    static QCoro::Task<void> run(std::shared_ptr<FirstPageAhead> ahead,
                                 std::shared_ptr<GetMessagesUseCase> getMessages);

    MessagesRequestEntity m_request;
    OrganizationRef m_organization;
    qint64 m_channelId = 0;
    std::optional<QString> m_topic;
    bool m_done = false;
    bool m_stale = false;
    QList<LaterEvent> m_later;
    // New messages of the channel or topic since the asking, oldest first.
    QList<MessageEntity> m_arrived;
    std::optional<MessagesResponseEntity> m_reply;
};
