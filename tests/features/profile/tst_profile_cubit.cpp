/*
 * Tests how ProfileCubit loads the own user and reports presence, without a window and over a fake
 * users repository. Each test builds a fresh ProfileRig, tells the fake what to answer, how late
 * or whether to fail, runs the cubit's tasks to their end and then reads the cubit's state, its
 * change signals and the requests the fake kept. The selected organization is process-wide state
 * in AppConstants: init() sets it to 1 before each test, and tests that move it to 2 rely on that
 * reset.
 */
#include "../organizations/organizations_fakes.h"

#include "core/config/app_constants.h"
#include "domain/users/entities/update_presence_request_entity.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "features/profile/profile_cubit.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

// A type used in a QTest data column has to be a known metatype.
Q_DECLARE_METATYPE(QList<PresenceStatus>)

namespace {

// Members are built in the order they are declared: the log, the fake that takes it, then the
// cubit over two use cases sharing that fake. Reordering them would hand on a pointer not yet set.
// The constructor body runs last and gives organization 1 user 11 and organization 2 user 22, so a
// user id tells which organization answered.
struct ProfileRig {
    ProfileRig()
    {
        users->ownUsers.insert(1, makeUser(11, QStringLiteral("Ann")));
        users->ownUsers.insert(2, makeUser(22, QStringLiteral("Bob")));
    }

    CallLog log = std::make_shared<QStringList>();
    std::shared_ptr<FakeUsersRepository> users = std::make_shared<FakeUsersRepository>(log);
    ProfileCubit cubit{std::make_shared<GetOwnUserUseCase>(users), std::make_shared<UpdatePresenceUseCase>(users)};
};

// An active report brings -1 as its own last id, an idle one brings none. The cubit is expected to
// send its stored id instead: in the row active, idle, active with reply 5 the third request
// carries 5, although the report built here said -1.
UpdatePresenceRequestEntity report(PresenceStatus status)
{
    UpdatePresenceRequestEntity request;
    request.status = status;
    request.newUserInput = status == PresenceStatus::active;
    request.lastUpdateId = status == PresenceStatus::active ? std::optional<qint64>(-1) : std::nullopt;
    return request;
}

} // namespace

class TestProfileCubit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { AppConstants::setSelectedOrganizationId(1); }

    void presence_data()
    {
        QTest::addColumn<QList<PresenceStatus>>("reports");
        QTest::addColumn<std::optional<qint64>>("replyId");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QList<qint64>>("sentLastUpdateIds"); // one per request sent

        using P = PresenceStatus;
        const std::optional<qint64> none;
        // Idle straight after the start is no change of status, so no request is expected.
        QTest::newRow("idle after start sends nothing") << QList<P>{P::idle} << none << false << QList<qint64>{};
        QTest::newRow("active after start") << QList<P>{P::active} << none << false << QList<qint64>{-1};
        QTest::newRow("the same status twice sends once")
            << QList<P>{P::active, P::active} << none << false << QList<qint64>{-1};
        QTest::newRow("the server's id goes with the next update")
            << QList<P>{P::active, P::idle, P::active} << std::optional<qint64>(5) << false
            << QList<qint64>{-1, 5, 5};
        QTest::newRow("a reply without id keeps the stored one")
            << QList<P>{P::active, P::idle} << none << false << QList<qint64>{-1, -1};
        // The second active report sends nothing although the first one failed: a status counts as
        // reported once it was tried, and myPresence() still ends as active.
        QTest::newRow("a failed update is not retried")
            << QList<P>{P::active, P::active} << none << true << QList<qint64>{-1};
    }

    void presence()
    {
        QFETCH(QList<PresenceStatus>, reports);
        QFETCH(std::optional<qint64>, replyId);
        QFETCH(bool, fails);
        QFETCH(QList<qint64>, sentLastUpdateIds);

        ProfileRig rig;
        rig.users->nextPresenceLastUpdateId = replyId;
        rig.users->failPresence = fails;
        QSignalSpy changes(&rig.cubit, &CubitBase::stateChanged);
        DebugHookRecorder hook;

        for (PresenceStatus status : reports)
            runTask(rig.cubit.updatePresence(report(status)));

        QList<qint64> sent;
        // A request without an id is listed as -100, which no row expects, so a missing id cannot
        // pass for -1.
        for (const UpdatePresenceRequestEntity& request : rig.users->presenceRequests)
            sent.append(request.lastUpdateId.value_or(-100));
        QCOMPARE(sent, sentLastUpdateIds);
        // Presence changes are silent: myPresence() moves on, but listeners of stateChanged hear
        // nothing.
        QCOMPARE(changes.size(), 0);
        QCOMPARE(hook.reports().size(), fails ? 1 : 0);
        QCOMPARE(rig.cubit.myPresence(), reports.last());
    }

    void ownUserLoads()
    {
        ProfileRig rig;
        QSignalSpy changes(&rig.cubit, &CubitBase::stateChanged);
        runTask(rig.cubit.getOwnUser());
        QCOMPARE(rig.cubit.state().user->userId, 11);
        QCOMPARE(rig.cubit.state().organizationId, std::optional<qint64>(1));
        QCOMPARE(rig.cubit.avatarUrl(), std::optional<QString>(QStringLiteral("/avatar/11")));
        QCOMPARE(changes.size(), 1);

        // A failed load keeps the user and stays inside.
        rig.users->failOwnUser = true;
        DebugHookRecorder hook;
        runTask(rig.cubit.getOwnUser());
        QCOMPARE(rig.cubit.state().user->userId, 11);
        QCOMPARE(hook.reports().size(), 1);
        // Still 1: a failed load for the same organization emits nothing. After a switch it does,
        // see failedLoadAfterASwitchLeavesNoUser().
        QCOMPARE(changes.size(), 1);
    }

    void lateReplyOfThePreviousOrganizationIsDropped()
    {
        ProfileRig rig;
        rig.users->ownUserDelayMs = 80;
        // A QCoro task starts running when it is called, so this load has taken the 80 ms and
        // organization 1 before the next lines change both. It is awaited last, so its reply
        // arrives after user 22 is in place.
        QCoro::Task<void> slow = rig.cubit.getOwnUser(); // organization 1, answers late
        rig.users->ownUserDelayMs = 0;
        AppConstants::setSelectedOrganizationId(2);
        runTask(rig.cubit.getOwnUser());
        runTask(std::move(slow));
        QCOMPARE(rig.cubit.state().user->userId, 22);
        QCOMPARE(rig.cubit.state().organizationId, std::optional<qint64>(2));
    }

    // The chat list asks for the own user while the shell's load runs: the
    // reply that comes first fills the user, a later load does not void it.
    void anEarlierLoadCountsWhileALaterOneRuns()
    {
        ProfileRig rig;
        rig.users->ownUserDelayMs = 10;
        QCoro::Task<void> early = rig.cubit.getOwnUser();
        rig.users->ownUserDelayMs = 300;
        QCoro::Task<void> late = rig.cubit.getOwnUser();
        runTask(std::move(early));
        // The later load still has most of its 300 ms to wait, so the user can only come from the
        // earlier one.
        QVERIFY(rig.cubit.state().user);
        QCOMPARE(rig.cubit.state().user->userId, 11);
        runTask(std::move(late));
        QCOMPARE(rig.cubit.state().user->userId, 11);
    }

    void failedLoadAfterASwitchLeavesNoUser()
    {
        ProfileRig rig;
        runTask(rig.cubit.getOwnUser());
        QCOMPARE(rig.cubit.state().user->userId, 11);
        AppConstants::setSelectedOrganizationId(2);
        rig.users->failOwnUser = true;
        DebugHookRecorder hook;
        QSignalSpy changes(&rig.cubit, &CubitBase::stateChanged);
        runTask(rig.cubit.getOwnUser());
        // Organization 1's user 11 would pass for a user of organization 2.
        QVERIFY(!rig.cubit.state().user);
        QCOMPARE(rig.cubit.fullName(), QString());
        QCOMPARE(rig.cubit.state().organizationId, std::optional<qint64>(2));
        // Dropping the user and moving to organization 2 reach listeners as one change.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(hook.reports().size(), 1);
        // A later success fills it again.
        rig.users->failOwnUser = false;
        runTask(rig.cubit.getOwnUser());
        QCOMPARE(rig.cubit.state().user->userId, 22);
    }

    void userLoadDuringAPendingPresenceReportKeepsTheRepliedId()
    {
        ProfileRig rig;
        rig.users->presenceDelayMs = 80;
        rig.users->nextPresenceLastUpdateId = 9;
        QCoro::Task<void> pending = rig.cubit.updatePresence(report(PresenceStatus::active));
        runTask(rig.cubit.getOwnUser());
        QCOMPARE(rig.cubit.state().user->userId, 11);
        // The reply is still out, yet the sent status already counts, and the user load in between
        // has not reset it.
        QCOMPARE(rig.cubit.myPresence(), PresenceStatus::active);
        runTask(std::move(pending));
        QCOMPARE(rig.cubit.presenceLastUpdateId(), 9);
        // The new state carries the sent status and the replied id on.
        rig.users->presenceDelayMs = 0;
        // An idle report has no id of its own, so the 9 in the request must come from the cubit.
        runTask(rig.cubit.updatePresence(report(PresenceStatus::idle)));
        QCOMPARE(rig.users->presenceRequests.last().lastUpdateId, std::optional<qint64>(9));
    }
};

QTEST_GUILESS_MAIN(TestProfileCubit)
#include "tst_profile_cubit.moc"
