#pragma once

#include "core/state/cubit.h"
#include "core/utils/prepared_load.h"
#include "features/drafts/draft_index.h"
#include "features/drafts/draft_writers.h"
#include "features/drafts/drafts_state.h"
#include "navigation/holders/drafts_loader.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QTimer>
#include <memory>
#include <optional>

class CreateDraftsUseCase;
class DeleteDraftUseCase;
class DraftListModel;
class EditDraftUseCase;
class GetDraftsUseCase;
struct CreateDraftsRequestEntity;

// The one place the program reads and changes the server drafts of the
// current organization. A failed load keeps the last good list and marks
// it (the page says it could not load); a failed delete is said through
// `failureShown`; every failure reaches the debug hook; the busy mark is
// always cleared. A save or edit that fails on
// the way (no connection, a time-out, a 5xx or 429) is not lost: its text is
// kept, found by the conversation's lookup, and sent again with a growing
// pause until the server takes it. Drafts belong to their organization: a
// switch empties the list at once (texts not yet taken wait for the switch
// back), and replies to requests started before it are dropped.
class DraftsCubit : public Cubit<DraftsState>, public DraftsLoader {
    Q_OBJECT
    Q_MOC_INCLUDE("features/drafts/draft_list_model.h")
    Q_PROPERTY(DraftListModel* draftList READ draftList CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    // The busy draft's id (a QML number); -1 while none is.
    Q_PROPERTY(double pendingDraftId READ pendingDraftIdOrNone NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
public:
    DraftsCubit(std::shared_ptr<CreateDraftsUseCase> create, std::shared_ptr<GetDraftsUseCase> get,
                std::shared_ptr<DeleteDraftUseCase> remove, std::shared_ptr<EditDraftUseCase> edit,
                QObject* parent = nullptr);
    ~DraftsCubit() override;

    // Replaces the list with the server's.
    QCoro::Task<void> getDrafts() override;
    // Loads the list ahead (while the splash holds) for the messenger
    // screen's first show, which takes it over instead of asking again.
    void prepareDrafts();
    // The first show's load: the prepared one when it is of the current
    // organization and state, else getDrafts now.
    QCoro::Task<void> firstDrafts();
    // Creates the request's drafts and reloads, unless a stored draft
    // belongs to the first draft's conversation. An empty request throws
    // StateError. With an organization that is no longer current, the
    // draft goes to that organization's server, checked against its list.
    QCoro::Task<void> saveDraft(CreateDraftsRequestEntity request,
                                std::optional<OrganizationRef> organization = std::nullopt);
    // Sends the new text and reloads; an unchanged text does nothing, an
    // empty one deletes the draft. An id not in the list throws StateError
    // before anything is sent. With an organization that is no longer
    // current, `known` (the draft as its conversation restored it) is
    // changed on that organization's server.
    QCoro::Task<void> editDraft(qint64 draftId, QString content,
                                std::optional<OrganizationRef> organization = std::nullopt,
                                std::optional<DraftEntity> known = std::nullopt);
    // Requests of a given organization; without it every request goes to
    // the current organization.
    void setWritersFor(DraftWritersFor writersFor) { m_writersFor = std::move(writersFor); }
    // The own user of the current organization: direct drafts match by
    // their recipients with or without it.
    void setOwnUserId(std::function<std::optional<qint64>()> ownUserId) { m_ownUserId = std::move(ownUserId); }
    // Deletes the draft and, once the server confirms, drops it from the list.
    QCoro::Task<void> deleteDraft(qint64 draftId);
    // The first stored draft of a conversation: by user ids when given,
    // else by channel (any topic when none is given); none otherwise.
    std::optional<DraftEntity> getDraftForChat(std::optional<qint64> channelId = std::nullopt,
                                               std::optional<QString> topicName = std::nullopt,
                                               std::optional<QList<qint64>> userIds = std::nullopt) const;

    // The drafts as they are now (untaken texts first), indexed by chat.
    DraftIndex draftIndex() const;

    // Forgets the untaken text of the draft's conversation (its composer was
    // emptied before the server took it).
    void forgetUnsaved(const DraftEntity& draft);
    // The first pause before an untaken text is sent again; it doubles up to
    // the cap and starts over once every text is taken.
    void setRetryDelays(int firstMs, int capMs);

    // For the drafts page.
    // Signed out of that organization: its drafts leave the screen; texts
    // the server has not taken yet are kept for its next sign-in.
    void closeAccount(qint64 organizationId);
    Q_INVOKABLE void reload();
    Q_INVOKABLE void edit(double draftId, const QString& content);
    Q_INVOKABLE void remove(double draftId);

    DraftListModel* draftList() const { return m_model.get(); }
    int count() const { return int(state().drafts.size()); }
    double pendingDraftIdOrNone() const { return double(state().pendingDraftId.value_or(-1)); }
    bool loadFailed() const { return state().loadFailed; }

Q_SIGNALS:
    // What failed, in the interface language, for the snack bar.
    void failureShown(const QString& text);

private:
    std::optional<PreparedLoad::Key> preparedKey() const;
    // getDrafts, saying whether the list came.
    QCoro::Task<bool> fetchDrafts();
    void onOrganizationChanged();
    void setPending(std::optional<qint64> draftId);
    void keepUnsaved(const DraftEntity& draft);
    void keepUnsavedOf(quint64 started, std::optional<qint64> organizationId, const DraftEntity& draft);
    void scheduleRetry();
    QCoro::Task<void> retryUnsaved();
    // The endpoints of that organization (the current one when none is given).
    DraftWriters writers(const std::optional<OrganizationRef>& organization = std::nullopt) const;
    bool isElsewhere(const std::optional<OrganizationRef>& organization) const;
    std::optional<qint64> ownUserId() const { return m_ownUserId ? m_ownUserId() : std::nullopt; }
    bool sameConversation(const DraftEntity& stored, const DraftEntity& draft) const;
    bool sameKindAndConversation(const DraftEntity& a, const DraftEntity& b) const;
    const DraftEntity* storedFor(const QList<DraftEntity>& stored, const DraftEntity& draft) const;
    QCoro::Task<void> saveElsewhere(DraftEntity draft, OrganizationRef organization);
    QCoro::Task<void> editElsewhere(DraftEntity draft, QString content, OrganizationRef organization);

    std::shared_ptr<CreateDraftsUseCase> m_create;
    std::shared_ptr<GetDraftsUseCase> m_get;
    std::shared_ptr<DeleteDraftUseCase> m_delete;
    std::shared_ptr<EditDraftUseCase> m_edit;
    std::unique_ptr<DraftListModel> m_model;
    QTimer m_retryTimer;
    int m_firstRetryMs = 2000;
    int m_retryCapMs = 60000;
    int m_nextRetryMs = 2000;
    bool m_retrying = false;
    std::optional<qint64> m_organizationId;
    DraftWritersFor m_writersFor;
    std::function<std::optional<qint64>()> m_ownUserId;
    // Untaken texts of the organizations not selected, by organization id.
    QHash<qint64, QList<DraftEntity>> m_parked;
    PreparedLoad m_prepared;
};
