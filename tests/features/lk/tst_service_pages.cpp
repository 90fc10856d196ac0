#include "../../data/corvane/extension_test_env.h"

#include "core/utils/url_launcher.h"
#include "data/corvane/datasources/corvane_services_data_source_impl.h"
#include "data/corvane/repositories_impl/corvane_services_repository_impl.h"
#include "devserver/demo/demo_pages.h"
#include "domain/corvane/usecases/get_service_by_id_use_case.h"
#include "domain/corvane/usecases/get_services_use_case.h"
#include "features/authentication/screen_fixture.h"
#include "features/corvane_services/corvane_services_cubit.h"
#include "features/lk/lk_address_loader.h"

#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using devserver::ExtensionStore;

namespace {

constexpr int slow = 30000;

class RecordingLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl&) const override { return true; }
    bool launch(const QUrl& url) override
    {
        launched.append(url);
        return true;
    }
    QList<QUrl> launched;
};

} // namespace

// The pages of the service catalogue over the devserver: the services grid
// and the personal-account page.
class TstServicePages : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ExtensionTestEnv> env;
    std::shared_ptr<RecordingLauncher> launcher;
    std::unique_ptr<ScreenFixture> f;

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
        QQuickItem* web = f->find("lkWebPage");
        return web ? web->property("url").toUrl().toString() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init()
    {
        env = std::make_unique<ExtensionTestEnv>();
        devserver::demo::addDemoPages(env->server());
        launcher = std::make_shared<RecordingLauncher>();
        auto repository = std::make_shared<CorvaneServicesRepositoryImpl>(
            std::make_shared<CorvaneServicesDataSourceImpl>(env->http));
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
        env->server().clearFaults();
        f->click("lkTryAgain");
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("lkWebPage"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(lkUrl().endsWith(QStringLiteral("/account/")), slow);
        QQuickItem* web = f->find("lkWebPage");

        account().serviceUrl = QStringLiteral("/tasks/");
        f->click("lkRefresh");
        QTRY_VERIFY_WITH_TIMEOUT(lkUrl().endsWith(QStringLiteral("/tasks/")), slow);
        QCOMPARE(f->find("lkWebPage"), web);
        f->h->shoot("lk_page");
    }

    // An address a web view may not be given is the error view.
    void personalAccountRefusesAFileAddress()
    {
        account().serviceUrl = QStringLiteral("file:///etc/passwd");
        QVERIFY(f->make("Lk", false));
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("lkError"), slow);
        QVERIFY(!f->find("lkWebPage"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QGuiApplication app(argc, argv);
    TstServicePages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_service_pages.moc"
