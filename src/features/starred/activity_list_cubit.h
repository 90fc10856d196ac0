#pragma once

#include "core/config/organization_ref.h"
#include "core/state/cubit.h"
#include "domain/messages/entities/message_narrow_entity.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "features/starred/activity_list_kind.h"
#include "features/starred/activity_list_state.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

class MessageListModel;
class GetMessagesUseCase;
class MultiPollingService;

// The one controller behind the starred, mentions and reactions lists: pages
// of 100 from the message history, newest first, older pages put in front.
//
// A list belongs to the organization current when it was created: events of
// other organizations are ignored, and a switch empties it and loads the new
// organization's first page (replies begun before the switch are dropped,
// so an old anchor never pages another server into the list). Given the
// history reads of each organization, its loads go to its own organization's
// server with its own client, whatever base URL is current when they start.
class ActivityListCubit : public Cubit<ActivityListState> {
    Q_OBJECT
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool isAllLoaded READ isAllLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool showsTopic READ showsTopic CONSTANT)
    Q_MOC_INCLUDE("features/messages/message_list_model.h")
    // For the pages: the messages as the shared list's rows (older pages
    // asked for through it), and whether the first load has ended.
    Q_PROPERTY(MessageListModel* messageList READ messageList CONSTANT)
    Q_PROPERTY(bool firstLoadDone READ firstLoadDone NOTIFY firstLoadDoneChanged)
    // The first page could not load: the page says so (never the empty text).
    Q_PROPERTY(bool firstLoadFailed READ firstLoadFailed NOTIFY stateChanged)
    // Told only when the number changes: the list the page makes on the
    // first rows asks for an older page at once, and a notice of that
    // (unchanged) count would reach the page while it is still making it.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // The own user of the current organization; -1 when none is loaded.
    using OwnUserIdReader = std::function<qint64()>;
    // The history read of one organization, over that organization's client.
    using GetMessagesFor = std::function<std::shared_ptr<GetMessagesUseCase>(const OrganizationRef&)>;

    // The hub is needed only by lists that follow live events.
    ActivityListCubit(ActivityListKind kind, std::shared_ptr<GetMessagesUseCase> getMessages,
                      std::shared_ptr<MultiPollingService> polling, OwnUserIdReader ownUserId = {},
                      QObject* parent = nullptr);
    ~ActivityListCubit() override;

    // From now on the list's loads take the history read of the organization
    // it shows (the current one now, then each one switched to).
    void followOrganizations(GetMessagesFor getMessagesFor);

    bool isLoadingMore() const { return state().isLoadingMore; }
    bool isAllLoaded() const { return state().isAllLoaded; }
    bool showsTopic() const { return m_kind.showsTopic; }
    const ActivityListKind& kind() const { return m_kind; }

    // The page's first load (once; later calls do nothing) and its older
    // pages (not while one runs or after the oldest was reached), with the own
    // user the page read (-1 when none). Failures reach the debug hook; a
    // failed first page shows as firstLoadFailed until retry() loads it.
    Q_INVOKABLE void start(double ownUserId);
    // The failed first page's "Try again".
    Q_INVOKABLE void retry();
    Q_INVOKABLE void loadMore();
    MessageListModel* messageList() const { return m_model.get(); }
    bool firstLoadDone() const { return m_firstLoadDone; }
    bool firstLoadFailed() const { return state().firstPageFailed; }
    int count() const { return int(state().messages.size()); }
    // The own user whose rows are drawn as own; -1 before the page started.
    qint64 shownOwnUserId() const { return m_shownOwnUserId; }

Q_SIGNALS:
    void firstLoadDoneChanged();
    void countChanged();

protected:
    // Both complete normally; failures reach the debug hook, the first
    // page's also the state.
    QCoro::Task<void> loadFirstPage(qint64 ownUserId);
    QCoro::Task<void> loadOlderPage(qint64 ownUserId);

private:
    QCoro::Task<void> firstPage(quint64 generation, QList<MessageNarrowEntity> narrow);
    // The first page with the skeletons up until it ends.
    void runFirstLoad();
    void setFirstLoadDone(bool done);
    bool isCurrent(quint64 generation) const { return generation == this->generation() && !isClosed(); }
    bool isOwnOrganization(qint64 organizationId) const;
    void onOrganizationChanged();
    void reloadAfterSwitch();
    void takeOrganizationReads();
    void onMessageFlagsEvent(const UpdateMessageFlagsEventPtr& event);
    void onMessageEvent(const MessageEventPtr& event);
    // Emits also when nothing changed: the starred list answers every flag event.
    void emitAlways(ActivityListState next);
    void noticeCount();

    ActivityListKind m_kind;
    std::shared_ptr<GetMessagesUseCase> m_getMessages;
    GetMessagesFor m_getMessagesFor;
    // The organization m_getMessages reads from, when it follows organizations.
    std::optional<qint64> m_readsOrganizationId;
    std::shared_ptr<MultiPollingService> m_polling;
    OwnUserIdReader m_ownUserId;
    std::optional<qint64> m_organizationId;
    // The narrow of the first page, kept for the older ones.
    std::optional<QList<MessageNarrowEntity>> m_narrow;
    QTimer* m_reloadTimer = nullptr;
    std::unique_ptr<MessageListModel> m_model;
    qint64 m_shownOwnUserId = -1;
    bool m_started = false;
    bool m_firstLoadDone = false;
    int m_toldCount = 0;
};
