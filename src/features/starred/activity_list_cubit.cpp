/*
 * Fetches a message list page by page and keeps it tied to one organization at a time. The first
 * page records the narrow and the oldest id; an older page is anchored on that id and put in
 * front. State changes are pushed to the row model, which asks for older pages through its loader.
 * An organization switch begins a new generation, and replies to loads of an earlier one are
 * dropped. Live flag and message events edit the list between loads.
 */
#include "features/starred/activity_list_cubit.h"

#include "core/config/app_constants.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "features/chat/message_merging.h"
#include "features/messages/message_list_model.h"
#include "services/real_time/multi_polling_service.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

constexpr qint64 kPageSize = 100;

// Asks only backwards from the anchor, as numAfter is 0. With anchor id 500 it requests up to 100
// messages before 500, and includeAnchor decides whether 500 itself comes along; older pages leave
// it out because it is already listed.
MessagesRequestEntity pageRequest(MessageAnchor anchor, QList<MessageNarrowEntity> narrow, bool includeAnchor)
{
    MessagesRequestEntity request;
    request.anchor = anchor;
    request.narrow = std::move(narrow);
    request.numBefore = kPageSize;
    request.numAfter = 0;
    request.applyMarkdown = true;
    request.clientGravatar = false;
    request.includeAnchor = includeAnchor;
    return request;
}

} // namespace

ActivityListCubit::ActivityListCubit(ActivityListKind kind, std::shared_ptr<GetMessagesUseCase> getMessages,
                                     std::shared_ptr<MultiPollingService> polling, OwnUserIdReader ownUserId,
                                     QObject* parent)
    : Cubit<ActivityListState>(ActivityListState{}, parent),
      m_kind(std::move(kind)),
      m_getMessages(std::move(getMessages)),
      m_polling(std::move(polling)),
      m_ownUserId(std::move(ownUserId)),
      m_organizationId(AppConstants::selectedOrganizationId())
{
    // Qt runs slots in the order they were connected, so countChanged goes out before the model
    // below takes the new rows.
    connect(this, &ActivityListCubit::stateChanged, this, &ActivityListCubit::noticeCount);
    if (m_polling && m_kind.live == ActivityListKind::Live::starredFlags)
        track(connect(m_polling.get(), &MultiPollingService::messageFlagsEvent, this,
                      &ActivityListCubit::onMessageFlagsEvent));
    if (m_polling && m_kind.live == ActivityListKind::Live::mentions)
        track(connect(m_polling.get(), &MultiPollingService::messageEvent, this, &ActivityListCubit::onMessageEvent));
    track(connect(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged, this,
                  &ActivityListCubit::onOrganizationChanged));
    m_reloadTimer = makeTimer(0, true);
    connect(m_reloadTimer, &QTimer::timeout, this, &ActivityListCubit::reloadAfterSwitch);
    m_model = std::make_unique<MessageListModel>();
    // The model is the context object, so the connection ends with it and the lambda cannot run on
    // a destroyed model.
    connect(this, &CubitBase::stateChanged, m_model.get(), [this] { m_model->setMessages(state().messages); });
    // The list asks for older pages when its oldest row shows; nothing before
    // the first page has ended.
    m_model->setLoader([this]() -> QCoro::Task<void> {
        // The loader must return a task in any case, so a refused request gets one that finishes
        // at once. A fully loaded list needs no test here, since loadOlderPage() returns early for
        // it.
        if (!m_firstLoadDone || state().isLoadingMore)
            return []() -> QCoro::Task<void> { co_return; }();
        return loadOlderPage(m_shownOwnUserId);
    });
}

ActivityListCubit::~ActivityListCubit() = default;

void ActivityListCubit::followOrganizations(GetMessagesFor getMessagesFor)
{
    m_getMessagesFor = std::move(getMessagesFor);
    takeOrganizationReads();
}

// Swaps in new reads only when the current organization is the one this list shows. Otherwise the
// old reads stay and m_readsOrganizationId still tells whose they are, which loadOlderPage()
// checks before it pages.
void ActivityListCubit::takeOrganizationReads()
{
    if (!m_getMessagesFor)
        return;
    const OrganizationRef organization = OrganizationRef::current();
    if (!organization.isSet() || organization.id != m_organizationId)
        return;
    if (std::shared_ptr<GetMessagesUseCase> reads = m_getMessagesFor(organization)) {
        m_getMessages = std::move(reads);
        m_readsOrganizationId = organization.id;
    }
}

void ActivityListCubit::start(double ownUserId)
{
    if (m_started)
        return;
    m_started = true;
    m_shownOwnUserId = qint64(ownUserId);
    m_model->setMyUserId(m_shownOwnUserId);
    runFirstLoad();
}

void ActivityListCubit::retry()
{
    // firstPageFailed stays set while a retry runs, so m_firstLoadDone is what keeps a second
    // retry from starting beside it.
    if (!m_started || !m_firstLoadDone || !state().firstPageFailed)
        return;
    runFirstLoad();
}

void ActivityListCubit::setFirstLoadDone(bool done)
{
    if (m_firstLoadDone == done)
        return;
    m_firstLoadDone = done;
    Q_EMIT firstLoadDoneChanged();
}

// Lowers firstLoadDone and raises it again however the load ends, by success or by exception, so
// the page is not left waiting. The callback holds a QPointer because the cubit may be gone by
// then.
void ActivityListCubit::runFirstLoad()
{
    setFirstLoadDone(false);
    QPointer<ActivityListCubit> self(this);
    auto markDone = [self] {
        if (self)
            self->setFirstLoadDone(true);
    };
    // The task and the callback are passed as parameters because those live in the coroutine
    // frame; captures would die with the temporary lambda while the coroutine is still suspended.
    spawnGuarded(
        [](QCoro::Task<void> load, std::function<void()> done) -> QCoro::Task<void> {
            co_await std::move(load);
            done();
        }(loadFirstPage(m_shownOwnUserId), markDone),
        m_kind.name, [markDone](std::exception_ptr) { markDone(); });
}

void ActivityListCubit::loadMore()
{
    if (!m_firstLoadDone || state().isLoadingMore || state().isAllLoaded)
        return;
    spawnGuarded(loadOlderPage(m_shownOwnUserId), m_kind.name);
}

QCoro::Task<void> ActivityListCubit::loadFirstPage(qint64 ownUserId)
{
    QList<MessageNarrowEntity> narrow = m_kind.narrow(ownUserId);
    m_narrow = narrow;
    co_await firstPage(generation(), std::move(narrow));
}

QCoro::Task<void> ActivityListCubit::firstPage(quint64 generation, QList<MessageNarrowEntity> narrow)
{
    QPointer<ActivityListCubit> self(this);
    // Copied before the await: a switch may replace m_getMessages, and the name is still needed
    // for the report if the cubit is gone.
    auto getMessages = m_getMessages;
    const QString where = m_kind.name;
    try {
        const MessagesResponseEntity reply =
            co_await getMessages->call(pageRequest(MessageAnchor::newest(), std::move(narrow), true));
        if (!self || !isCurrent(generation))
            co_return;
        ActivityListState next = state();
        next.firstPageFailed = false;
        // An empty reply clears the failure mark but leaves the messages and the paging position
        // as they were.
        if (reply.messages.isEmpty()) {
            setState(std::move(next));
            co_return;
        }
        next.messages = reply.messages;
        // Messages run from oldest to newest, so the first one is the next anchor. A page with ids
        // 401 to 500 stores 401, and the next request asks for what lies before it.
        next.lastMessageId = reply.messages.constFirst().id;
        next.isAllLoaded = next.isAllLoaded || reply.foundOldest;
        setState(std::move(next));
    } catch (...) {
        DebugInspection::report(where, std::current_exception());
        // What was listed stays; the page says the list could not load.
        if (self && isCurrent(generation)) {
            ActivityListState failed = state();
            failed.firstPageFailed = true;
            setState(std::move(failed));
        }
    }
}

QCoro::Task<void> ActivityListCubit::loadOlderPage(qint64 ownUserId)
{
    // Never page the organization left behind into the one shown.
    if (state().isAllLoaded || (m_getMessagesFor && m_readsOrganizationId != m_organizationId))
        co_return;
    const quint64 generation = this->generation();
    ActivityListState loading = state();
    // Set before the request goes out, because loadMore() and the model's loader test it to keep a
    // second page from starting.
    loading.isLoadingMore = true;
    setState(std::move(loading));
    QPointer<ActivityListCubit> self(this);
    auto getMessages = m_getMessages;
    const QString where = m_kind.name;
    try {
        const MessagesResponseEntity reply = co_await getMessages->call(pageRequest(
            MessageAnchor::id(state().lastMessageId.value_or(0)), m_narrow.value_or(m_kind.narrow(ownUserId)), false));
        // A stale reply leaves isLoadingMore alone: the switch has already reset the state, and
        // the flag may now belong to a load of the new organization.
        if (!self || !isCurrent(generation))
            co_return;
        // Read again after the await, since live events may have changed the list while the
        // request ran.
        ActivityListState next = state();
        if (!reply.messages.isEmpty()) {
            next.lastMessageId = reply.messages.constFirst().id;
            next.messages = message_merging::prependOlder(reply.messages, next.messages);
        }
        // An empty last page still ends the paging.
        next.isAllLoaded = next.isAllLoaded || reply.foundOldest;
        next.isLoadingMore = false;
        setState(std::move(next));
        co_return;
    } catch (...) {
        DebugInspection::report(where, std::current_exception());
    }
    if (!self || !isCurrent(generation))
        co_return;
    ActivityListState done = state();
    done.isLoadingMore = false;
    setState(std::move(done));
}

bool ActivityListCubit::isOwnOrganization(qint64 organizationId) const
{
    return m_organizationId && *m_organizationId == organizationId;
}

void ActivityListCubit::onOrganizationChanged()
{
    const std::optional<qint64> selected = AppConstants::selectedOrganizationId();
    if (selected == m_organizationId)
        return;
    m_organizationId = selected;
    // From here on replies still in flight fail isCurrent(), so they cannot write into the emptied
    // state set next.
    nextGeneration();
    setState(ActivityListState{});
    // Loads begun before the switch keep the reads of the organization left.
    takeOrganizationReads();
    // The switch announces the organization before it has stored the new
    // server for requests: the first page is asked for once it has.
    m_reloadTimer->start();
}

// m_narrow doubles as the mark that a first page was once asked for. The other tests drop the
// reload when no organization is selected or the selection has moved on again.
void ActivityListCubit::reloadAfterSwitch()
{
    // A list that was never loaded waits for its view.
    if (!m_narrow || !m_organizationId || m_organizationId != AppConstants::selectedOrganizationId())
        return;
    // Built anew because the own user id belongs to one organization; without a reader it is -1.
    m_narrow = m_kind.narrow(m_ownUserId ? m_ownUserId() : -1);
    // A second try, in case the current organization was not yet the new one when the switch was
    // announced.
    takeOrganizationReads();
    // Goes straight to firstPage(), so firstLoadDone is left untouched by a switch.
    spawnGuarded(firstPage(generation(), *m_narrow), m_kind.name);
}

void ActivityListCubit::onMessageFlagsEvent(const UpdateMessageFlagsEventPtr& event)
{
    if (!isOwnOrganization(event->organizationId))
        return;
    ActivityListState next = state();
    if (event->flag == MessageFlag::starred) {
        const QString starred = QStringLiteral("starred");
        for (const qint64 id : event->messages) {
            const auto listed = std::find_if(next.messages.begin(), next.messages.end(),
                                             [id](const MessageEntity& m) { return m.id == id; });
            // The event names messages by id only, so one that is not listed cannot be added here.
            // Removing the star changes a listed message's flags but keeps its row.
            if (listed == next.messages.end())
                continue;
            QList<QString> flags = listed->flags.value_or(QList<QString>());
            if (event->op == UpdateMessageFlagsOp::add)
                flags.append(starred);
            else
                flags.removeOne(starred);
            *listed = listed->copyWith(std::nullopt, std::nullopt, flags);
        }
    }
    // For any other flag nothing was changed above, and listeners are still signalled.
    emitAlways(std::move(next));
}

void ActivityListCubit::onMessageEvent(const MessageEventPtr& event)
{
    if (!isOwnOrganization(event->organizationId) || !event->flags.contains(QStringLiteral("mentioned")))
        return;
    const qint64 id = event->message.id;
    const QList<MessageEntity>& listed = state().messages;
    // A page may already have brought this message, and a second row for it must not appear.
    if (std::any_of(listed.cbegin(), listed.cend(), [id](const MessageEntity& m) { return m.id == id; }))
        return;
    ActivityListState next = state();
    // The flags arrive beside the message in the event, so they are copied into it. The newest
    // message belongs at the end.
    next.messages.append(event->message.copyWith(std::nullopt, std::nullopt, event->flags));
    setState(std::move(next));
}

void ActivityListCubit::emitAlways(ActivityListState next)
{
    if (next != state()) {
        setState(std::move(next));
        return;
    }
    // setState() does not signal an equal state, so the signal is sent by hand, though not after
    // closing.
    if (!isClosed())
        Q_EMIT stateChanged();
}

void ActivityListCubit::noticeCount()
{
    if (count() == m_toldCount)
        return;
    // Stored before the signal, so a state change made by a listener compares with the new number.
    // Growing from 100 to 200 rows signals; a flag change at 200 does not.
    m_toldCount = count();
    Q_EMIT countChanged();
}
