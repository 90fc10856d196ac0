/*
 * Lets a test steer the shell through public fields and then read what it was asked to do. A fake
 * with state to watch is also a CubitBase and returns itself from stateNotifier(), so emitting
 * stateChanged is how listeners learn of a change; assigning a field directly tells nobody. The
 * coroutines run at once and finish before the caller goes on, unless a test gives checkToken() or
 * init() a delay.
 */
#pragma once

// Stand-ins for the app-wide holders the shell and the splash read, each
// writing what it is asked into one shared call log.

#include "navigation/holders/authorization_source.h"
#include "navigation/holders/drafts_loader.h"
#include "navigation/holders/organization_list.h"
#include "navigation/holders/own_profile.h"
#include "navigation/holders/real_time_connections.h"
#include "navigation/holders/update_requirement.h"
#include "core/state/cubit_base.h"

#include <QCoro/QCoroTimer>
#include <QStringList>
#include <chrono>
#include <memory>

using CallLog = std::shared_ptr<QStringList>;

class FakeAuth : public CubitBase, public AuthorizationSource {
public:
    // Set these directly for a silent starting state, or through set() when listeners should hear
    // of it.
    bool authorized = false;
    bool baseUrl = false;
    bool pending = false;
    // What the check ends with, after `checkMs`.
    bool authorizedAfterCheck = false;
    int checkMs = 0;
    int checks = 0;
    // The organization it is signed in to, while authorized.
    qint64 organizationId = 1;

    bool isAuthorized() const override { return authorized; }
    std::optional<qint64> signedInOrganizationId() const override
    {
        // The id is withheld while signed out, though organizationId keeps its value.
        return authorized ? std::optional<qint64>(organizationId) : std::nullopt;
    }
    bool hasBaseUrl() const override { return baseUrl; }
    bool isPending() const override { return pending; }
    CubitBase* stateNotifier() override { return this; }

    QCoro::Task<void> checkToken() override
    {
        ++checks;
        // Without a delay the check is counted and nothing else happens: no signal, and
        // authorizedAfterCheck is not applied. A test that wants a changed result needs a positive
        // checkMs.
        if (checkMs <= 0)
            co_return;
        set(authorized, baseUrl, true);
        // With checkMs at 50, listeners see pending turn true at once and false 50 ms later,
        // together with the result. The fake must outlive the wait, because the coroutine uses its
        // fields on resuming.
        co_await QCoro::sleepFor(std::chrono::milliseconds(checkMs));
        set(authorizedAfterCheck, baseUrl, false);
    }

    // All three fields are written before the single signal, so a listener never reads a
    // half-updated state. It is emitted even when nothing changed.
    void set(bool isAuthorized, bool hasBaseUrl, bool isPending)
    {
        authorized = isAuthorized;
        baseUrl = hasBaseUrl;
        pending = isPending;
        Q_EMIT stateChanged();
    }
};

class FakeRealTime : public RealTimeConnections {
public:
    // The log is a shared pointer, so fakes given the same one append to one list and the order of
    // calls across them can be checked.
    explicit FakeRealTime(CallLog log) : m_log(std::move(log)) {}
    // Durations of the next init() calls, in order; 0 once they run out.
    QList<int> initMs;

    QCoro::Task<void> init() override
    {
        // The delay is taken when the call starts. With initMs {50}, a second call made during the
        // first takes 0 and logs its "init done" first.
        const int ms = initMs.isEmpty() ? 0 : initMs.takeFirst();
        m_log->append(QStringLiteral("init"));
        if (ms > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
        m_log->append(QStringLiteral("init done"));
    }

    QCoro::Task<void> ensureConnection() override
    {
        m_log->append(QStringLiteral("ensureConnection"));
        co_return;
    }

private:
    CallLog m_log;
};

class FakeUpdates : public CubitBase, public UpdateRequirement {
public:
    explicit FakeUpdates(CallLog log) : m_log(std::move(log)) {}
    bool required = false;
    bool requiredAfterCheck = false;

    QCoro::Task<void> checkUpdateNeed() override
    {
        m_log->append(QStringLiteral("checkUpdateNeed"));
        // A check can turn the requirement on but never off, and it signals only in that case.
        if (requiredAfterCheck) {
            required = true;
            Q_EMIT stateChanged();
        }
        co_return;
    }
    bool isUpdateRequired() const override { return required; }
    CubitBase* stateNotifier() override { return this; }

private:
    CallLog m_log;
};

class FakeProfile : public CubitBase, public OwnProfile {
public:
    explicit FakeProfile(CallLog log) : m_log(std::move(log)) {}
    std::optional<QString> avatar;
    QList<PresenceReport> reports;

    QCoro::Task<void> getOwnUser() override
    {
        m_log->append(QStringLiteral("getOwnUser"));
        co_return;
    }
    QCoro::Task<void> updatePresence(PresenceReport report) override
    {
        reports.append(report);
        // The log tells idle from everything else; the full report is kept in reports.
        m_log->append(report.status == PresenceStatus::idle ? QStringLiteral("presence idle")
                                                            : QStringLiteral("presence active"));
        co_return;
    }
    std::optional<QString> avatarUrl() const override { return avatar; }
    CubitBase* stateNotifier() override { return this; }

private:
    CallLog m_log;
};

class FakeDrafts : public DraftsLoader {
public:
    explicit FakeDrafts(CallLog log) : m_log(std::move(log)) {}
    QCoro::Task<void> getDrafts() override
    {
        m_log->append(QStringLiteral("getDrafts"));
        co_return;
    }

private:
    CallLog m_log;
};

class FakeOrganizations : public CubitBase, public OrganizationList {
public:
    QList<OrganizationRow> rows;
    std::optional<qint64> selected;
    QList<qint64> removed;

    QList<OrganizationRow> organizations() const override { return rows; }
    std::optional<qint64> selectedOrganizationId() const override { return selected; }
    QCoro::Task<void> selectOrganization(qint64 id) override
    {
        // The id is stored without looking for it in rows.
        selected = id;
        Q_EMIT stateChanged();
        co_return;
    }
    QCoro::Task<void> removeOrganization(qint64 id) override
    {
        removed.append(id);
        // Removal leaves selected alone, even if it names the removed row. An id that matches no
        // row is still recorded and signalled.
        rows.removeIf([id](const OrganizationRow& row) { return row.id == id; });
        Q_EMIT stateChanged();
        co_return;
    }
    QCoro::Task<void> addOrganization(QString) override { co_return; }
    CubitBase* stateNotifier() override { return this; }
};
