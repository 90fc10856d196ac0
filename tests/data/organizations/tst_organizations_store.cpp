/*
 * Runs the organization repository against real SQLite files to check how base URLs are matched,
 * what adding an organization again keeps or resets, and how changes reach a watcher. Tests that
 * touch storage build their own repository through one helper and wait for each task with runTask
 * before the next step. The icon URL and unreachable server tests need no database: one works on a
 * bare entity, the other calls the remote data source directly.
 */
#include "data/database/app_database.h"
#include "data/organizations/dao/organizations_dao.h"
#include "data/organizations/datasources/organizations_data_source.h"
#include "data/organizations/datasources/organizations_local_data_source.h"
#include "data/organizations/repositories_impl/organizations_repository_impl.h"
#include "domain/organizations/repositories/organizations_stream.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestOrganizationsStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Qt Test runs all test functions on one object, so this count carries over from test to test
    // and file names do not repeat: db1.sqlite, then db2.sqlite.
    int m_files = 0;

    // A new file per call means each test starts without rows, which the exact list sizes checked
    // below rely on.
    std::shared_ptr<OrganizationsRepositoryImpl> makeRepository()
    {
        auto database = std::make_shared<AppDatabase>(m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_files)));
        auto local = std::make_shared<OrganizationsLocalDataSource>(std::make_shared<OrganizationsDao>(database));
        return std::make_shared<OrganizationsRepositoryImpl>(local, std::make_shared<OrganizationsDataSource>());
    }

    static OrganizationRequestEntity request(const QString& url, const QString& name = QStringLiteral("A"))
    {
        return {name, QStringLiteral("/icon.png"), url, {}};
    }

private slots:
    void readdingWithATrailingSlashKeepsTheRow()
    {
        auto repository = makeRepository();
        const OrganizationEntity first = runTask(repository->addOrganization(request("https://a")));
        runTask(repository->updateMeetingUrl(QStringLiteral("https://meet.a"), first.id));
        runTask(repository->updateStreamSettings(500, 60, first.id));

        const OrganizationEntity again = runTask(repository->addOrganization(request("https://a/", "A2")));
        QCOMPARE(again.id, first.id);
        QCOMPARE(again.baseUrl, QStringLiteral("https://a"));
        const QList<OrganizationEntity> all = runTask(repository->getAllOrganizations());
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].name, QStringLiteral("A2"));
        QCOMPARE(all[0].meetingUrl, QStringLiteral("https://meet.a"));
        QVERIFY(!all[0].maxStreamNameLength && !all[0].maxStreamDescriptionLength);
    }

    void twoSlashesKeepOne()
    {
        auto repository = makeRepository();
        const OrganizationEntity added = runTask(repository->addOrganization(request("https://b//")));
        QCOMPARE(added.baseUrl, QStringLiteral("https://b/"));
        QCOMPARE(runTask(repository->getOrganizationById(added.id)).baseUrl, QStringLiteral("https://b"));
    }

    void missingOrganization()
    {
        auto repository = makeRepository();
        QCOMPARE(thrownMessage([&] { runTask(repository->getOrganizationById(42)); }),
                 QStringLiteral("Organization not found"));
        // Writes for an id that is not stored change nothing and do not fail.
        runTask(repository->updateMeetingUrl(QStringLiteral("x"), 42));
        runTask(repository->updateStreamSettings(1, 2, 42));
        QVERIFY(runTask(repository->getAllOrganizations()).isEmpty());
    }

    void watchDeliversEveryChange()
    {
        auto repository = makeRepository();
        std::unique_ptr<OrganizationsStream> stream = repository->watchOrganizations();
        // The spy must be connected before listen(), or the first delivery could be missed. That
        // delivery comes without any change, so the add is signal 2 and the removal signal 3.
        QSignalSpy spy(stream.get(), &OrganizationsStream::organizationsChanged);
        stream->listen();
        QTRY_COMPARE(spy.size(), 1);
        const OrganizationEntity added = runTask(repository->addOrganization(request("https://c")));
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy.last().at(0).value<QList<OrganizationEntity>>().at(0).id, added.id);
        runTask(repository->removeOrganization(added.id));
        QTRY_COMPARE(spy.size(), 3);
        QVERIFY(spy.last().at(0).value<QList<OrganizationEntity>>().isEmpty());
    }

    void imageUrl_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative") << "/static/icon.png" << "https://a.example/static/icon.png";
        QTest::newRow("https") << "https://cdn.example/i.png" << "https://cdn.example/i.png";
        QTest::newRow("http") << "http://cdn.example/i.png" << "http://cdn.example/i.png";
        QTest::newRow("other scheme") << "ftp://cdn.example/i.png" << "https://a.example" "ftp://cdn.example/i.png";
    }

    void imageUrl()
    {
        QFETCH(QString, icon);
        QFETCH(QString, expected);
        OrganizationEntity organization;
        organization.baseUrl = QStringLiteral("https://a.example");
        organization.icon = icon;
        QCOMPARE(organization.imageUrl(), expected);
    }

    void settingsOfAnUnreachableServerFail()
    {
        OrganizationsDataSource source(std::chrono::milliseconds(2000));
        // Loopback keeps the test off the outside network. Any non-null message passes, since the
        // error text depends on the system.
        QVERIFY(!thrownMessage([&] { runTask(source.getOrganizationSettings(QStringLiteral("http://127.0.0.1:1"))); })
                     .isNull());
    }
};

// The guiless main supplies a QCoreApplication, so the QTRY_ checks can process events without a
// display.
QTEST_GUILESS_MAIN(TestOrganizationsStore)
#include "tst_organizations_store.moc"
