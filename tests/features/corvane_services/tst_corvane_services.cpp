/*
 * Runs the services cubit with its real use case, repository and data source against a local test
 * server, then checks the states, the launched addresses and the grid geometry that result. A test
 * first arranges the server's store, faults or holds, then builds a cubit, loads, and reads the
 * state once the load has finished. The launcher is shared with the cubit, so what was opened can
 * be read back from it. The grid cases call free functions and use nothing from the server.
 */
#include "../../data/corvane/extension_test_env.h"

#include "data/corvane/datasources/corvane_services_data_source_impl.h"
#include "data/corvane/repositories_impl/corvane_services_repository_impl.h"
#include "domain/corvane/usecases/get_services_use_case.h"
#include "features/corvane_services/corvane_services_cubit.h"
#include "features/corvane_services/services_grid.h"
#include "support/recording_url_launcher.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

using devserver::ExtensionStore;
using Kind = CorvaneServicesState::Kind;

class TestCorvaneServices : public QObject {
    Q_OBJECT

private:
    // Rebuilt before each test function and each data row, so faults, holds and store edits cannot
    // leak from one to the next.
    std::unique_ptr<ExtensionTestEnv> m_env;
    std::shared_ptr<RecordingUrlLauncher> m_launcher;

    // Callers keep the result in a local, so the cubit is gone before cleanup drops the
    // environment it talks to.
    std::unique_ptr<CorvaneServicesCubit> makeCubit()
    {
        auto repository = std::make_shared<CorvaneServicesRepositoryImpl>(
            std::make_shared<CorvaneServicesDataSourceImpl>(m_env->http, m_env->url()));
        return std::make_unique<CorvaneServicesCubit>(std::make_shared<GetServicesUseCase>(repository), m_launcher);
    }

    // Collects the kind at each stateChanged signal while the action runs, so passing steps such
    // as loading are seen too. The state held beforehand is not in the list.
    QList<Kind> kindsOf(CorvaneServicesCubit& cubit, const std::function<void()>& action)
    {
        QList<Kind> kinds;
        QObject::connect(&cubit, &CubitBase::stateChanged, &cubit, [&] { kinds.append(cubit.state().kind); });
        action();
        // The lambda refers to the local list, so it must not outlive this call; errorThenRetry
        // also calls in twice with one cubit.
        QObject::disconnect(&cubit, &CubitBase::stateChanged, &cubit, nullptr);
        return kinds;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<ExtensionTestEnv>();
        m_launcher = std::make_shared<RecordingUrlLauncher>();
    }
    void cleanup() { m_env.reset(); }

    // A failed load is the error state; a retry goes through loading to the catalogue.
    void errorThenRetry()
    {
        m_env->server().failNext(QStringLiteral("/halvory/v1/services/"), 2, 500);
        auto cubit = makeCubit();
        QCOMPARE(cubit->state().kind, Kind::initial);
        QCOMPARE(kindsOf(*cubit, [&] { runTask(cubit->loadServices()); }), QList<Kind>({Kind::loading, Kind::error}));
        // Drops any queued failure the first load did not use up, so the retry meets a working
        // server.
        m_env->server().clearFaults();
        QCOMPARE(kindsOf(*cubit, [&] { runTask(cubit->loadServices()); }), QList<Kind>({Kind::loading, Kind::loaded}));
        QCOMPARE(cubit->state().services.size(), m_env->store().services().size());
        QCOMPARE(cubit->state().services.first().name, m_env->store().services().first().name);
    }

    // A malformed reply is an error as well.
    void malformedReply()
    {
        // Well-formed JSON with an object at the top level: the shape is refused here, not the
        // syntax.
        m_env->store().servicesReplyOverride = QByteArray("{\"not\":\"a list\"}");
        auto cubit = makeCubit();
        runTask(cubit->loadServices());
        QCOMPARE(cubit->state().kind, Kind::error);
    }

    // Having no services is a result and not a failure, so the kind is loaded with an empty list.
    void emptyCatalogue()
    {
        m_env->store().services().clear();
        auto cubit = makeCubit();
        runTask(cubit->loadServices());
        QCOMPARE(cubit->state().kind, Kind::loaded);
        QVERIFY(cubit->state().services.isEmpty());
    }

    // Only http or https with a host is opened or fetched as an icon.
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        // Empty means refused: nothing is launched and the icon address is empty.
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << QStringLiteral("https://x") << QStringLiteral("https://x");
        QTest::newRow("upper-case scheme") << QStringLiteral("HTTP://x/") << QStringLiteral("http://x/");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << QString();
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QString();
        QTest::newRow("bare word") << QStringLiteral("x") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        // The address fills both of the last two fields, so one row covers opening and the icon.
        m_env->store().services() = {ExtensionStore::Service{QStringLiteral("u-1"), QStringLiteral("Mail"),
                                                             QStringLiteral("d"), address, address}};
        auto cubit = makeCubit();
        runTask(cubit->loadServices());
        QCOMPARE(cubit->state().kind, Kind::loaded);
        const CorvaneServiceEntity service = cubit->state().services.value(0);
        QCOMPARE(cubit->openService(service), !opened.isEmpty());
        // The whole list is compared, so a second launch would fail as well as a missing one.
        QCOMPARE(m_launcher->launched, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
        QCOMPARE(CorvaneServicesCubit::iconAddress(service), opened);
    }

    // A load overtaken by a newer one decides nothing.
    void latestLoadWins()
    {
        auto cubit = makeCubit();
        // The spy has to listen before the load starts, or the signal could be missed.
        QSignalSpy held(&m_env->server().holds(), &devserver::RequestHold::requestHeld);
        m_env->server().holds().holdNext(QStringLiteral("/halvory/v1/services/"));
        // A QCoro task starts at once, so the request goes out while the test carries on.
        QCoro::Task<void> first = cubit->loadServices();
        // The fault may be queued only after the first request is held; otherwise that request
        // could take it.
        QVERIFY(held.wait(10000));
        m_env->server().failNext(QStringLiteral("/halvory/v1/services/"), 2, 500);
        runTask(cubit->loadServices());
        QCOMPARE(cubit->state().kind, Kind::error);
        m_env->server().holds().releaseAll();
        // Waits for the overtaken load to finish; without this the last check could run before the
        // old reply was handled.
        runTask(std::move(first));
        QCOMPARE(cubit->state().kind, Kind::error);
    }

    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<ScreenSize>("layout");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSizeF>("cell");
        // The rows agree with floor(width / (cell width + 20)) kept between 2 and 12: 1500 / 478
        // gives 3, 900 / 478 gives 1 and is raised to 2, and 15 columns' worth is cut to 12.
        QTest::newRow("1500 desktop") << 1500.0 << ScreenSize::desktop << 3 << QSizeF(458, 240);
        QTest::newRow("1200 laptop") << 1200.0 << ScreenSize::laptop << 2 << QSizeF(458, 240);
        QTest::newRow("900 lTablet") << 900.0 << ScreenSize::lTablet << 2 << QSizeF(458, 210);
        QTest::newRow("600 tablet") << 600.0 << ScreenSize::tablet << 3 << QSizeF(170, 230);
        QTest::newRow("400 narrow") << 400.0 << ScreenSize::mobile << 2 << QSizeF(170, 230);
        QTest::newRow("300 sMobile") << 300.0 << ScreenSize::sMobile << 2 << QSizeF(170, 260);
        QTest::newRow("15 columns' worth") << 15 * 478.0 << ScreenSize::desktop << 12 << QSizeF(458, 240);
        QTest::newRow("no width") << 0.0 << ScreenSize::desktop << 2 << QSizeF(458, 240);
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(ScreenSize, layout);
        QFETCH(int, columns);
        QFETCH(QSizeF, cell);
        QCOMPARE(services_grid::gridColumns(width, layout), columns);
        QCOMPARE(services_grid::cellSize(layout), cell);
    }
};

QTEST_GUILESS_MAIN(TestCorvaneServices)
#include "tst_corvane_services.moc"
