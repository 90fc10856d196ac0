/*
 * Keeps one event queue registered and polled through coroutines that meet in a few shared
 * members. start() registers the queue and spawns pollLoop(), which repeats fetchAndDispatch() and
 * passes each batch through deliver() to the typed signals. An empty m_queueId makes the next
 * round register instead of poll, and m_lastEventId marks where the next fetch resumes. stop()
 * raises m_stopRequested, which start() and the loop test after their awaits, then cuts the
 * current wait short and waits for loopEnded.
 */
#include "services/real_time/real_time_connection.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_cancel_token.h"
#include "core/http_adapters/rate_limit_wait.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"
#include "domain/organizations/usecases/update_stream_settings_use_case.h"
#include "domain/real_time_events/usecases/delete_queue_use_case.h"
#include "domain/real_time_events/usecases/get_events_by_queue_id_use_case.h"
#include "domain/real_time_events/usecases/register_queue_use_case.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

const QString kWhere = QStringLiteral("RealTimeConnection");

// An exception_ptr can only be examined by rethrowing it. Status and code must both match: another
// kind of 400, a body that is not a JSON object or an error of another type gives false, and the
// loop then backs off instead of registering at once.
bool isBadEventQueue(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& http) {
        if (http.status() != 400)
            return false;
        const QJsonDocument body = QJsonDocument::fromJson(http.body());
        return body.isObject() && body.object().value(QStringLiteral("code")).toString() == QLatin1String("BAD_EVENT_QUEUE_ID");
    } catch (...) {
        return false;
    }
}

} // namespace

// A kind added here also needs a case in dispatch(), or its events reach no signal.
QStringList RealTimeConnection::registeredEventTypes()
{
    return {QStringLiteral("message"),       QStringLiteral("update_message_flags"), QStringLiteral("reaction"),
            QStringLiteral("typing"),        QStringLiteral("presence"),             QStringLiteral("delete_message"),
            QStringLiteral("update_message"), QStringLiteral("subscription"),        QStringLiteral("user_topic"),
            QStringLiteral("realm_user")};
}

// There are two cancel tokens because stop() cancels the polls and then still has to send the
// queue deletion, which that cancel must not abort.
RealTimeConnection::RealTimeConnection(QString baseUrl, std::shared_ptr<RegisterQueueUseCase> registerQueue,
                                       std::shared_ptr<GetEventsByQueueIdUseCase> getEvents,
                                       std::shared_ptr<DeleteQueueUseCase> deleteQueue, qint64 organizationId,
                                       std::shared_ptr<UpdateOrganizationMeetingUrlUseCase> updateMeetingUrl,
                                       std::shared_ptr<UpdateStreamSettingsUseCase> updateStreamSettings,
                                       RealTimeTimings timings)
    : m_organizationId(organizationId),
      m_baseUrl(std::move(baseUrl)),
      m_registerQueue(std::move(registerQueue)),
      m_getEvents(std::move(getEvents)),
      m_deleteQueue(std::move(deleteQueue)),
      m_updateMeetingUrl(std::move(updateMeetingUrl)),
      m_updateStreamSettings(std::move(updateStreamSettings)),
      m_timings(std::move(timings)),
      m_pollCancel(std::make_shared<HttpCancelToken>()),
      m_deleteCancel(std::make_shared<HttpCancelToken>()),
      m_sleepTimer(new QTimer(this))
{
    m_sleepTimer->setSingleShot(true);
    // Precise, so a rate limit's wait is never cut short.
    m_sleepTimer->setTimerType(Qt::PreciseTimer);
    connect(m_sleepTimer, &QTimer::timeout, this, &RealTimeConnection::wake);
}

RealTimeConnection::~RealTimeConnection() = default;

void RealTimeConnection::emitStatus(ConnectionStatus status)
{
    Q_EMIT connectionStatus(ConnectionEntity{m_organizationId, status});
}

QCoro::Task<void> RealTimeConnection::start()
{
    if (m_isActive) {
        emitStatus(ConnectionStatus::active);
        co_return;
    }
    // m_started is set before the first await, so a second call made during registration returns
    // here. The same test keeps a stopped connection from starting again.
    if (m_started || m_stopRequested)
        co_return;
    m_started = true;
    // Holds the object while registration is awaited, even if the caller drops its pointer.
    auto self = shared_from_this();
    try {
        co_await registerQueue();
    } catch (...) {
        if (m_stopRequested)
            co_return;
        emitStatus(ConnectionStatus::inactive);
        DebugInspection::report(kWhere, std::current_exception());
        launchLoop(std::current_exception());
        co_return;
    }
    if (m_stopRequested) {
        // Stopped while registering: the fresh queue must not outlive us.
        co_await deleteOrphanQueue();
        co_return;
    }
    m_isActive = true;
    emitStatus(ConnectionStatus::active);
    launchLoop(nullptr);
}

void RealTimeConnection::launchLoop(std::exception_ptr startError)
{
    // Set first, because a QCoro task runs inside the call until it first suspends: pollLoop() may
    // already have ended and cleared the flag when control comes back here.
    m_loopRunning = true;
    spawnGuarded(pollLoop(shared_from_this(), std::move(startError)), kWhere);
}

QCoro::Task<void> RealTimeConnection::registerQueue()
{
    emitStatus(ConnectionStatus::connecting);
    auto registerQueue = m_registerQueue;
    RegisterQueueRequestBodyEntity body{registeredEventTypes()};
    const RegisterQueueEntity reply = co_await (*registerQueue)(std::move(body));
    // The id is stored before the two writes below. When only a write fails, the caller gets an
    // error but the queue is kept, and the loop's next round polls it instead of registering
    // another.
    m_queueId = reply.queueId;
    m_lastEventId = reply.lastEventId;
    m_maxStreamNameLength = reply.maxStreamNameLength.value_or(20);
    m_maxStreamDescriptionLength = reply.maxStreamDescriptionLength.value_or(256);
    // The whole snapshot is replaced, with absent lists as empty ones, so no entry of an earlier
    // registration stays behind.
    m_registration = QueueRegistration{reply.userId, reply.userTopics.value_or(QList<UserTopicEntity>()),
                                       reply.unreadMessages, reply.mutedStreamIds.value_or(QList<qint64>())};
    // Before the queue's first event can be delivered.
    Q_EMIT registered(m_organizationId);

    // Both writes start together; the first failure is passed on after both ended.
    auto meeting = m_updateMeetingUrl;
    auto limits = m_updateStreamSettings;
    auto meetingWrite = (*meeting)(reply.realmJitsiServerUrl, m_organizationId);
    auto limitsWrite = (*limits)(m_maxStreamDescriptionLength, m_maxStreamNameLength, m_organizationId);
    std::exception_ptr failure;
    try {
        co_await std::move(meetingWrite);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await std::move(limitsWrite);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> RealTimeConnection::deleteOrphanQueue()
{
    auto deleteQueue = m_deleteQueue;
    // Taking the id out before the await means that code running during the deletion no longer
    // finds it. A failure is only logged here, while stop() passes its own on.
    const auto queueId = std::exchange(m_queueId, std::nullopt);
    try {
        co_await (*deleteQueue)(queueId, m_deleteCancel);
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

// self is not read: as a parameter it lives in the coroutine frame and so holds the object until
// the loop ends. With the default timings, failures in a row wait 1000, 2000, 4000, 8000, 16000
// and then 20000 ms, plus jitter. One good round sets the step back to 1000.
QCoro::Task<void> RealTimeConnection::pollLoop(std::shared_ptr<RealTimeConnection> self, std::exception_ptr startError)
{
    auto delay = m_timings.initialDelay;
    m_failed = bool(startError);
    if (startError && !m_stopRequested) {
        co_await sleepWithJitter(backOff(delay, startError));
        delay = nextDelay(delay);
    }
    while (!m_stopRequested) {
        std::exception_ptr error;
        try {
            co_await fetchAndDispatch();
            if (m_stopRequested)
                break;
            // Only a recovery is announced; a successful poll on a healthy connection emits no
            // status.
            if (m_failed || !m_isActive) {
                m_isActive = true;
                emitStatus(ConnectionStatus::active);
            }
            delay = m_timings.initialDelay;
            m_failed = false;
            continue;
        } catch (...) {
            error = std::current_exception();
        }
        if (m_stopRequested)
            break;
        // Only the first failure in a row is announced. After a failed start m_failed is already
        // true, since start() has emitted inactive itself.
        if (!m_failed)
            emitStatus(ConnectionStatus::inactive);
        if (isBadEventQueue(error)) {
            // Cleared before registering, so if that request fails too, the next round registers
            // again rather than polling the dropped queue.
            m_queueId.reset();
            try {
                co_await registerQueue();
                if (m_stopRequested) {
                    co_await deleteOrphanQueue();
                    break;
                }
                m_isActive = true;
                emitStatus(ConnectionStatus::active);
                delay = m_timings.initialDelay;
                m_failed = false;
                continue;
            } catch (...) {
                // The registration's error replaces the poll's, so the log and the wait below
                // follow the newer one, including a rate limit it carries.
                error = std::current_exception();
            }
            if (m_stopRequested)
                break;
        }
        DebugInspection::report(kWhere, error);
        co_await sleepWithJitter(backOff(delay, error));
        delay = nextDelay(delay);
        m_failed = true;
    }
    // The flag drops before the signal, so a stop() that runs later sees false and does not wait
    // for a signal already sent.
    m_loopRunning = false;
    Q_EMIT loopEnded();
}

QCoro::Task<void> RealTimeConnection::fetchAndDispatch()
{
    if (!m_queueId) {
        co_await registerQueue();
        if (m_stopRequested)
            co_await deleteOrphanQueue();
        // A round that registers does not poll as well: the loop first marks the connection
        // active, then comes back to fetch.
        co_return;
    }
    auto getEvents = m_getEvents;
    // false asks for the held poll; checkConnection() passes true for an immediate answer. A fetch
    // that throws leaves the id and position untouched, so the retry resumes at the same event.
    EventsByQueueIdRequestBodyEntity body{*m_queueId, m_lastEventId, false, m_pollCancel};
    const EventsByQueueIdResponseEntity reply = co_await (*getEvents)(std::move(body));
    if (reply.queueId)
        m_queueId = reply.queueId;
    deliver(reply);
    // Moved on only after delivery: a slot that reads lastEventId() while handling the batch still
    // sees the previous position. A reply without an id keeps it.
    if (reply.lastId)
        m_lastEventId = *reply.lastId;
}

// The batch is const but the events it points to are not, so the stamp and avatar are written into
// the shared objects. This must come before dispatch(), which hands them out as const.
void RealTimeConnection::deliver(const EventsByQueueIdResponseEntity& batch)
{
    for (const EventPtr& event : batch.events) {
        event->organizationId = m_organizationId;
        // The sender's avatar names this organization's server from here on.
        if (event->type == EventType::message) {
            MessageEntity& message = std::static_pointer_cast<MessageEventEntity>(event)->message;
            if (message.avatarUrl)
                message.avatarUrl = organizationUrl(m_baseUrl, *message.avatarUrl);
        }
        dispatch(event);
    }
}

// The casts are unchecked, so an event's type must agree with its real class. Heartbeats emit
// nothing, yet the reply's lastId still moves the position past them.
void RealTimeConnection::dispatch(const EventPtr& event)
{
    switch (event->type) {
    case EventType::typing: Q_EMIT typingEvent(std::static_pointer_cast<const TypingEventEntity>(event)); break;
    case EventType::message: Q_EMIT messageEvent(std::static_pointer_cast<const MessageEventEntity>(event)); break;
    case EventType::presence: Q_EMIT presenceEvent(std::static_pointer_cast<const PresenceEventEntity>(event)); break;
    case EventType::updateMessageFlags:
        Q_EMIT messageFlagsEvent(std::static_pointer_cast<const UpdateMessageFlagsEventEntity>(event));
        break;
    case EventType::reaction: Q_EMIT reactionEvent(std::static_pointer_cast<const ReactionEventEntity>(event)); break;
    case EventType::deleteMessage:
        Q_EMIT deleteMessageEvent(std::static_pointer_cast<const DeleteMessageEventEntity>(event));
        break;
    case EventType::updateMessage:
        Q_EMIT updateMessageEvent(std::static_pointer_cast<const UpdateMessageEventEntity>(event));
        break;
    case EventType::subscription:
        Q_EMIT subscriptionEvent(std::static_pointer_cast<const SubscriptionEventEntity>(event));
        break;
    case EventType::userTopic:
        Q_EMIT userTopicEvent(std::static_pointer_cast<const UserTopicEventEntity>(event));
        break;
    case EventType::heartbeat:
    case EventType::unsupported: break;
    }
}

QCoro::Task<void> RealTimeConnection::sleepWithJitter(std::chrono::milliseconds delay)
{
    // A stop that has already run found no timer to wake, so a sleep begun now would last its full
    // time.
    if (m_stopRequested)
        co_return;
    const auto jitter = m_timings.jitter ? m_timings.jitter() : std::chrono::milliseconds(0);
    // Jitter comes on top of the cap: a 20000 ms step with 299 ms of jitter waits 20299 ms. An
    // empty jitter function adds nothing.
    m_sleepTimer->start(delay + jitter);
    co_await qCoro(this, &RealTimeConnection::wake);
    m_sleepTimer->stop();
}

// With a step of 2000 ms and a rate limit asking for 7000, the wait is 7000. The caller still
// doubles its own step, so the next one is 4000, not 14000.
std::chrono::milliseconds RealTimeConnection::backOff(std::chrono::milliseconds delay, const std::exception_ptr& error)
{
    return std::max(delay, RateLimitWait::of(error).value_or(std::chrono::milliseconds(0)));
}

std::chrono::milliseconds RealTimeConnection::nextDelay(std::chrono::milliseconds delay) const
{
    return std::min(delay * 2, m_timings.maxDelay);
}

QCoro::Task<bool> RealTimeConnection::checkConnection()
{
    // Without an active queue the answer is false and no status is emitted.
    if (!m_isActive || !m_queueId)
        co_return false;
    auto self = shared_from_this();
    auto getEvents = m_getEvents;
    // m_lastEventId is not advanced by the reply, so events seen by this check are still fetched
    // by the loop. Sharing the poll's token lets stop() abort the check too.
    EventsByQueueIdRequestBodyEntity body{*m_queueId, m_lastEventId, true, m_pollCancel};
    bool healthy = false;
    try {
        const EventsByQueueIdResponseEntity reply = co_await (*getEvents)(std::move(body));
        healthy = reply.result == QLatin1String("success");
    } catch (...) {
        // Told as the inactive status; the reason goes to the log.
        DebugInspection::report(kWhere, std::current_exception());
        healthy = false;
    }
    emitStatus(healthy ? ConnectionStatus::active : ConnectionStatus::inactive);
    co_return healthy;
}

QCoro::Task<void> RealTimeConnection::stop()
{
    auto self = shared_from_this();
    // Raised before the cancel, so the loop takes the aborted poll as its end and neither logs it
    // nor backs off.
    m_stopRequested = true;
    m_isActive = false;
    emitStatus(ConnectionStatus::inactive);
    // Abort the held poll and any back-off sleep now rather than after 180 s.
    m_pollCancel->cancel(QStringLiteral("Connection stopped"));
    if (m_sleepTimer->isActive()) {
        m_sleepTimer->stop();
        Q_EMIT wake();
    }
    // No id is held while the registration request is in flight; the coroutine that awaits it then
    // deletes the new queue through deleteOrphanQueue().
    if (m_queueId) {
        auto deleteQueue = m_deleteQueue;
        const auto queueId = m_queueId;
        co_await (*deleteQueue)(queueId, m_deleteCancel);
    }
    if (m_loopRunning)
        co_await qCoro(this, &RealTimeConnection::loopEnded);
    m_queueId.reset();
}

void RealTimeConnection::abandonQueueDeletion()
{
    m_deleteCancel->cancel(QStringLiteral("Queue deletion abandoned"));
}
