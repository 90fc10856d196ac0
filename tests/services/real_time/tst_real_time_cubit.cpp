#include "real_time_test_rig.h"

#include "core/config/app_constants.h"
#include "features/real_time/real_time_cubit.h"
#include "support/task_helpers.h"

#include <QCoroTimer>
#include <QtTest>

namespace {

// Each supervision pass reads the organization list once; this one takes a while.
struct SlowOrganizations : FixedOrganizations {
    QCoro::Task<QList<OrganizationEntity>> operator()() const override
    {
        ++passes;
        co_await QCoro::sleepFor(std::chrono::milliseconds(60));
        co_return organizations;
    }
    mutable int passes = 0;
};

} // namespace

class TestRealTimeCubit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inactiveDuringPassCausesOneRerun()
    {
        RealTimeTestRig rig;
        auto organizations = std::make_shared<SlowOrganizations>();
        rig.organizations = organizations;
        std::shared_ptr<MultiPollingService> hub = rig.makeHub();
        RealTimeCubit cubit(hub, std::chrono::milliseconds(100));
        Q_EMIT hub->connectionStatus(ConnectionEntity{5, ConnectionStatus::inactive});
        QVERIFY(cubit.state().isCheckingConnection);
        QCOMPARE(organizations->passes, 1);
        Q_EMIT hub->connectionStatus(ConnectionEntity{5, ConnectionStatus::inactive});
        Q_EMIT hub->connectionStatus(ConnectionEntity{6, ConnectionStatus::inactive});
        runTask(cubit.ensureConnection());
        QCOMPARE(organizations->passes, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!cubit.state().isCheckingConnection, 1000);
        QTest::qWait(60);
        QCOMPARE(organizations->passes, 1);  // the re-run waits its delay
        QTRY_COMPARE_WITH_TIMEOUT(organizations->passes, 2, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!cubit.state().isCheckingConnection, 1000);
        QTest::qWait(250);
        QCOMPARE(organizations->passes, 2);  // a quiet pass schedules nothing
        QCOMPARE(cubit.state().connections.size(), size_t(2));
    }

    void statusOfTheSelectedOrganizationOnly()
    {
        RealTimeTestRig rig;
        std::shared_ptr<MultiPollingService> hub = rig.makeHub();
        RealTimeCubit cubit(hub);
        Q_EMIT hub->connectionStatus(ConnectionEntity{1, ConnectionStatus::active});
        AppConstants::setSelectedOrganizationId(std::nullopt);
        QCOMPARE(cubit.state().connectionStatus(), ConnectionStatus::inactive);
        AppConstants::setSelectedOrganizationId(1);
        QCOMPARE(cubit.state().connectionStatus(), ConnectionStatus::active);
        AppConstants::setSelectedOrganizationId(2);
        QCOMPARE(cubit.state().connectionStatus(), ConnectionStatus::inactive);
        AppConstants::setSelectedOrganizationId(std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestRealTimeCubit)
#include "tst_real_time_cubit.moc"
