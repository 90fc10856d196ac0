#include "features/channel_chat/first_page_ahead.h"

#include "core/utils/spawn_guarded.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "features/chat/message_merging.h"

#include <QCoro/QCoroSignal>

namespace {
const QString kWhere = QStringLiteral("FirstPageAhead");
}

FirstPageAhead::FirstPageAhead(MessagesRequestEntity request, OrganizationRef organization, qint64 channelId,
                               std::optional<QString> topic)
    : m_request(std::move(request)), m_organization(std::move(organization)), m_channelId(channelId),
      m_topic(std::move(topic))
{
}

void FirstPageAhead::note(const MessageEventPtr& event)
{
    const MessageEntity& message = event->message;
    if (message.streamId == m_channelId && (!m_topic || message.subject == *m_topic))
        m_arrived.append(message.copyWith(std::nullopt, std::nullopt, event->flags));
}

void FirstPageAhead::note(const UpdateMessageFlagsEventPtr& event)
{
    if (event->all)
        m_stale = true;
    m_later.append(event);
}

void FirstPageAhead::note(const ReactionEventPtr& event)
{
    m_later.append(event);
}

void FirstPageAhead::note(const DeleteMessageEventPtr& event)
{
    m_later.append(event);
}

void FirstPageAhead::note(const UpdateMessageEventPtr& event)
{
    // Moved in, the page lacks messages; moved out, it holds strays.
    if (event->isMove() && (event->streamId == m_channelId || event->targetStreamId() == m_channelId))
        m_stale = true;
    m_later.append(event);
}

void FirstPageAhead::ask(const std::shared_ptr<FirstPageAhead>& ahead, std::shared_ptr<GetMessagesUseCase> getMessages)
{
    spawnGuarded(run(ahead, std::move(getMessages)), kWhere);
}

QCoro::Task<void> FirstPageAhead::run(std::shared_ptr<FirstPageAhead> ahead,
                                      std::shared_ptr<GetMessagesUseCase> getMessages)
{
    try {
        ahead->m_reply = co_await getMessages->call(ahead->m_request);
    } catch (...) {
        // The opening asks again and meets the failure itself.
        ahead->m_reply.reset();
    }
    ahead->m_done = true;
    Q_EMIT ahead->finished();
}

bool FirstPageAhead::answers(const MessagesRequestEntity& request, const OrganizationRef& organization) const
{
    if (m_stale || organization != m_organization)
        return false;
    if (request == m_request)
        return true;
    // Unread messages that arrived since ask for as many more: the page
    // with them holds what that larger page would.
    MessagesRequestEntity fewer = request;
    fewer.numBefore = m_request.numBefore;
    const qint64 asked = m_request.numBefore.value_or(0);
    const qint64 wanted = request.numBefore.value_or(0);
    return fewer == m_request && wanted > asked && wanted <= asked + m_arrived.size();
}

QCoro::Task<std::optional<FirstPageAhead::Taken>> FirstPageAhead::take(std::shared_ptr<FirstPageAhead> ahead)
{
    if (!ahead->m_done)
        co_await qCoro(ahead.get(), &FirstPageAhead::finished);
    if (ahead->m_stale || !ahead->m_reply)
        co_return std::nullopt;
    MessagesResponseEntity reply = *std::exchange(ahead->m_reply, std::nullopt);
    // Arrivals the server already counted in are there once.
    reply.messages = message_merging::mergeInIdOrder(reply.messages, ahead->m_arrived);
    co_return Taken{std::move(reply), std::exchange(ahead->m_later, {})};
}
