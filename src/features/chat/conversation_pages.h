#pragma once

#include "core/config/app_constants.h"
#include "core/config/organization_ref.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "features/chat/connection_outage_watch.h"
#include "features/chat/message_merging.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <memory>

// The message pages both conversation holders load the same way (older
// pages as the user scrolls up, the unread catch-up on a resume and the
// newest page again after an outage) and the events they answer alike. A holder derives from it with itself
// and its state, befriends it, and supplies `hasConversation()`,
// `narrow()`, `unreadNarrow()` and `isCurrent(generation)`. A reply
// applies only while its conversation is still the open one.
template <typename Holder, typename State>
class ConversationPages {
public:
    QCoro::Task<void> loadMoreMessages()
    {
        Holder* holder = self();
        // Older pages run back from the oldest message loaded: before the
        // first page there is none, and a page before id 0 (empty, "the
        // oldest") landing after the first page would end the paging early.
        if (holder->state().isAllMessagesLoaded || !holder->hasConversation() || !holder->state().lastMessageId)
            co_return;
        const quint64 generation = holder->generation();
        State loading = holder->state();
        loading.isLoadingMore = true;
        holder->setState(std::move(loading));
        QPointer<Holder> alive(holder);
        try {
            auto getMessages = m_getMessages;
            const MessagesResponseEntity reply = co_await getMessages->call(
                pageRequest(MessageAnchor::id(*holder->state().lastMessageId), holder->narrow(), 25, false));
            if (!alive || !holder->isCurrent(generation))
                co_return;
            State next = holder->state();
            message_merging::applyOlderPage(next, reply);
            holder->setState(std::move(next));
        } catch (...) {
            DebugInspection::report(m_where, std::current_exception());
        }
        if (!alive || !holder->isCurrent(generation))
            co_return;
        State done = holder->state();
        done.isLoadingMore = false;
        holder->setState(std::move(done));
    }

    // Catches up after a dropped connection; nothing while it is live.
    QCoro::Task<void> getUnreadMessages()
    {
        if (const std::optional<qint64> organization = AppConstants::selectedOrganizationId()) {
            const std::shared_ptr<RealTimeConnection> connection = m_polling->connection(*organization);
            if (connection && connection->isActive())
                co_return;
        }
        if (!self()->hasConversation())
            co_return;
        co_await applyNewest(self()->unreadNarrow(), 5000, [](State& next, const MessagesResponseEntity& reply) {
            next.messages = message_merging::mergeInIdOrder(next.messages, reply.messages);
            if (!next.messages.isEmpty())
                next.lastMessageId = next.messages.constFirst().id;
        });
    }

    // After the connection came back from an outage: the newest page again,
    // laid over the loaded messages (events of the outage may be lost).
    QCoro::Task<void> catchUpAfterOutage()
    {
        if (!self()->hasConversation())
            co_return;
        co_await applyNewest(self()->narrow(), message_merging::outagePageSize(self()->state().messages.size()),
                             [](State& next, const MessagesResponseEntity& reply) {
                                 message_merging::applyNewestPage(next, reply);
                             });
    }

protected:
    ConversationPages(std::shared_ptr<GetMessagesUseCase> getMessages, std::shared_ptr<MultiPollingService> polling,
                      QString where)
        : m_getMessages(std::move(getMessages)), m_polling(std::move(polling)), m_where(std::move(where))
    {
    }

    // The organization's event queue while its connection is live.
    std::optional<QString> queueIdOf(const OrganizationRef& organization) const
    {
        if (!organization.id)
            return std::nullopt;
        const std::shared_ptr<RealTimeConnection> connection = m_polling->connection(*organization.id);
        if (!connection || !connection->isActive())
            return std::nullopt;
        return connection->queueId();
    }

    // A message event of the open conversation: its echo goes, and a copy
    // this program rendered from a reply gives way to the server's.
    // False when the message is loaded already as the server sent it.
    static bool acceptOwnCopy(State& next, const MessageEntity& arriving)
    {
        for (MessageEntity& loaded : next.messages) {
            if (loaded.id != arriving.id)
                continue;
            if (loaded.localId.isEmpty())
                return false;
            loaded = arriving;
            return true;
        }
        next.messages.append(arriving);
        return true;
    }

    // Pages run back from the anchor only: newer messages arrive as events.
    static MessagesRequestEntity pageRequest(MessageAnchor anchor, QList<MessageNarrowEntity> narrow,
                                             qint64 numBefore, bool includeAnchor)
    {
        MessagesRequestEntity request;
        request.anchor = anchor;
        request.narrow = std::move(narrow);
        request.numBefore = numBefore;
        request.numAfter = 0;
        request.applyMarkdown = true;
        request.includeAnchor = includeAnchor;
        return request;
    }

    // The events both holders answer alike: the shared message events, and
    // the newest page again once the connection is back from an outage.
    void followSharedEvents()
    {
        Holder* holder = self();
        MultiPollingService* hub = m_polling.get();
        holder->track(QObject::connect(hub, &MultiPollingService::connectionStatus, holder,
                                       [this](const ConnectionEntity& status) {
                                           if (m_outage.regained(status))
                                               spawnGuarded(catchUpAfterOutage(), m_where);
                                       }));
        holder->track(QObject::connect(hub, &MultiPollingService::messageFlagsEvent, holder,
                                       [holder](const auto& e) { holder->onMessageFlagsEvents(e); }));
        holder->track(QObject::connect(hub, &MultiPollingService::reactionEvent, holder,
                                       [holder](const auto& e) { holder->onReactionEvents(e); }));
        holder->track(QObject::connect(hub, &MultiPollingService::deleteMessageEvent, holder,
                                       [holder](const auto& e) { holder->onDeleteMessageEvents(e); }));
        holder->track(QObject::connect(hub, &MultiPollingService::updateMessageEvent, holder,
                                       [holder](const auto& e) { holder->onUpdateMessageEvents(e); }));
    }

private:
    Holder* self() { return static_cast<Holder*>(this); }

    // The newest `size` messages of `terms`, applied while their conversation
    // is still the open one. Best effort, as every catch-up: events carry on
    // meanwhile and the next resume or outage tries again.
    template <typename Apply>
    QCoro::Task<void> applyNewest(QList<MessageNarrowEntity> terms, qint64 size, Apply apply)
    {
        Holder* holder = self();
        const quint64 generation = holder->generation();
        QPointer<Holder> alive(holder);
        try {
            auto getMessages = m_getMessages;
            const MessagesResponseEntity reply =
                co_await getMessages->call(pageRequest(MessageAnchor::newest(), std::move(terms), size, true));
            if (!alive || !holder->isCurrent(generation))
                co_return;
            State next = holder->state();
            apply(next, reply);
            holder->setState(std::move(next));
        } catch (...) {
            // What is shown stays; the next resume or outage asks again.
            DebugInspection::report(m_where, std::current_exception());
        }
    }

    std::shared_ptr<GetMessagesUseCase> m_getMessages;
    std::shared_ptr<MultiPollingService> m_polling;
    QString m_where;
    ConnectionOutageWatch m_outage;
};
