#pragma once

#include "core/enums/connection_status.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QObject>
#include <QHash>
#include <QPointer>
#include <QString>
#include <chrono>
#include <optional>

class DraftsCubit;
class MessengerCubit;
class RealTimeCubit;
class SettingsCubit;

// The loads the messenger screen drives for the shown organization:
// - the first show applies the sorting settings, takes the own user and
//   loads the folders, the first page and the drafts together (the screen's
//   progress shows until they end; those started while the splash held are
//   taken over), then the unread messages and the older
//   pages;
// - another organization resets the holder, empties the search, runs that
//   load again and beside it checks the connections and reloads the drafts;
//   the reset and the loading state come as soon as it is selected, not
//   when its sign-in check answers;
//   the chat open in the organization left, and the folder it showed, are
//   opened again on coming back to it, unless chosen anew meanwhile;
// - a first load that failed is asked again, each wait longer, until it
//   comes or another organization is shown;
// - the application coming back to the foreground fetches what it missed;
// - the organization's connection turning active again after an outage
//   forces that catch-up (its events of the gap are lost), one at a time.
//   A status is only a report of the last check, so any return to active
//   counts: a needless catch-up costs one request and adds nothing twice.
// It also tells whether the organization's connection is being made.
class MessengerScreenLoads : public QObject {
    Q_OBJECT
public:
    explicit MessengerScreenLoads(QObject* parent = nullptr);

    void setHolder(MessengerCubit* holder) { m_holder = holder; }
    void setRealTime(RealTimeCubit* realTime);
    void setDrafts(DraftsCubit* drafts);
    void setSettings(SettingsCubit* settings);
    RealTimeCubit* realTime() const;
    DraftsCubit* drafts() const;
    SettingsCubit* settings() const;

    // The organization to show; negative while none is signed in. Nothing
    // happens until `enable` (the screen has all its collaborators).
    void showOrganization(qint64 organizationId);
    // The organization just selected: another than the one shown leaves the
    // shown one at once (its open chat and folder kept for its return) and
    // shows the loading state until the selected one is found signed in.
    void showSelected(qint64 organizationId);
    void enable();
    qint64 organizationId() const { return m_organizationId; }

    bool isInitialLoading() const { return m_initialLoading; }
    bool isConnecting() const { return m_connecting; }
    // Counts the catch-ups started; for checks of the one-at-a-time rule.
    int catchUpRuns() const { return m_catchUpRuns; }

    // The waits before a failed first load is asked again: the first, then
    // doubling up to the longest.
    void setFirstLoadRetry(std::chrono::milliseconds first, std::chrono::milliseconds longest)
    {
        m_retryFirst = first;
        m_retryLongest = longest;
    }

    // The application state as the platform reports it.
    void applicationStateChanged(Qt::ApplicationState state);

Q_SIGNALS:
    void initialLoadingChanged();
    void connectingChanged();
    // The holder's search was emptied: the field follows.
    void searchCleared();

private:
    void apply();
    void start();
    void switchOrganization(qint64 left);
    // Keeps the open chat and folder of the organization left and empties
    // the holder and the search.
    void leave(qint64 left);
    void reopenChat();
    void beginInitialData();
    QCoro::Task<void> initialData(int run);
    // Asks a failed first load again until it comes or the run is over;
    // true when it came.
    QCoro::Task<bool> retryFirstLoad(int run);
    void setInitialLoading(bool loading);
    void applySorting();
    void followConnection(bool mayCatchUp);
    void catchUp();
    QCoro::Task<void> runCatchUps();
    bool isCurrentRun(int run) const { return run == m_loadRun; }

    QPointer<MessengerCubit> m_holder;
    QPointer<RealTimeCubit> m_realTime;
    QPointer<DraftsCubit> m_drafts;
    QPointer<SettingsCubit> m_settings;
    QMetaObject::Connection m_connectionFollowing;
    QMetaObject::Connection m_settingsFollowing;
    qint64 m_organizationId = -1;
    std::optional<qint64> m_loadedOrganizationId;
    // Left when another was selected, before that one was found signed in.
    std::optional<qint64> m_left;
    // The chat (and topic) open in each organization when it was left, and
    // the folder it showed.
    struct OpenChat {
        std::optional<qint64> chatId;
        std::optional<QString> topic;
        std::optional<QString> folderUuid;
    };
    QHash<qint64, OpenChat> m_openChats;
    bool m_enabled = false;
    // The shown organization's first load has not yet reopened its chat.
    bool m_reopenPending = false;
    int m_loadRun = 0;
    bool m_initialLoading = false;
    bool m_connecting = false;
    // The organization's status as last seen; absent before the first look.
    std::optional<ConnectionStatus> m_lastStatus;
    bool m_catchingUp = false;
    bool m_catchUpAgain = false;
    int m_catchUpRuns = 0;
    std::optional<bool> m_sortPersonal;
    std::optional<bool> m_sortUnmuted;
    Qt::ApplicationState m_applicationState = Qt::ApplicationActive;
    std::chrono::milliseconds m_retryFirst{1000};
    std::chrono::milliseconds m_retryLongest{20000};
};
