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
QCoro::Task<bool> refreshAuthorization(Rig* rig);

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
        deps.registrationOf = [this](qint64 id) -> std::optional<QueueRegistration> {
            const auto found = registrations.constFind(id);
            return found == registrations.constEnd() ? std::nullopt : std::optional<QueueRegistration>(*found);
        };
        return std::make_unique<OrganizationsCubit>(std::move(deps));
    }

    // Registrations as two servers would list them: organization 1 (own
    // user 101) has two unread messages in "lunch" and one in the muted topic
    // "noise" of channel 1, one in the muted channel 2, and two direct ones;
    // organization 2 (own user 102) one direct and one in "lunch".
    void seedRegistrations()
    {
        registrations.insert(1, QueueRegistration{101,
                                                  {{1, QStringLiteral("noise"), TopicVisibilityPolicy::muted}},
                                                  UnreadMessagesEntity{{{1, QStringLiteral("lunch"), {10, 11}},
                                                                        {1, QStringLiteral("noise"), {12}},
                                                                        {2, QStringLiteral("any"), {13}}},
                                                                       {14, 15}},
                                                  {2}});
        registrations.insert(2, QueueRegistration{102,
                                                  {},
                                                  UnreadMessagesEntity{{{1, QStringLiteral("lunch"), {20}}}, {10}},
                                                  {}});
    }

    // One step of a table row, as "what organization arguments...".
    void step(const QString& text)
    {
        const QStringList w = text.split(QLatin1Char(' '));
        const qint64 org = w.value(1).toLongLong();
        const auto id = [&w](int i) { return w.value(i).toLongLong(); };
        const QString& what = w.at(0);
        if (what == QLatin1String("register")) {
            Q_EMIT hub->queueRegistered(org);
        } else if (what == QLatin1String("closed")) {
            Q_EMIT hub->connectionClosed(org);
        } else if (what == QLatin1String("msg") || what == QLatin1String("msgread")) {
            // msg ORG ID SENDER [CHANNEL TOPIC]
            auto event = std::make_shared<MessageEventEntity>();
            event->organizationId = org;
            event->message.id = id(2);
            event->message.senderId = id(3);
            event->message.flags = what == QLatin1String("msg") ? QList<QString>{} : QList<QString>{QStringLiteral("read")};
            if (w.size() > 4) {
                event->message.type = MessageType::stream;
                event->message.streamId = id(4);
                event->message.subject = w.at(5);
            } else {
                event->message.type = MessageType::private_;
            }
            Q_EMIT hub->messageEvent(event);
        } else if (what == QLatin1String("read") || what == QLatin1String("unread") || what == QLatin1String("readall")
                   || what == QLatin1String("star")) {
            auto event = std::make_shared<UpdateMessageFlagsEventEntity>();
            event->organizationId = org;
            event->flag = what == QLatin1String("star") ? MessageFlag::starred : MessageFlag::read;
            event->op = what == QLatin1String("unread") ? UpdateMessageFlagsOp::remove : UpdateMessageFlagsOp::add;
            event->all = what == QLatin1String("readall");
            for (int i = 2; i < w.size(); ++i)
                event->messages << id(i);
            Q_EMIT hub->messageFlagsEvent(event);
        } else if (what == QLatin1String("del")) {
            auto event = std::make_shared<DeleteMessageEventEntity>();
            event->organizationId = org;
            event->messageId = id(2);
            Q_EMIT hub->deleteMessageEvent(event);
        } else if (what == QLatin1String("mute") || what == QLatin1String("unmute")) {
            auto event = std::make_shared<SubscriptionEventEntity>();
            event->organizationId = org;
            event->op = SubscriptionOp::update;
            event->property = SubscriptionProperty::isMuted;
            event->streamId = id(2);
            event->value = what == QLatin1String("mute");
            Q_EMIT hub->subscriptionEvent(event);
        } else if (what == QLatin1String("topic")) {
            // topic ORG CHANNEL NAME muted|unmuted
            auto event = std::make_shared<UserTopicEventEntity>();
            event->organizationId = org;
            event->streamId = id(2);
            event->topicName = w.at(3);
            event->visibilityPolicy =
                w.at(4) == QLatin1String("muted") ? TopicVisibilityPolicy::muted : TopicVisibilityPolicy::unmuted;
            Q_EMIT hub->userTopicEvent(event);
        } else if (what == QLatin1String("move")) {
            // move ORG ID CHANNEL TOPIC
            auto event = std::make_shared<UpdateMessageEventEntity>();
            event->organizationId = org;
            event->messageId = id(2);
            event->messageIds = {id(2)};
            event->newStreamId = id(3);
            event->subject = w.at(4);
            Q_EMIT hub->updateMessageEvent(event);
        } else {
            qFatal("unknown step %s", qPrintable(text));
        }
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
    QHash<qint64, QueueRegistration> registrations;
    bool failRefresh = false;
    // The organizations the refresh finds without stored credentials.
    QSet<qint64> signedOut;
    // The holder under test, so the refresh can log what it shows meanwhile.
    OrganizationsCubit* shown = nullptr;
};

QCoro::Task<bool> refreshAuthorization(Rig* rig)
{
    const std::optional<qint64> shownId = rig->shown ? rig->shown->state().selectedOrganizationId : std::nullopt;
    rig->log->append(QStringLiteral("refresh %1 shown %2")
                         .arg(AppConstants::selectedOrganizationIdOrNone())
                         .arg(shownId.value_or(-1)));
    if (rig->failRefresh)
        throw StateError(QStringLiteral("server settings unreachable"));
    co_return !rig->signedOut.contains(AppConstants::selectedOrganizationIdOrNone());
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

    // An organization listed but not signed in (just added, or signed out)
    // is shown as selected, and its server is asked nothing on its behalf:
    // no own user without credentials.
    void anOrganizationNotSignedInLoadsNoOwnUser()
    {
        Rig rig;
        rig.signedOut.insert(2);
        auto cubit = rig.makeCubit();
        rig.shown = cubit.get();
        runTask(cubit->selectOrganization(2));
        QCOMPARE(*rig.log, QStringList{QStringLiteral("refresh 2 shown 2")});
        QCOMPARE(cubit->state().selectedOrganizationId, std::optional<qint64>(2));
        rig.log->clear();
        runTask(cubit->selectOrganization(1));
        QCOMPARE(*rig.log, (QStringList{QStringLiteral("refresh 1 shown 1"), QStringLiteral("getOwnUser 1")}));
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

    // Each organization's badge counts as its chat list's "All" folder does:
    // the registration's unread messages, then its queue's events, leaving
    // out the own user's and what the user muted.
    void unreadCountsAsTheChatListCounts_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<qsizetype>>("expected");
        const auto row = [](const char* name, QStringList steps, QList<qsizetype> expected) {
            QTest::newRow(name) << steps << expected;
        };
        row("no queue, no count", {QStringLiteral("msg 1 50 7")}, {0, 0});
        row("the registration's list, muted left out", {QStringLiteral("register 1"), QStringLiteral("register 2")},
            {4, 2});
        row("a colleague's message counts, an own or read one does not",
            {QStringLiteral("register 1"), QStringLiteral("msg 1 50 7"), QStringLiteral("msg 1 51 101"),
             QStringLiteral("msgread 1 52 7"), QStringLiteral("msg 1 50 7")},
            {5, 0});
        row("own user per organization",
            {QStringLiteral("register 1"), QStringLiteral("register 2"), QStringLiteral("msg 2 70 101"),
             QStringLiteral("msg 1 71 102")},
            {5, 3});
        row("a message in a muted channel or topic",
            {QStringLiteral("register 1"), QStringLiteral("msg 1 60 7 2 any"), QStringLiteral("msg 1 61 7 1 noise"),
             QStringLiteral("msg 1 62 7 1 lunch")},
            {5, 0});
        row("read marks are per server",
            {QStringLiteral("register 1"), QStringLiteral("register 2"), QStringLiteral("read 2 10"),
             QStringLiteral("read 1 13 99")},
            {4, 1});
        row("read all, unread again, starred",
            {QStringLiteral("register 1"), QStringLiteral("register 2"), QStringLiteral("readall 1"),
             QStringLiteral("unread 2 10"), QStringLiteral("star 2 20")},
            {0, 2});
        row("a deleted message", {QStringLiteral("register 1"), QStringLiteral("del 1 14"), QStringLiteral("del 1 13")},
            {3, 0});
        row("muting and unmuting a channel",
            {QStringLiteral("register 1"), QStringLiteral("mute 1 1"), QStringLiteral("unmute 1 2")}, {3, 0});
        row("muting and unmuting a topic",
            {QStringLiteral("register 1"), QStringLiteral("topic 1 1 lunch muted"),
             QStringLiteral("topic 1 1 noise unmuted")},
            {3, 0});
        row("moved into a muted topic, out of a muted channel",
            {QStringLiteral("register 1"), QStringLiteral("move 1 10 1 noise"), QStringLiteral("move 1 13 1 lunch")},
            {4, 0});
        row("a new queue lists afresh",
            {QStringLiteral("register 1"), QStringLiteral("msg 1 50 7"), QStringLiteral("register 1")}, {4, 0});
        row("a closed connection counts nothing more",
            {QStringLiteral("register 1"), QStringLiteral("closed 1"), QStringLiteral("msg 1 50 7")}, {0, 0});
    }

    void unreadCountsAsTheChatListCounts()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<qsizetype>, expected);
        Rig rig(2);
        rig.seedRegistrations();
        auto cubit = rig.makeCubit();
        for (const QString& step : steps)
            rig.step(step);
        QCOMPARE((QList<qsizetype>{cubit->state().unreadCount(1), cubit->state().unreadCount(2)}), expected);
        const QList<OrganizationRow> rows = cubit->organizations();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), (OrganizationRow{1, QStringLiteral("Org 1"), urlOf(1) + QStringLiteral("/static/icon.png"),
                                              expected.at(0), urlOf(1)}));
    }

    // A table write (every queue registration writes one) brings fresh rows:
    // the counts stay.
    void countsOutliveTheTablesRows()
    {
        Rig rig(2);
        rig.seedRegistrations();
        auto cubit = rig.makeCubit();
        rig.step(QStringLiteral("register 1"));
        rig.repository->touch();
        QCOMPARE(cubit->state().unreadCount(1), 4);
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
