#include "features/drafts/drafts_cubit.h"

#include "core/config/app_constants.h"
#include "core/errors/state_error.h"
#include "core/utils/spawn_guarded.h"
#include "domain/drafts/entities/draft_entity_matcher.h"
#include "domain/drafts/entities/draft_requests.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "features/drafts/draft_list_model.h"

#include <QPointer>

namespace {

const QString kWhere = QStringLiteral("DraftsCubit");

StateError noElement()
{
    return StateError(QStringLiteral("No element"));
}

// Whether a stored draft already belongs to the draft's conversation.
bool sameConversation(const DraftEntity& stored, const DraftEntity& draft)
{
    if (draft.type == DraftType::private_)
        return DraftEntityMatcher::matchesUsers(stored, draft.to);
    return !draft.to.isEmpty() && DraftEntityMatcher::matchesChannel(stored, draft.to.first(), draft.topic);
}

} // namespace

DraftsCubit::DraftsCubit(std::shared_ptr<CreateDraftsUseCase> create, std::shared_ptr<GetDraftsUseCase> get,
                         std::shared_ptr<DeleteDraftUseCase> remove, std::shared_ptr<EditDraftUseCase> edit,
                         QObject* parent)
    : Cubit<DraftsState>(DraftsState{}, parent), m_create(std::move(create)), m_get(std::move(get)),
      m_delete(std::move(remove)), m_edit(std::move(edit)), m_model(std::make_unique<DraftListModel>(this))
{
    track(connect(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged, this,
                  &DraftsCubit::onOrganizationChanged));
}

DraftsCubit::~DraftsCubit() = default;

void DraftsCubit::onOrganizationChanged()
{
    nextGeneration();
    setState(DraftsState{});
}

void DraftsCubit::setPending(std::optional<qint64> draftId)
{
    DraftsState next = state();
    next.pendingDraftId = draftId;
    setState(std::move(next));
}

QCoro::Task<void> DraftsCubit::getDrafts()
{
    const quint64 started = generation();
    QPointer<DraftsCubit> self(this);
    auto get = m_get;
    try {
        GetDraftsResponseEntity reply = co_await get->call();
        if (!self || started != generation())
            co_return;
        DraftsState next = state();
        next.drafts = reply.drafts;
        setState(std::move(next));
    } catch (...) {
        // The last good list stays.
    }
}

QCoro::Task<void> DraftsCubit::saveDraft(CreateDraftsRequestEntity request)
{
    if (request.drafts.isEmpty())
        throw noElement();
    const DraftEntity& first = request.drafts.first();
    for (const DraftEntity& stored : state().drafts) {
        if (sameConversation(stored, first))
            co_return;
    }
    const quint64 started = generation();
    QPointer<DraftsCubit> self(this);
    auto create = m_create;
    try {
        co_await create->call(std::move(request));
        if (!self || started != generation())
            co_return;
        co_await getDrafts();
    } catch (...) {
    }
}

QCoro::Task<void> DraftsCubit::editDraft(qint64 draftId, QString content)
{
    const auto& drafts = state().drafts;
    const auto found =
        std::find_if(drafts.cbegin(), drafts.cend(), [draftId](const DraftEntity& d) { return d.id == draftId; });
    if (found == drafts.cend())
        throw noElement();
    if (content == found->content)
        co_return;
    if (content.isEmpty()) {
        co_await deleteDraft(draftId);
        co_return;
    }
    EditDraftRequestEntity request{draftId, found->copyWith(content)};
    const quint64 started = generation();
    setPending(draftId);
    QPointer<DraftsCubit> self(this);
    auto edit = m_edit;
    try {
        co_await edit->call(std::move(request));
        if (self && started == generation())
            co_await getDrafts();
    } catch (...) {
    }
    if (self && started == generation())
        setPending(std::nullopt);
}

QCoro::Task<void> DraftsCubit::deleteDraft(qint64 draftId)
{
    const quint64 started = generation();
    setPending(draftId);
    QPointer<DraftsCubit> self(this);
    auto remove = m_delete;
    try {
        co_await remove->call(draftId);
        if (self && started == generation()) {
            DraftsState next = state();
            next.drafts.removeIf([draftId](const DraftEntity& d) { return d.id == draftId; });
            setState(std::move(next));
        }
    } catch (...) {
    }
    if (self && started == generation())
        setPending(std::nullopt);
}

std::optional<DraftEntity> DraftsCubit::getDraftForChat(std::optional<qint64> channelId,
                                                        std::optional<QString> topicName,
                                                        std::optional<QList<qint64>> userIds) const
{
    for (const DraftEntity& draft : state().drafts) {
        if (userIds ? DraftEntityMatcher::matchesUsers(draft, *userIds)
                    : channelId && DraftEntityMatcher::matchesChannel(draft, *channelId, topicName))
            return draft;
    }
    return std::nullopt;
}

void DraftsCubit::reload()
{
    spawnGuarded(getDrafts(), kWhere);
}

void DraftsCubit::edit(double draftId, const QString& content)
{
    spawnGuarded(editDraft(qint64(draftId), content), kWhere);
}

void DraftsCubit::remove(double draftId)
{
    spawnGuarded(deleteDraft(qint64(draftId)), kWhere);
}
