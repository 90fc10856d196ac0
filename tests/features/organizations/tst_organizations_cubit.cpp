#include "organizations_fakes.h"

#include "core/config/app_constants.h"
#include "core/errors/state_error.h"
#include "domain/auth/usecases/delete_csrftoken_use_case.h"
#include "domain/auth/usecases/delete_session_id_use_case.h"
#include "domain/auth/usecases/delete_token_use_case.h"
#include "domain/organizations/usecases/add_organization_use_case.h"
#include "domain/organizations/usecases/get_organization_settings_use_case.h"
#include "domain/organizations/usecases/remove_organization_use_case.h"
#include "domain/organizations/usecases/watch_organizations_use_case.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "features/organizations/organizations_cubit.h"
#include "features/profile/profile_cubit.h"
#include "services/organizations/organization_switcher_service.h"
#include "services/real_time/multi_polling_service.h"
#include "support/debug_hook_recorder.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QString urlOf(qint64 id)
{
    return QStringLiteral("https://org%1.example").arg(id);
}

struct Rig;
QCoro::Task<void> refreshAuthorization(Rig* rig);

// Three stored organizations (or as many as asked), one own user per
// organization, and every collaborator writing into one log.
struct Rig {
    explicit Rig(int organizationCount = 3)
    {
        for (int i = 1; i <= organizationCount; ++i) {
            repository->seed(QStringLiteral("Org %1").arg(i), urlOf(i));
            users->ownUsers.insert(i, makeUser(100 + i, QStringLiteral("Me%1").arg(i)));
        }
    }

    std::unique_ptr<OrganizationsCubit> makeCubit()
    {
        OrganizationsCubitDependencies deps;
        deps.watchOrganizations = std::make_shared<WatchOrganizationsUseCase>(repository);
        deps.addOrganization = std::make_shared<AddOrganizationUseCase>(repository);
        deps.getOrganizationSettings = std::make_shared<GetOrganizationSettingsUseCase>(repository);
        deps.removeOrganization = std::make_shared<RemoveOrganizationUseCase>(repository);
        deps.switcher = switcher;
        deps.hub = hub;
        deps.profile = profile;
        deps.preferences = preferences;
        deps.deleteToken = std::make_shared<DeleteTokenUseCase>(auth);
        deps.deleteSessionId = std::make_shared<DeleteSessionIdUseCase>(auth);
        deps.deleteCsrftoken = std::make_shared<DeleteCsrftokenUseCase>(auth);
        return std::make_unique<OrganizationsCubit>(std::move(deps));
    }

    void message(qint64 organizationId, qint64 messageId, qint64 senderId)
    {
        auto event = std::make_shared<MessageEventEntity>();
        event->type = EventType::message;
        event->organizationId = organizationId;
        event->message.id = messageId;
        event->message.senderId = senderId;
        Q_EMIT hub->messageEvent(event);
    }

    void flags(qint64 organizationId, MessageFlag flag, UpdateMessageFlagsOp op, QList<qint64> ids, bool all = false)
    {
        auto event = std::make_shared<UpdateMessageFlagsEventEntity>();
        event->type = EventType::updateMessageFlags;
        event->organizationId = organizationId;
        event->flag = flag;
        event->op = op;
        event->messages = std::move(ids);
        event->all = all;
        Q_EMIT hub->messageFlagsEvent(event);
    }

    void deleted(qint64 organizationId, qint64 messageId)
    {
        auto event = std::make_shared<DeleteMessageEventEntity>();
        event->type = EventType::deleteMessage;
        event->organizationId = organizationId;
        event->messageId = messageId;
        Q_EMIT hub->deleteMessageEvent(event);
    }

    CallLog log = std::make_shared<QStringList>();
    std::shared_ptr<FakeOrganizationsRepository> repository = std::make_shared<FakeOrganizationsRepository>(log);
    std::shared_ptr<FakeUsersRepository> users = std::make_shared<FakeUsersRepository>(log);
    std::shared_ptr<FakeAuthRepository> auth = std::make_shared<FakeAuthRepository>(log);
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<MultiPollingService> hub =
        std::make_shared<MultiPollingService>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::shared_ptr<ProfileCubit> profile = std::make_shared<ProfileCubit>(
        std::make_shared<GetOwnUserUseCase>(users), std::make_shared<UpdatePresenceUseCase>(users));
    std::shared_ptr<OrganizationSwitcherService> switcher = std::make_shared<OrganizationSwitcherService>(
        preferences, [this] { return refreshAuthorization(this); });
    bool failRefresh = false;
    // The holder under test, so the refresh can log what it shows meanwhile.
    OrganizationsCubit* shown = nullptr;
};

QCoro::Task<void> refreshAuthorization(Rig* rig)
{
    const std::optional<qint64> shownId = rig->shown ? rig->shown->state().selectedOrganizationId : std::nullopt;
    rig->log->append(QStringLiteral("refresh %1 shown %2")
                         .arg(AppConstants::selectedOrganizationIdOrNone())
                         .arg(shownId.value_or(-1)));
    if (rig->failRefresh)
        throw StateError(QStringLiteral("server settings unreachable"));
    co_return;
}

QList<qint64> idsOf(const OrganizationsState& state)
{
    QList<qint64> ids;
    for (const OrganizationEntity& organization : state.organizations)
        ids.append(organization.id);
    return ids;
}

QStringList credentialDeletions(qint64 id)
{
    return {QStringLiteral("deleteToken ") + urlOf(id), QStringLiteral("deleteSessionId ") + urlOf(id),
            QStringLiteral("deleteCsrfToken ") + urlOf(id)};
}

} // namespace

class TestOrganizationsCubit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        AppConstants::setBaseUrl(QString());
        AppConstants::setSelectedOrganizationId(std::nullopt);
    }

    void selectionPersistsAcrossRestart()
    {
        Rig rig;
        auto cubit = rig.makeCubit();
        rig.shown = cubit.get();
        QCOMPARE(idsOf(cubit->state()), (QList<qint64>{1, 2, 3}));
        // Whoever follows the announcement already reaches the new server.
        QStringList announced;
        connect(cubit.get(), &CubitBase::stateChanged, this, [&announced, &cubit] {
            if (const std::optional<qint64> id = cubit->state().selectedOrganizationId)
                announced << QString::number(*id) + QLatin1Char(' ') + AppConstants::baseUrl();
        });

        runTask(cubit->selectOrganization(2));
        QVERIFY(!announced.isEmpty());
        QCOMPARE(announced.constFirst(), QStringLiteral("2 ") + urlOf(2));
        QCOMPARE(*rig.log, (QStringList{QStringLiteral("refresh 2 shown 2"), QStringLiteral("getOwnUser 2")}));
        QCOMPARE(cubit->state().selectedOrganizationId, std::optional<qint64>(2));
        QCOMPARE(AppConstants::baseUrl(), urlOf(2));
        QCOMPARE(rig.preferences->getString(QStringLiteral("baseUrl")), std::optional<QString>(urlOf(2)));
        QCOMPARE(cubit->state().selfUser->userId, 102);

        // Selecting the selected one again neither switches nor reloads.
        rig.log->clear();
        runTask(cubit->selectOrganization(2));
        QVERIFY(rig.log->isEmpty());

        // A restart: the process-wide values come back from the preferences.
        cubit.reset();
        init();
        runTask(AppConstants::init(*rig.preferences));
        auto restarted = rig.makeCubit();
        QCOMPARE(restarted->state().selectedOrganizationId, std::optional<qint64>(2));
        QCOMPARE(AppConstants::baseUrl(), urlOf(2));
    }

    void removeOrders_data()
    {
        QTest::addColumn<int>("organizationCount");
        QTest::addColumn<qint64>("selected");
        QTest::addColumn<qint64>("removed");
        QTest::addColumn<QStringList>("switchSteps");
        QTest::addColumn<qint64>("selectedAfter");
        QTest::addColumn<qint64>("storedAfter"); // -1: the preference is gone
        QTest::addColumn<QList<qint64>>("remaining");

        QTest::newRow("current, first of three: the second becomes current first")
            << 3 << qint64(1) << qint64(1)
            << QStringList{QStringLiteral("refresh 2 shown 2"), QStringLiteral("getOwnUser 2")} << qint64(2)
            << qint64(2) << QList<qint64>{2, 3};
        QTest::newRow("not current: the first remaining becomes current")
            << 3 << qint64(3) << qint64(2)
            << QStringList{QStringLiteral("refresh 1 shown 1"), QStringLiteral("getOwnUser 1")} << qint64(1)
            << qint64(1) << QList<qint64>{1, 3};
        QTest::newRow("not current, first remaining already current: no switch, selection kept")
            << 3 << qint64(1) << qint64(3) << QStringList{} << qint64(1) << qint64(1) << QList<qint64>{1, 2};
        QTest::newRow("the only one: no switch")
            << 1 << qint64(1) << qint64(1) << QStringList{} << qint64(1) << qint64(-1) << QList<qint64>{};
    }

    void removeOrders()
    {
        QFETCH(int, organizationCount);
        QFETCH(qint64, selected);
        QFETCH(qint64, removed);
        QFETCH(QStringList, switchSteps);
        QFETCH(qint64, selectedAfter);
        QFETCH(qint64, storedAfter);
        QFETCH(QList<qint64>, remaining);

        Rig rig(organizationCount);
        auto cubit = rig.makeCubit();
        rig.shown = cubit.get();
        runTask(cubit->selectOrganization(selected));
        rig.log->clear();

        runTask(cubit->removeOrganization(removed));

        const QStringList expected =
            switchSteps + QStringList{QStringLiteral("remove %1").arg(removed)} + credentialDeletions(removed);
        QCOMPARE(*rig.log, expected);
        QCOMPARE(idsOf(cubit->state()), remaining);
        QCOMPARE(cubit->state().selectedOrganizationId, std::optional<qint64>(selectedAfter));
        QCOMPARE(rig.preferences->getInt(QStringLiteral("selectedOrganizationId")).value_or(-1), storedAfter);
        QCOMPARE(AppConstants::selectedOrganizationIdOrNone(), selectedAfter);
    }

    void failedRemovalKeepsRowAndCredentials()
    {
        Rig rig;
        auto cubit = rig.makeCubit();
        runTask(cubit->selectOrganization(1));
        rig.repository->failRemove = true;
        rig.log->clear();
        DebugHookRecorder hook;

        runTask(cubit->removeOrganization(3));

        QCOMPARE(*rig.log, QStringList{QStringLiteral("remove 3")});
        QCOMPARE(idsOf(cubit->state()), (QList<qint64>{1, 2, 3}));
        QCOMPARE(rig.preferences->getInt(QStringLiteral("selectedOrganizationId")), std::optional<qint64>(1));
        QCOMPARE(hook.reports().size(), 1);
    }

    void failedSwitchRestoresSelection_data()
    {
        QTest::addColumn<bool>("refreshFails");
        QTest::addColumn<qint64>("currentAfter");
        QTest::addColumn<bool>("announced");

        // The switcher leaves the new organization current when only the
        // refresh failed; a preference it could not write puts the previous
        // organization back everywhere.
        // Never announced when the new server could not be made current.
        QTest::newRow("authorization refresh fails") << true << qint64(2) << true;
        QTest::newRow("preference write fails") << false << qint64(1) << false;
    }

    void failedSwitchRestoresSelection()
    {
        QFETCH(bool, refreshFails);
        QFETCH(qint64, currentAfter);
        QFETCH(bool, announced);

        Rig rig;
        auto cubit = rig.makeCubit();
        runTask(cubit->selectOrganization(1));
        rig.failRefresh = refreshFails;
        if (!refreshFails)
            rig.preferences->failWritesAfter(0);
        QSignalSpy changes(cubit.get(), &CubitBase::stateChanged);
        DebugHookRecorder hook;

        runTask(cubit->selectOrganization(2));

        QCOMPARE(cubit->state().selectedOrganizationId, std::optional<qint64>(1));
        if (announced)
            QVERIFY(changes.size() >= 2); // shown at once, then put back
        else
            QCOMPARE(changes.size(), 0);
        QCOMPARE(hook.reports().size(), 1);
        QCOMPARE(AppConstants::selectedOrganizationIdOrNone(), currentAfter);
        QCOMPARE(AppConstants::baseUrl(), urlOf(currentAfter));
        QCOMPARE(rig.preferences->getString(QStringLiteral("baseUrl")), std::optional<QString>(urlOf(currentAfter)));
        QCOMPARE(rig.preferences->getInt(QStringLiteral("selectedOrganizationId")),
                 std::optional<qint64>(currentAfter));
        QVERIFY(!rig.log->contains(QStringLiteral("getOwnUser 2")));
    }

    void unreadCountsPerOrganization()
    {
        Rig rig(2);
        auto cubit = rig.makeCubit();
        runTask(cubit->selectOrganization(1)); // own user 101 in organization 1
        const auto counts = [&cubit] {
            return QList<qsizetype>{cubit->state().unreadCount(1), cubit->state().unreadCount(2)};
        };

        rig.message(1, 500, 7);
        rig.message(1, 501, 101); // own message in the current organization
        rig.message(2, 500, 101); // the same id is another user in organization 2
        rig.message(2, 502, 8);
        QCOMPARE(counts(), (QList<qsizetype>{1, 2}));

        QSignalSpy changes(cubit.get(), &CubitBase::stateChanged);
        rig.message(99, 503, 7); // not a stored organization
        rig.flags(99, MessageFlag::read, UpdateMessageFlagsOp::add, {500});
        rig.message(2, 502, 8); // an id seen twice counts once
        rig.flags(2, MessageFlag::read, UpdateMessageFlagsOp::add, {777}); // names no unread message
        rig.deleted(2, 777);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(cubit->state().organizations.at(1).unreadMessages, (OrderedIdSet{500, 502}));

        // A queue registration writes the table: fresh rows, counts kept.
        rig.repository->touch();
        QCOMPARE(counts(), (QList<qsizetype>{1, 2}));
        QCOMPARE(cubit->state().organizations.at(1).unreadMessages, (OrderedIdSet{500, 502}));

        // Message ids are per server: a read mark clears only its own organization.
        rig.flags(2, MessageFlag::read, UpdateMessageFlagsOp::add, {500});
        QCOMPARE(counts(), (QList<qsizetype>{1, 1}));

        rig.flags(1, MessageFlag::read, UpdateMessageFlagsOp::remove, {500});
        rig.flags(1, MessageFlag::starred, UpdateMessageFlagsOp::add, {500});
        QCOMPARE(counts(), (QList<qsizetype>{1, 1}));

        // A deleted message can never be read: it leaves its own organization's count.
        rig.message(2, 504, 8);
        rig.deleted(1, 504);
        QCOMPARE(counts(), (QList<qsizetype>{1, 2}));
        rig.deleted(2, 504);
        QCOMPARE(counts(), (QList<qsizetype>{1, 1}));

        rig.flags(2, MessageFlag::read, UpdateMessageFlagsOp::add, {}, true);
        QCOMPARE(counts(), (QList<qsizetype>{1, 0}));

        const QList<OrganizationRow> rows = cubit->organizations();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0),
                 (OrganizationRow{1, QStringLiteral("Org 1"), urlOf(1) + QStringLiteral("/static/icon.png"), 1}));
    }

    void ownUserFollowsTheSwitch()
    {
        Rig rig(2);
        auto cubit = rig.makeCubit();
        runTask(cubit->selectOrganization(1));
        runTask(cubit->selectOrganization(2)); // own user 102 in organization 2

        rig.message(2, 600, 102);
        rig.message(1, 601, 101); // no longer the own user of the current organization
        QCOMPARE(cubit->state().unreadCount(2), 0);
        QCOMPARE(cubit->state().unreadCount(1), 1);
    }

    void addOrganization_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("count");

        const QString url = QStringLiteral("https://new.example");
        QTest::newRow("stored under the normalized link")
            << QStringLiteral(" https://new.example/ ") << true
            << QStringList{QStringLiteral("settings ") + url, QStringLiteral("add ") + url} << 4;
        QTest::newRow("server unreachable: nothing stored")
            << url << false << QStringList{QStringLiteral("settings ") + url} << 3;
    }

    void addOrganization()
    {
        QFETCH(QString, link);
        QFETCH(bool, reachable);
        QFETCH(QStringList, steps);
        QFETCH(int, count);

        Rig rig;
        auto cubit = rig.makeCubit();
        runTask(cubit->selectOrganization(1));
        rig.log->clear();
        if (!reachable)
            rig.repository->unreachableServers.insert(QStringLiteral("https://new.example"));
        DebugHookRecorder hook;

        runTask(cubit->addOrganization(link));

        QCOMPARE(*rig.log, steps);
        QCOMPARE(cubit->state().organizations.size(), count);
        QCOMPARE(cubit->state().selectedOrganizationId, std::optional<qint64>(1));
        QCOMPARE(hook.reports().size(), reachable ? 0 : 1);
        if (reachable)
            QCOMPARE(cubit->state().organizations.last().name, QStringLiteral("Realm of https://new.example"));
    }

    void watchErrorsReachTheHookAndTheWatchStays()
    {
        Rig rig;
        auto cubit = rig.makeCubit();
        DebugHookRecorder hook;
        rig.repository->failWatches(QStringLiteral("disk I/O error"));
        QCOMPARE(hook.descriptions().size(), 1);
        QVERIFY(hook.descriptions().first().contains(QStringLiteral("disk I/O error")));
        rig.repository->rows.removeLast();
        rig.repository->publish();
        QCOMPARE(idsOf(cubit->state()), (QList<qint64>{1, 2}));
    }
};

QTEST_GUILESS_MAIN(TestOrganizationsCubit)
#include "tst_organizations_cubit.moc"
