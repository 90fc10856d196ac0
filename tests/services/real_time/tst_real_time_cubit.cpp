/*
 * Checks how RealTimeCubit turns the hub's statuses into the state the user sees, and when it
 * starts passes that restore connections. Most statuses are emitted on the hub's signal by hand,
 * so no live poll is needed. The shown status depends on the selected organization, which lives in
 * AppConstants and is shared by the whole process. Tests that select one reset it at their end.
 */
#include "real_time_test_rig.h"

#include "core/config/app_constants.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/request_stall_watch.h"
#include "core/http_interceptors/request_stall_interceptor.h"
#include "features/real_time/real_time_cubit.h"
#include "support/task_helpers.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QtTest>

namespace {

// Each supervision pass reads the organization list once; this one takes a
// while, and notes when each pass began on `clock`.
struct SlowOrganizations : FixedOrganizations {
    QCoro::Task<QList<OrganizationEntity>> operator()() const override
    {
        // Counted before the first suspension, so a test sees the new pass as soon as the call
        // that started it returns.
        ++passes;
        startedAt << clock.elapsed();
        co_await QCoro::sleepFor(std::chrono::milliseconds(60));
        co_return organizations;
    }
    mutable int passes = 0;
    mutable QList<qint64> startedAt;
    // The test starts this clock before the first pass, since the elapsed time of a timer that was
    // never started is undefined.
    QElapsedTimer clock;
};

} // namespace

class TestRealTimeCubit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Triggers that arrive during a pass are folded into one. The first status starts pass 1, the
    // next two and the direct call fall within its 60 ms, and a single pass 2 follows 100 ms after
    // the end of pass 1.
    void inactiveDuringPassCausesOneRerun()
    {
        RealTimeTestRig rig;
        auto organizations = std::make_shared<SlowOrganizations>();
        organizations->clock.start();
        // Put in place before makeHub(), which hands the list to the hub.
        rig.organizations = organizations;
        std::shared_ptr<MultiPollingService> hub = rig.makeHub();
        const std::chrono::milliseconds delay(100);
        RealTimeCubit cubit(hub, delay);
        // When the first pass ended, on the passes' clock.
        qint64 firstEnded = -1;
        connect(&cubit, &CubitBase::stateChanged, this, [&] {
            // Keeps the first end: the negative start value marks it as unset, and the pass count
            // keeps a later pass from being taken for the first.
            if (firstEnded < 0 && organizations->passes == 1 && !cubit.state().isCheckingConnection)
                firstEnded = organizations->clock.elapsed();
        });
        // The slot runs within the emit, so the pass is already under way on the next line.
        Q_EMIT hub->connectionStatus(ConnectionEntity{5, ConnectionStatus::inactive});
        QVERIFY(cubit.state().isCheckingConnection);
        QCOMPARE(organizations->passes, 1);
        Q_EMIT hub->connectionStatus(ConnectionEntity{5, ConnectionStatus::inactive});
        Q_EMIT hub->connectionStatus(ConnectionEntity{6, ConnectionStatus::inactive});
        runTask(cubit.ensureConnection());
        QCOMPARE(organizations->passes, 1);
        QTRY_VERIFY(firstEnded >= 0);
        QTRY_COMPARE(organizations->passes, 2);
        // The re-run waits its delay after the pass (a precise timer; the
        // clocks' rounding aside), however late the test looks.
        QCOMPARE(organizations->startedAt.size(), 2);
        // The 2 ms allow for the rounding of both clocks, so 98 ms is enough.
        QVERIFY2(organizations->startedAt.at(1) - firstEnded >= delay.count() - 2,
                 qPrintable(QStringLiteral("re-run %1 ms after the pass").arg(organizations->startedAt.at(1) - firstEnded)));
        QTRY_VERIFY(!cubit.state().isCheckingConnection);
        // Longer than the delay of 100 ms, so a third pass would have begun by the time of the
        // check.
        QTest::qWait(250);
        QCOMPARE(organizations->passes, 2);  // a quiet pass schedules nothing
        // Organizations 5 and 6: the repeated status of 5 made no second entry.
        QCOMPARE(cubit.state().connections.size(), size_t(2));
    }

    // A live queue whose server leaves another request unanswered past its
    // time-out reads as connecting, until that server answers anything.
    void unansweredRequestReadsAsConnecting()
    {
        RealTimeTestRig rig;
        DevServer& server = rig.addServer();
        std::shared_ptr<MultiPollingService> hub = rig.makeHub();
        RealTimeCubit cubit(hub);
        auto stalls = std::make_shared<RequestStallWatch>();
        cubit.followStalls(stalls);
        // The client gives up after 200 ms, while the held request stays open on the server. The
        // interceptor and the cubit share one watch, through which the time-out reaches the cubit.
        HttpClient client(HttpClientOptions{.baseUrl = server.url() + QStringLiteral("/api/v1"),
                                            .receiveTimeout = std::chrono::milliseconds(200)});
        client.addInterceptor(std::make_shared<RequestStallInterceptor>(stalls));
        AppConstants::setBaseUrl(server.url());
        AppConstants::setSelectedOrganizationId(1);
        Q_EMIT hub->connectionStatus(ConnectionEntity{1, ConnectionStatus::active});
        QCOMPARE(cubit.state().connectionStatus(), ConnectionStatus::active);

        server.holds().holdNext(QStringLiteral("/server_settings"));
        // A null message would mean that nothing was thrown, so this makes sure the request did
        // fail.
        QVERIFY(!thrownMessage([&] { runTask(client.get(QStringLiteral("/server_settings"))); }).isNull());
        QCOMPARE(cubit.state().connectionStatus(), ConnectionStatus::connecting);
        // Another organization's server is not this one.
        AppConstants::setBaseUrl(QStringLiteral("http://elsewhere.test"));
        // Selecting 2 and then 1 again is a real change of selection, after which the state is
        // compared with the new base URL.
        AppConstants::setSelectedOrganizationId(2);
        AppConstants::setSelectedOrganizationId(1);
        QCOMPARE(cubit.state().connectionStatus(), ConnectionStatus::active);
        AppConstants::setBaseUrl(server.url());
        AppConstants::setSelectedOrganizationId(2);
        AppConstants::setSelectedOrganizationId(1);
        QCOMPARE(cubit.state().connectionStatus(), ConnectionStatus::connecting);

        server.holds().releaseAll();
        // An answered request to the same server ends the stall.
        runTask(client.get(QStringLiteral("/server_settings")));
        QCOMPARE(cubit.state().connectionStatus(), ConnectionStatus::active);
        // These values outlive the test, so they are cleared for the next one.
        AppConstants::setSelectedOrganizationId(std::nullopt);
        AppConstants::setBaseUrl(QString());
    }

    void statusOfTheSelectedOrganizationOnly()
    {
        RealTimeTestRig rig;
        std::shared_ptr<MultiPollingService> hub = rig.makeHub();
        RealTimeCubit cubit(hub);
        // Reported while nothing needs to be selected: the cubit keeps it and shows it once
        // organization 1 is chosen. Organization 2 never reported and reads as inactive, just as
        // no selection does.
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
