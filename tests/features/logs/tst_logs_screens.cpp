/*
 * Clicks through the log page and the logger's own screen in real QML, over live polling
 * connections to two local test servers. Before each test a fresh server rig, hub and screen
 * fixture are built, and the fixture's container is given a page wired to that hub and to a
 * temporary folder. The tests find items by object name and compare their texts, retrying where
 * the result arrives through the event loop. The folder lives as long as the test class, so files
 * in it carry over from one test to the next.
 */
#include "features/authentication/screen_fixture.h"
#include "services/real_time/real_time_test_rig.h"

#include "core/logger/app_logger.h"
#include "features/logs/logs_page.h"

#include <QFile>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

// The QML module is linked statically, so it has to be imported by name or its types would be
// missing at run time.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

// The log page over the real-time connections of two organizations, and the
// logger's own screen.
class TstLogsScreens : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RealTimeTestRig> rig;
    std::shared_ptr<MultiPollingService> hub;
    std::unique_ptr<ScreenFixture> f;
    QTemporaryDir folder;

    QString text(QQuickItem* item) const { return item->property("text").toString(); }
    // Both cards contain items with the same names, so the search has to start from one
    // organization's card. The result is null when the card or the item is absent, and text() must
    // not be given a null item.
    QQuickItem* inCard(qint64 organizationId, const QString& name) const
    {
        QQuickItem* card = f->find(QStringLiteral("connectionCard_%1").arg(organizationId));
        return card ? ShellHarness::findIn(card, name) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be chosen before any Quick Controls type is loaded; a later call has no
        // effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // A folder set by the caller wins; the default lies next to the test binary.
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init()
    {
        rig = std::make_unique<RealTimeTestRig>();
        for (qint64 id : {1, 2}) {
            DevServer& server = rig->addServer();
            rig->organizations->organizations.append(
                OrganizationEntity{.id = id, .name = QStringLiteral("O"), .baseUrl = server.url()});
        }
        // The hub is made after both organizations are listed, and its init() is run to the end
        // before any screen exists.
        hub = rig->makeHub();
        runTask(hub->init());
        QDir(folder.path()).mkpath(QStringLiteral("logs"));
        // The log lies in the logs subfolder while the folder itself serves as downloads, so the
        // copy has the same name but another path.
        const QString logFile = folder.filePath(QStringLiteral("logs/halvory_logs"));
        QFile file(logFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Local copies let the lambdas below hold their own values and share ownership of the hub.
        // That is also why cleanup() drops the fixture before it resets the hub.
        auto polling = hub;
        const QString downloads = folder.path();
        f = std::make_unique<ScreenFixture>([polling, logFile, downloads](ShellHarness& h) {
            h.container.registerLazySingleton<LogsPage>([polling, logFile, downloads](DependencyContainer& c) {
                LogsPage::Dependencies deps;
                deps.logFilePath = [logFile]() -> QCoro::Task<std::optional<QString>> {
                    std::optional<QString> path = logFile;
                    co_return path;
                };
                deps.polling = polling;
                deps.downloads = DownloadsFolderResolver([downloads] { return downloads; },
                                                         [](const char*) { return QString(); });
                // Taken from the container, so a record a test writes through the container's
                // logger is seen by the page too.
                deps.logger = c.get<AppLogger>();
                return std::make_shared<LogsPage>(std::move(deps));
            });
        });
    }

    void cleanup()
    {
        // The screen goes first, since its page still uses the hub. The connections are then
        // stopped while the hub and the servers behind them exist, and the servers are dropped
        // last.
        f.reset();
        for (const auto& [id, connection] : hub->connections())
            runTask(connection->stop());
        hub.reset();
        rig.reset();
    }

    void cardsShowTheConnectionsAsRead()
    {
        QVERIFY(f->make("LogsView", false, "logs: App.logsPage\n"));
        // Opening the page shows no cards; the list is read only when the button is clicked.
        QVERIFY(!f->findShown("connectionCard_1"));
        f->click("getConnectionsButton");
        QTRY_VERIFY(f->findShown("connectionCard_1"));
        QTRY_VERIFY(f->findShown("connectionCard_2"));
        QCOMPARE(text(inCard(1, "cardIsActive")), QStringLiteral("isActive: true"));
        f->shootAll("logs_two_cards");

        // Disconnect stops the connection; the card keeps what it read.
        QQuickItem* disconnect = inCard(1, "disconnectButton");
        QVERIFY(disconnect);
        f->h->click(disconnect);
        // First the connection itself has to stop. Only then does the unchanged "true" on the card
        // show that a card is a snapshot, refreshed by the next click on the button.
        QTRY_VERIFY(!hub->connection(1)->isActive());
        QCOMPARE(text(inCard(1, "cardIsActive")), QStringLiteral("isActive: true"));
        f->click("getConnectionsButton");
        QTRY_COMPARE(text(inCard(1, "cardIsActive")), QStringLiteral("isActive: false"));
        QCOMPARE(text(inCard(2, "cardIsActive")), QStringLiteral("isActive: true"));
    }

    void saveShowsItsMessage()
    {
        QVERIFY(f->make("LogsView", false, "logs: App.logsPage\n"));
        f->click("saveLogsButton");
        QTRY_VERIFY(f->findShown("logsSnackText"));
        QCOMPARE(text(f->find("logsSnackText")),
                 QStringLiteral("Логи сохранены: ") + folder.filePath(QStringLiteral("halvory_logs")));
    }

    void logScreenListsARouteRecord()
    {
        // The record is written before the screen is made, so it has to come from the logger's
        // kept history.
        f->h->container.get<AppLogger>()->logRoute(true, QStringLiteral("/pushed-by-the-test"));
        QVERIFY(f->make("LogsScreen", false));
        QTRY_VERIFY(f->findShown("logRecordMessage"));
        QVERIFY(text(f->find("logRecordMessage")).contains(QStringLiteral("/pushed-by-the-test")));
        f->shootAll("log_screen");
    }
};

QTEST_MAIN(TstLogsScreens)
#include "tst_logs_screens.moc"
