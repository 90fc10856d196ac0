/*
 * Drives two QML screens against a dev server whose stored entries and failures the tests control.
 * init builds a fresh environment, then a repository over its http client and url, then a screen
 * fixture whose container hands that one repository to the cubit and to the address loader. A test
 * sets up the store or a fault before it makes the page, since the page asks the server as it
 * opens. After that it polls the QML items by object name, because replies, icons and web content
 * arrive asynchronously. Opened links end up in a recording launcher instead of a browser.
 */
#include "../../data/corvane/extension_test_env.h"

#include "data/corvane/datasources/corvane_services_data_source_impl.h"
#include "data/corvane/repositories_impl/corvane_services_repository_impl.h"
#include "devserver/demo/demo_assets.h"
#include "devserver/demo/demo_pages.h"
#include "devserver/dev_router.h"
#include "domain/corvane/usecases/get_service_by_id_use_case.h"
#include "domain/corvane/usecases/get_services_use_case.h"
#include "features/authentication/screen_fixture.h"
#include "features/corvane_services/corvane_services_cubit.h"
#include "features/lk/lk_address_loader.h"
#include "support/recording_url_launcher.h"
#include "support/web_engine_tests.h"

#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using devserver::ExtensionStore;

namespace {

// Milliseconds. Passed to the waits that follow a page being made or reloaded, in place of QTest's
// default of five seconds.
constexpr int slow = 30000;

} // namespace

// The pages of the service catalogue over the devserver: the services grid
// and the personal-account page.
class TstServicePages : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the screen goes before the environment it talks
    // to, the same order as in cleanup.
    std::unique_ptr<ExtensionTestEnv> env;
    std::shared_ptr<RecordingUrlLauncher> launcher;
    std::unique_ptr<ScreenFixture> f;

    // Returns a reference into the server's own store, so an assignment through it changes what
    // the next request gets. An unknown uuid ends the process: qFatal does not return, which is
    // why no value follows the loop.
    ExtensionStore::Service& service(const QString& uuid)
    {
        for (ExtensionStore::Service& entry : env->store().services()) {
            if (entry.uuid == uuid)
                return entry;
        }
        qFatal("no such service");
    }
    ExtensionStore::Service& account() { return service(QString::fromLatin1(ExtensionStore::personalAccountUuid)); }

    QString lkUrl() const
    {
        // Empty while there is no web view yet, so the QTRY waits can call this during loading
        // without a null check.
        QQuickItem* web = f->find("lkWebPage");
        return web ? web->property("url").toUrl().toString() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Quick Controls takes its style before the first QML that imports it is loaded, hence
        // here and not in a test.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init()
    {
        env = std::make_unique<ExtensionTestEnv>();
        devserver::demo::addDemoPages(env->server());
        // One icon is served; any other name is missing.
        env->server().router().add(
            "GET", QStringLiteral("/static/services/{name}"), devserver::Access::Public,
            [](const devserver::ExchangePtr& exchange) {
                const QString name = exchange->request().pathParameters.value(QStringLiteral("name"));
                if (name != QLatin1String("account.svg")) {
                    exchange->respond(devserver::Response::text(404, "Not found"));
                    return;
                }
                exchange->respond(devserver::Response::text(200, devserver::demo::serviceIconSvg(name), "image/svg+xml"));
            },
            devserver::Mount::Root);
        launcher = std::make_shared<RecordingUrlLauncher>();
        auto repository = std::make_shared<CorvaneServicesRepositoryImpl>(
            std::make_shared<CorvaneServicesDataSourceImpl>(env->http, env->url()));
        // A local copy of the shared pointer for the lambdas to capture: the cubit and the test
        // then look at the same recorder.
        auto opener = launcher;
        f = std::make_unique<ScreenFixture>([repository, opener](ShellHarness& h) {
            h.container.registerFactory<CorvaneServicesCubit>([repository, opener](DependencyContainer&) {
                return std::make_shared<CorvaneServicesCubit>(std::make_shared<GetServicesUseCase>(repository), opener);
            });
            h.container.registerFactory<LkAddressLoader>([repository](DependencyContainer&) {
                return std::make_shared<LkAddressLoader>(std::make_shared<GetServiceByIdUseCase>(repository));
            });
        });
    }

    void cleanup()
    {
        // The screen's repository was built from the environment's http client and url, so the
        // screen has to be gone first.
        f.reset();
        env.reset();
    }

    // A server without the entry shows the error view; "Try again" shows the
    // page; refresh loads a changed address into the same web view.
    void personalAccount()
    {
        const QString id = QString::fromLatin1(ExtensionStore::personalAccountUuid);
        env->server().failNext(QStringLiteral("/halvory/v1/services/") + id, 2, 404);
        QVERIFY(f->make("Lk", false));
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("lkError"), slow);
        f->h->shoot("lk_error");
        // Without this the retry could still run into a fault that the first load did not use up.
        env->server().clearFaults();
        f->click("lkTryAgain");
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("lkWebPage"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(lkUrl().endsWith(QStringLiteral("/account/")), slow);
        QQuickItem* web = f->find("lkWebPage");

        account().serviceUrl = QStringLiteral("/tasks/");
        f->click("lkRefresh");
        // Wait for the new address before comparing the items: until the refresh has landed, the
        // old web view is there anyway and the pointer check would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(lkUrl().endsWith(QStringLiteral("/tasks/")), slow);
        QCOMPARE(f->find("lkWebPage"), web);
        f->shootAll(QStringLiteral("lk_page"));
    }

    // A failed catalogue is the error view without a grid (nothing to pull);
    // "Try again" brings the grid with the server's services.
    void servicesErrorHasNoGrid()
    {
        env->server().failNext(QStringLiteral("/halvory/v1/services/"), 2, 500);
        QVERIFY(f->make("CorvaneServices", false));
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("servicesError"), slow);
        QVERIFY(!f->findShown("servicesGrid"));
        f->h->shoot("services_error");
        env->server().clearFaults();
        f->click("servicesTryAgain");
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("servicesGrid"), slow);
        QVERIFY(!f->findShown("servicesError"));
        QTRY_VERIFY_WITH_TIMEOUT(f->find("serviceItem_1"), slow);
        QCOMPARE(ShellHarness::findIn(f->find("serviceItem_1"), "serviceName")->property("text").toString(),
                 QStringLiteral("Calendar"));
        // 1500 / (458 + 20) gives 3 columns; 400 / (170 + 20) gives 2.
        for (const auto& [width, columns] : {std::pair{1500, 3}, std::pair{400, 2}}) {
            f->h->window()->resize(width, 900);
            f->view->setSize(QSizeF(width, 900));
            // Polled, as the layout follows the resize later. The quotients are about 3.14 and
            // 2.1, so a column that does not fit whole is dropped.
            QTRY_COMPARE(f->find("servicesGrid")->property("columns").toInt(), columns);
            f->shootAll(QStringLiteral("services_grid_%1").arg(width));
        }
    }

    // Open asks the launcher only for a web address; a card whose icon cannot
    // be fetched shows the fallback box and stays usable.
    void servicesOpenAndIcons()
    {
        // Edited before the page is made, so the catalogue already arrives with this address on
        // the card that is later refused.
        service(QStringLiteral("6f1c2f4e-3d1b-4a6e-9d8e-2b6a8f0c1d01")).serviceUrl = QStringLiteral("javascript:alert(1)");
        QVERIFY(f->make("CorvaneServices", false));
        QTRY_VERIFY_WITH_TIMEOUT(f->find("serviceItem_1"), slow);
        QQuickItem* good = f->find("serviceItem_0");
        QQuickItem* bad = f->find("serviceItem_1");
        QTRY_VERIFY_WITH_TIMEOUT(ShellHarness::findIn(good, "serviceIcon")->isVisible(), slow);
        QVERIFY(!ShellHarness::findIn(good, "serviceIconFallback")->isVisible());
        // The icon is fetched asynchronously, so the fallback box is looked at only once the image
        // has reached this status.
        QTRY_COMPARE_WITH_TIMEOUT(ShellHarness::findIn(bad, "serviceIcon")->property("status").toInt(), 3, slow);
        QVERIFY(ShellHarness::findIn(bad, "serviceIconFallback")->isVisible());

        // The refused card is clicked first. Were its launch merely late, it would turn up as the
        // first entry or as a second one, and the checks after the good click would fail.
        f->h->click(ShellHarness::findIn(bad, "serviceOpenButton"));
        QVERIFY(launcher->launched.isEmpty());
        f->h->click(ShellHarness::findIn(good, "serviceOpenButton"));
        QTRY_COMPARE(launcher->launched.size(), 1);
        QVERIFY(launcher->launched.first().toString().endsWith(QStringLiteral("/account/")));
    }

    // An address a web view may not be given is the error view.
    void personalAccountRefusesAFileAddress()
    {
        // The entry exists and no fault is set, so the error view here comes from the address
        // itself and not from a failed request.
        account().serviceUrl = QStringLiteral("file:///etc/passwd");
        QVERIFY(f->make("Lk", false));
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("lkError"), slow);
        // Uses find and not findShown: the web view must not exist at all, since a hidden one
        // could already have been given the address.
        QVERIFY(!f->find("lkWebPage"));
    }
};

int main(int argc, char** argv)
{
    // Qt WebEngine has to be set up before the application object exists, so main is written out
    // instead of using QTEST_MAIN. The test object is declared after the application and so is
    // destroyed before it.
    WebEngineTests::prepare();
    QGuiApplication app(argc, argv);
    TstServicePages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_service_pages.moc"
