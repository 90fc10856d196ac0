/*
 * Tests how the personal-account page gets its web address: the loader asks the devserver for one
 * service entry over HTTP and ends in a ready state with a URL or in an error state without one.
 * The tests edit the server's entry in memory, then run load(), retry() or refresh() to the end
 * and look at the state, the signals and the requests made. An edit therefore counts only for
 * requests sent after it. Retry passes through loading again, while refresh leaves the state's
 * kind as it was.
 */
#include "../../data/corvane/extension_test_env.h"

#include "data/corvane/datasources/corvane_services_data_source_impl.h"
#include "data/corvane/repositories_impl/corvane_services_repository_impl.h"
#include "domain/corvane/usecases/get_service_by_id_use_case.h"
#include "features/lk/lk_address_loader.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

using devserver::ExtensionStore;
using Kind = LkAddressState::Kind;

class TestLkAddressLoader : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ExtensionTestEnv> m_env;

    // Builds the whole chain down to HTTP on the current server. The loader sends nothing until
    // load() is called, so a test can still change the entry after making it.
    std::unique_ptr<LkAddressLoader> makeLoader()
    {
        auto repository = std::make_shared<CorvaneServicesRepositoryImpl>(
            std::make_shared<CorvaneServicesDataSourceImpl>(m_env->http, m_env->url()));
        return std::make_unique<LkAddressLoader>(std::make_shared<GetServiceByIdUseCase>(repository));
    }

    // A reference into the server's own list: assigning to it changes the next answer. It is valid
    // only while the list keeps its entries, so a test that clears the list takes a copy first.
    ExtensionStore::Service& account()
    {
        for (ExtensionStore::Service& service : m_env->store().services()) {
            if (service.uuid == QLatin1String(ExtensionStore::personalAccountUuid))
                return service;
        }
        // Ends the process, so no return is needed for the case without a match.
        qFatal("the devserver has no personal-account entry");
    }

    // Notes the kind at the moment of each change, so states passed through on the way are seen
    // and not just the last one.
    static QList<Kind> kindsOf(LkAddressLoader& loader, const std::function<void()>& action)
    {
        QList<Kind> kinds;
        QObject::connect(&loader, &CubitBase::stateChanged, &loader, [&] { kinds.append(loader.state().kind); });
        action();
        // The lambda refers to the local list, so it must not stay connected after the return. A
        // null slot removes all connections of this signal to that receiver.
        QObject::disconnect(&loader, &CubitBase::stateChanged, &loader, nullptr);
        return kinds;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<ExtensionTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void ready()
    {
        account().serviceUrl = QStringLiteral("https://lk.example/home");
        auto loader = makeLoader();
        // Loading is the state of a new loader, before any request is sent.
        QCOMPARE(loader->state().kind, Kind::loading);
        runTask(loader->load());
        QCOMPARE(loader->state().kind, Kind::ready);
        QCOMPARE(loader->url(), QUrl(QStringLiteral("https://lk.example/home")));
        // Comparing the whole list also proves that one load makes one request.
        QCOMPARE(m_env->takeRequests(), QStringList{QStringLiteral("GET /halvory/v1/services/")
                                                    + QLatin1String(ExtensionStore::personalAccountUuid)});
    }

    // A server without the entry answers 404: the error view; "Try again"
    // shows loading, then the page.
    void notFoundThenRetry()
    {
        // A copy, since clear() destroys the entry that account() refers to.
        const ExtensionStore::Service kept = account();
        m_env->store().services().clear();
        auto loader = makeLoader();
        // Made before the load so that it catches the report of the 404.
        DebugHookRecorder hook;
        runTask(loader->load());
        QCOMPARE(loader->state().kind, Kind::error);
        QCOMPARE(hook.reports().size(), 1);
        m_env->store().services().append(kept);
        // runTask() returns once the retry has finished, so both changes are recorded before
        // kindsOf() disconnects.
        QCOMPARE(kindsOf(*loader, [&] { runTask(loader->retry()); }), QList<Kind>({Kind::loading, Kind::ready}));
        QCOMPARE(loader->url(), QUrl(m_env->url() + QStringLiteral("/account/")));
    }

    // Addresses a web view must never open give the error view.
    void refusedAddresses_data()
    {
        // The first two rows have a scheme that is not for web pages, the third has a valid scheme
        // but no host, and the last has no address at all.
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("no host") << QStringLiteral("https://");
        QTest::newRow("empty") << QString();
    }
    void refusedAddresses()
    {
        QFETCH(QString, address);
        account().serviceUrl = address;
        auto loader = makeLoader();
        // The entry is found and the request succeeds; the address alone leads to the error.
        runTask(loader->load());
        QCOMPARE(loader->state().kind, Kind::error);
        QVERIFY(loader->url().isEmpty());
    }

    // Refresh on a shown page hands the new address to the web view.
    void refreshOnReady()
    {
        account().serviceUrl = QStringLiteral("https://lk.example/one");
        auto loader = makeLoader();
        runTask(loader->load());
        // Connected after the first load, so its count covers refreshes only.
        QSignalSpy refreshed(loader.get(), &LkAddressLoader::addressRefreshed);
        account().serviceUrl = QStringLiteral("https://lk.example/two");
        runTask(loader->refresh());
        QCOMPARE(loader->state().kind, Kind::ready);
        QCOMPARE(loader->url(), QUrl(QStringLiteral("https://lk.example/two")));
        QCOMPARE(refreshed.size(), 1);
        QCOMPARE(refreshed.at(0).at(0).toUrl(), QUrl(QStringLiteral("https://lk.example/two")));
        // An unchanged address still reloads the page.
        runTask(loader->refresh());
        // The URL is the same as before, so the signal is what tells the view to load again.
        QCOMPARE(refreshed.size(), 2);
    }

    // Refresh on the error view asks again but shows nothing new.
    void refreshOnError()
    {
        m_env->store().services().clear();
        auto loader = makeLoader();
        runTask(loader->load());
        QCOMPARE(loader->state().kind, Kind::error);
        // From here on the server would give a good address, so the state that stays at error
        // below is the loader's choice and not another failure.
        m_env->store().services().append(ExtensionStore::Service{
            QLatin1String(ExtensionStore::personalAccountUuid), QStringLiteral("Personal account"), QString(),
            QStringLiteral("https://lk.example/"), QString()});
        QSignalSpy changes(loader.get(), &CubitBase::stateChanged);
        runTask(loader->refresh());
        QCOMPARE(changes.size(), 0);
        QCOMPARE(loader->state().kind, Kind::error);
        // One request from load() and one from refresh(): the server was asked again although no
        // change was shown.
        QCOMPARE(m_env->takeRequests().size(), 2);
    }

    // A failed refresh of a shown page keeps it and reaches the debug hook.
    void failedRefresh()
    {
        auto loader = makeLoader();
        runTask(loader->load());
        // Taken by value, to compare with the address after the refresh.
        const QUrl shown = loader->url();
        DebugHookRecorder hook;
        // Set after load(), so the first load succeeds and the refresh is what meets the server
        // error.
        m_env->server().failNext(QStringLiteral("*"), 2, 500);
        runTask(loader->refresh());
        QCOMPARE(loader->state().kind, Kind::ready);
        QCOMPARE(loader->url(), shown);
        QCOMPARE(hook.reports().size(), 1);
    }
};

// The loader only works out an address and no web view is created, so no GUI application is
// needed.
QTEST_GUILESS_MAIN(TestLkAddressLoader)
#include "tst_lk_address_loader.moc"
