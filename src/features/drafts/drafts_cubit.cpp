/*
 * Keeps the current organization's server drafts in the state and holds on to texts whose save or
 * edit met an outage until a later round settles them. Work on the current list notes the
 * generation before it waits and compares it afterwards, so an organization switch or a sign-out
 * voids its answer. Untaken texts sit in state().unsaved, or in m_parked while their organization
 * is away; scheduleRetry arms the timer and retryUnsaved sends them. Calls for an organization
 * that is not current go through saveElsewhere and editElsewhere, which leave the state alone.
 */
#include "features/drafts/drafts_cubit.h"

#include "core/config/app_constants.h"
#include "core/errors/request_failure.h"
#include "core/errors/state_error.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "domain/drafts/entities/draft_entity_matcher.h"
#include "domain/drafts/entities/draft_requests.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "features/drafts/draft_list_model.h"
#include "i18n/failure_texts.h"

#include <QPointer>

namespace {

const QString kWhere = QStringLiteral("DraftsCubit");

StateError noElement()
{
    return StateError(QStringLiteral("No element"));
}

} // namespace

// m_model is declared before the timer, the retry fields and the callbacks, so it receives `this`
// while those members do not exist yet. Its constructor may rely on the Cubit base and the four
// use cases only.
DraftsCubit::DraftsCubit(std::shared_ptr<CreateDraftsUseCase> create, std::shared_ptr<GetDraftsUseCase> get,
                         std::shared_ptr<DeleteDraftUseCase> remove, std::shared_ptr<EditDraftUseCase> edit,
                         QObject* parent)
    : Cubit<DraftsState>(DraftsState{}, parent), m_create(std::move(create)), m_get(std::move(get)),
      m_delete(std::move(remove)), m_edit(std::move(edit)), m_model(std::make_unique<DraftListModel>(this))
{
    track(connect(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged, this,
                  &DraftsCubit::onOrganizationChanged));
    m_organizationId = AppConstants::selectedOrganizationId();
    // One timeout starts one round; the next comes only when scheduleRetry arms the timer again.
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { spawnGuarded(retryUnsaved(), kWhere); });
}

// Defined here because the header only forward-declares DraftListModel, and unique_ptr needs the
// complete type to delete it.
DraftsCubit::~DraftsCubit() = default;

void DraftsCubit::onOrganizationChanged()
{
    // Comes before the state changes, so a coroutine resumed later sees a different generation and
    // cannot write the old organization's answer into the new list.
    nextGeneration();
    if (m_organizationId && !state().unsaved.isEmpty())
        m_parked.insert(*m_organizationId, state().unsaved);
    m_organizationId = AppConstants::selectedOrganizationId();
    // A running timer would make scheduleRetry below return at once, and a round cut off by the
    // new generation leaves without clearing m_retrying. Both are therefore reset before the new
    // organization's texts are scheduled.
    m_retryTimer.stop();
    m_retrying = false;
    m_nextRetryMs = m_firstRetryMs;
    DraftsState next;
    // take() also removes the parked entry, since these texts now live in the state; an id with
    // nothing parked gives an empty list.
    if (m_organizationId)
        next.unsaved = m_parked.take(*m_organizationId);
    setState(std::move(next));
    scheduleRetry();
}

void DraftsCubit::closeAccount(qint64 organizationId)
{
    // Closing an account that is not selected changes nothing here, as the state holds none of its
    // drafts.
    if (m_organizationId != organizationId)
        return;
    // Work begun for the account drops its answer.
    nextGeneration();
    DraftsState next;
    // Only the untaken texts are carried over; the list, the busy mark and the load error go back
    // to their defaults.
    next.unsaved = state().unsaved;
    setState(std::move(next));
}

void DraftsCubit::setRetryDelays(int firstMs, int capMs)
{
    // Also restarts the growth of the pause; a timer already running keeps the delay it was
    // started with.
    m_firstRetryMs = m_nextRetryMs = firstMs;
    m_retryCapMs = capMs;
}

void DraftsCubit::keepUnsaved(const DraftEntity& draft)
{
    DraftsState next = state();
    // Removing before appending keeps one entry per kind and conversation, and the newest text
    // ends up last.
    next.unsaved.removeIf([&](const DraftEntity& d) { return sameKindAndConversation(d, draft); });
    next.unsaved.append(draft);
    setState(std::move(next));
    scheduleRetry();
}

void DraftsCubit::forgetUnsaved(const DraftEntity& draft)
{
    DraftsState next = state();
    // removeIf returns the number removed, so the state is set only when something matched. The
    // timer may still fire afterwards; retryUnsaved then finds nothing waiting and returns.
    if (next.unsaved.removeIf([&](const DraftEntity& d) { return sameKindAndConversation(d, draft); }))
        setState(std::move(next));
}

void DraftsCubit::scheduleRetry()
{
    // One timer or one round at a time: a text added while either is active waits for it instead
    // of bringing the next try forward or growing the pause.
    if (state().unsaved.isEmpty() || m_retrying || m_retryTimer.isActive())
        return;
    m_retryTimer.start(m_nextRetryMs);
    // The doubled value is for the following call. With 2000 and a cap of 60000 the pauses run
    // 2000, 4000, 8000, 16000, 32000, then 60000 from there on, because 64000 is cut to the cap.
    m_nextRetryMs = std::min(m_nextRetryMs * 2, m_retryCapMs);
}

// Sends every untaken text once more, against the server's list as it is now:
// a text whose earlier request did land (only its reply was lost) is not sent
// twice, and where the conversation has a draft by now (an earlier try of this
// text created it), the newer text goes into it rather than a second draft.
QCoro::Task<void> DraftsCubit::retryUnsaved()
{
    if (m_retrying || state().unsaved.isEmpty())
        co_return;
    m_retrying = true;
    const quint64 started = generation();
    // A copy, because unsaved can change during the waits below; texts added meanwhile belong to
    // the next round.
    const QList<DraftEntity> round = state().unsaved;
    QList<DraftEntity> settled;
    // The cubit may be destroyed while a request is out. After each wait `self` is tested first,
    // and only then may members such as generation() be touched.
    QPointer<DraftsCubit> self(this);
    // The endpoints are fixed once for the whole round, and the local shared pointers keep the use
    // cases alive across the waits.
    const DraftWriters endpoints = writers();
    auto get = endpoints.get;
    auto create = endpoints.create;
    auto edit = endpoints.edit;
    try {
        const GetDraftsResponseEntity reply = co_await get->call();
        if (!self || started != generation())
            co_return;
        for (const DraftEntity& draft : round) {
            const DraftEntity* stored = storedFor(reply.drafts, draft);
            try {
                // The server already has this very text, so nothing is sent and it counts as
                // settled below.
                if (stored && stored->content == draft.content) {
                } else if (stored && stored->id) {
                    co_await edit->call(EditDraftRequestEntity{*stored->id, stored->copyWith(draft.content)});
                } else if (!draft.id) {
                    co_await create->call(CreateDraftsRequestEntity{{draft}});
                }
                // A text with an id that the server's list lacks passes all three branches without
                // a request and is settled here, so an edit does not bring a deleted draft back.
                settled << draft;  // taken, or its draft was deleted meanwhile
            } catch (...) {
                // A failure that another try cannot cure settles the text too, otherwise it would
                // be sent forever. One worth retrying stays in unsaved, and the loop goes on with
                // the next text.
                if (!RequestFailure::worthRetrying(std::current_exception()))
                    settled << draft;
            }
            if (!self || started != generation())
                co_return;
        }
    } catch (...) {
        // The list did not load: the whole round waits for the next try.
        DebugInspection::report(kWhere, std::current_exception());
    }
    if (!self || started != generation())
        co_return;
    m_retrying = false;
    // Read afresh after the waits, so changes made to the state during the round are kept.
    DraftsState next = state();
    // Compares with the entities as they were sent: an entry replaced during the round by one that
    // is not equal stays for the next round.
    next.unsaved.removeIf([&](const DraftEntity& d) { return settled.contains(d); });
    const bool allTaken = next.unsaved.isEmpty();
    setState(std::move(next));
    // While any text is left the pause keeps growing, even if others of the round were taken.
    if (allTaken)
        m_nextRetryMs = m_firstRetryMs;
    // m_retrying is already false here, so a text kept during this reload can arm the timer
    // itself; the call below then finds it active and does nothing.
    if (!settled.isEmpty())
        co_await getDrafts();
    if (self)
        scheduleRetry();
}

void DraftsCubit::setPending(std::optional<qint64> draftId)
{
    DraftsState next = state();
    next.pendingDraftId = draftId;
    setState(std::move(next));
}

QCoro::Task<void> DraftsCubit::getDrafts()
{
    co_await fetchDrafts();
}

QCoro::Task<bool> DraftsCubit::fetchDrafts()
{
    const quint64 started = generation();
    QPointer<DraftsCubit> self(this);
    auto get = writers().get;
    try {
        GetDraftsResponseEntity reply = co_await get->call();
        // An answer voided by a switch is dropped but still returns true: the request did not
        // fail, and the new organization must not be marked with loadFailed.
        if (!self || started != generation())
            co_return true;
        DraftsState next = state();
        next.drafts = reply.drafts;
        next.loadFailed = false;
        setState(std::move(next));
        co_return true;
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
    // The last good list stays, marked.
    if (self && started == generation()) {
        DraftsState failed = state();
        failed.loadFailed = true;
        setState(std::move(failed));
    }
    co_return false;
}

std::optional<PreparedLoad::Key> DraftsCubit::preparedKey() const
{
    return PreparedLoad::currentKey(generation());
}

void DraftsCubit::prepareDrafts()
{
    // Without a key nothing is started, and firstDrafts asks for itself later.
    if (const std::optional<PreparedLoad::Key> key = preparedKey())
        m_prepared.start(*key, [this] { return fetchDrafts(); });
}

QCoro::Task<void> DraftsCubit::firstDrafts()
{
    return m_prepared.takeOr(preparedKey(), [this] { return fetchDrafts(); });
}

QCoro::Task<void> DraftsCubit::saveDraft(CreateDraftsRequestEntity request, std::optional<OrganizationRef> organization)
{
    if (request.drafts.isEmpty())
        throw noElement();
    // Copied before the request is moved into the call, since the failure path still needs the
    // text. Only this first draft decides whether anything is sent.
    const DraftEntity first = request.drafts.first();
    if (isElsewhere(organization)) {
        co_await saveElsewhere(first, *organization);
        co_return;
    }
    // A newer text of a conversation replaces its untaken one.
    if (std::any_of(state().unsaved.cbegin(), state().unsaved.cend(),
                    [&](const DraftEntity& d) { return !d.id && sameKindAndConversation(d, first); })) {
        // Nothing is sent now; the replaced text goes out with the next round. Entries with an id
        // do not count here, as they edit an existing draft rather than create one.
        keepUnsaved(first);
        co_return;
    }
    // An existing draft wins over a save, whatever its kind; its text is changed through
    // editDraft.
    for (const DraftEntity& stored : state().drafts) {
        if (sameConversation(stored, first))
            co_return;
    }
    const quint64 started = generation();
    // Noted before the wait, because m_organizationId may name another organization by the time
    // the request fails.
    const std::optional<qint64> startedIn = m_organizationId;
    QPointer<DraftsCubit> self(this);
    auto create = writers(organization).create;
    try {
        co_await create->call(std::move(request));
        if (!self || started != generation())
            co_return;
        co_await getDrafts();
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        // Done even after a switch: keepUnsavedOf decides from the noted generation whether the
        // text waits here or is parked.
        if (self && RequestFailure::worthRetrying(std::current_exception()))
            self->keepUnsavedOf(started, startedIn, first);
        else if (self)
            Q_EMIT self->failureShown(FailureTexts::text(QStringLiteral("draftSave")));
    }
}

// A text the server did not take waits for another try: here, or, when its
// organization is no longer current, parked until it is again.
void DraftsCubit::keepUnsavedOf(quint64 started, std::optional<qint64> organizationId, const DraftEntity& draft)
{
    if (started == generation()) {
        keepUnsaved(draft);
        return;
    }
    // Without an organization there is no key to park the text under, so it is let go.
    if (!organizationId)
        return;
    QList<DraftEntity>& parked = m_parked[*organizationId];
    parked.removeIf([&](const DraftEntity& d) { return sameKindAndConversation(d, draft); });
    parked.append(draft);
}

QCoro::Task<void> DraftsCubit::editDraft(qint64 draftId, QString content, std::optional<OrganizationRef> organization,
                                         std::optional<DraftEntity> known)
{
    if (isElsewhere(organization)) {
        // The list held here belongs to another organization and cannot supply the draft, so
        // without a `known` of the same id nothing is sent.
        if (known && known->id == draftId)
            co_await editElsewhere(*known, std::move(content), *organization);
        co_return;
    }
    const auto& drafts = state().drafts;
    const auto found =
        std::find_if(drafts.cbegin(), drafts.cend(), [draftId](const DraftEntity& d) { return d.id == draftId; });
    if (found == drafts.cend())
        throw noElement();
    // The new entity and the comparison are both taken from `found` before setState below replaces
    // the list it points into.
    const DraftEntity wanted = found->copyWith(content);
    const bool unchanged = content == found->content;
    // This text supersedes any untaken one of the draft.
    if (std::any_of(state().unsaved.cbegin(), state().unsaved.cend(),
                    [draftId](const DraftEntity& d) { return d.id == draftId; })) {
        // Happens before the unchanged check on purpose. If the server holds "a" and "ab" is
        // waiting, editing back to "a" removes "ab" and sends nothing; otherwise the next round
        // would still send "ab".
        DraftsState next = state();
        next.unsaved.removeIf([draftId](const DraftEntity& d) { return d.id == draftId; });
        setState(std::move(next));
    }
    if (unchanged)
        co_return;
    if (content.isEmpty()) {
        co_await deleteDraft(draftId);
        co_return;
    }
    EditDraftRequestEntity request{draftId, wanted};
    const quint64 started = generation();
    const std::optional<qint64> startedIn = m_organizationId;
    setPending(draftId);
    QPointer<DraftsCubit> self(this);
    auto edit = writers(organization).edit;
    try {
        co_await edit->call(std::move(request));
        if (self && started == generation())
            co_await getDrafts();
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        if (self && RequestFailure::worthRetrying(std::current_exception()))
            self->keepUnsavedOf(started, startedIn, wanted);
        else if (self)
            Q_EMIT self->failureShown(FailureTexts::text(QStringLiteral("draftSave")));
    }
    // After a switch the fresh state has no busy mark, and one set since then belongs to other
    // work.
    if (self && started == generation())
        setPending(std::nullopt);
}

QCoro::Task<void> DraftsCubit::deleteDraft(qint64 draftId)
{
    const quint64 started = generation();
    setPending(draftId);
    QPointer<DraftsCubit> self(this);
    auto remove = writers().remove;
    try {
        co_await remove->call(draftId);
        if (self && started == generation()) {
            // The entry is dropped locally, without a reload. A failed delete leaves the list as
            // it was and is not tried again.
            DraftsState next = state();
            next.drafts.removeIf([draftId](const DraftEntity& d) { return d.id == draftId; });
            setState(std::move(next));
        }
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
        if (self)
            Q_EMIT self->failureShown(FailureTexts::text(QStringLiteral("draftDelete")));
    }
    if (self && started == generation())
        setPending(std::nullopt);
}

std::optional<DraftEntity> DraftsCubit::getDraftForChat(std::optional<qint64> channelId,
                                                        std::optional<QString> topicName,
                                                        std::optional<QList<qint64>> userIds) const
{
    // User ids win when given, and the channel is then ignored; with neither, no draft matches.
    auto matches = [&](const DraftEntity& draft) {
        return userIds ? DraftEntityMatcher::matchesConversation(draft, *userIds, ownUserId())
                       : channelId && DraftEntityMatcher::matchesChannel(draft, *channelId, topicName);
    };
    // An untaken text is newer than what the server holds.
    for (const QList<DraftEntity>* list : {&state().unsaved, &state().drafts}) {
        for (const DraftEntity& draft : *list) {
            if (matches(draft))
                return draft;
        }
    }
    return std::nullopt;
}

DraftIndex DraftsCubit::draftIndex() const
{
    // An untaken text is newer than what the server holds.
    return DraftIndex(state().unsaved + state().drafts, ownUserId());
}

// Whether a stored draft already belongs to the draft's conversation.
bool DraftsCubit::sameConversation(const DraftEntity& stored, const DraftEntity& draft) const
{
    // The second argument's type picks the rule: `to` is read as user ids for a private draft,
    // otherwise its first element is the channel id.
    if (draft.type == DraftType::private_)
        return DraftEntityMatcher::matchesConversation(stored, draft.to, ownUserId());
    // The emptiness test must come first, as first() needs an element; a draft without a recipient
    // matches nothing.
    return !draft.to.isEmpty() && DraftEntityMatcher::matchesChannel(stored, draft.to.first(), draft.topic);
}

// Stricter, for the texts still waiting to go: the kinds match too.
bool DraftsCubit::sameKindAndConversation(const DraftEntity& a, const DraftEntity& b) const
{
    return a.type == b.type && sameConversation(a, b);
}

const DraftEntity* DraftsCubit::storedFor(const QList<DraftEntity>& stored, const DraftEntity& draft) const
{
    for (const DraftEntity& candidate : stored) {
        // With an id only that draft counts, even if its conversation has another. The returned
        // pointer leads into `stored` and is valid only while that list lives unchanged.
        if (draft.id ? candidate.id == draft.id : sameKindAndConversation(candidate, draft))
            return &candidate;
    }
    return nullptr;
}

DraftWriters DraftsCubit::writers(const std::optional<OrganizationRef>& organization) const
{
    const OrganizationRef target = organization.value_or(OrganizationRef::current());
    // Without a factory, or with no organization set, requests use the endpoints given to the
    // constructor.
    if (m_writersFor && target.isSet())
        return m_writersFor(target);
    return DraftWriters{m_create, m_get, m_delete, m_edit};
}

bool DraftsCubit::isElsewhere(const std::optional<OrganizationRef>& organization) const
{
    // Organizations are told apart by base URL. Without a factory this is false, and the call is
    // handled as one for the current organization.
    return m_writersFor && organization && organization->isSet()
        && organization->baseUrl != OrganizationRef::current().baseUrl;
}

// A conversation left after its organization stopped being current: the
// list here is another organization's, so that organization's own list
// decides whether its draft exists. Failures are swallowed as everywhere.
QCoro::Task<void> DraftsCubit::saveElsewhere(DraftEntity draft, OrganizationRef organization)
{
    const DraftWriters endpoints = writers(organization);
    try {
        const GetDraftsResponseEntity stored = co_await endpoints.get->call();
        for (const DraftEntity& candidate : stored.drafts) {
            if (sameConversation(candidate, draft))
                co_return;
        }
        co_await endpoints.create->call(CreateDraftsRequestEntity{{draft}});
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

QCoro::Task<void> DraftsCubit::editElsewhere(DraftEntity draft, QString content, OrganizationRef organization)
{
    // The text is compared with the draft as the caller knew it, not with the server's present
    // one.
    if (!draft.id || content == draft.content)
        co_return;
    const DraftWriters endpoints = writers(organization);
    try {
        if (content.isEmpty())
            co_await endpoints.remove->call(*draft.id);
        else
            co_await endpoints.edit->call(EditDraftRequestEntity{*draft.id, draft.copyWith(content)});
    } catch (...) {
        DebugInspection::report(kWhere, std::current_exception());
    }
}

void DraftsCubit::reload()
{
    spawnGuarded(getDrafts(), kWhere);
}

void DraftsCubit::edit(double draftId, const QString& content)
{
    // QML numbers are doubles, which hold whole ids exactly up to 2^53.
    spawnGuarded(editDraft(qint64(draftId), content), kWhere);
}

void DraftsCubit::remove(double draftId)
{
    spawnGuarded(deleteDraft(qint64(draftId)), kWhere);
}
