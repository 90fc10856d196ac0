/*
 * Exercises AppDatabase and the DAOs over it against real SQLite files. DAO calls and direct read
 * or write jobs return tasks that the tests wait for with awaitTask, while the work itself runs on
 * the database's worker thread. Results are checked through the DAOs, through the signals of a
 * live query, or by opening the file separately with DatabaseTestFiles. Each test takes a new
 * path, so ids and row counts start from an empty database.
 */
#include "database_test_files.h"

#include "core/errors/database_error.h"
#include "data/all_chats/dao/folder_dao.h"
#include "data/database/app_database.h"
#include "data/organizations/dao/organizations_dao.h"
#include "data/organizations/dao/organizations_watch.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace DatabaseTestFiles;

class TestAppDatabase : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    // The counter gives run1, run2 and so on. The run folder does not exist yet, and SQLite does
    // not create folders, so opening the database has to.
    QString freshPath() { return m_dir.filePath(QStringLiteral("run%1/app_database.sqlite").arg(++m_files)); }

private Q_SLOTS:
    void createsMissingFileOnFirstStatement()
    {
        const QString path = freshPath();
        auto database = std::make_shared<AppDatabase>(path);
        OrganizationsDao dao(database);
        // Leaves time for a worker that opens the file too early to be caught.
        QTest::qWait(20);
        QVERIFY2(!QFile::exists(path), "construction must not touch the file");

        QCOMPARE(awaitTask(dao.getAllOrganizations()).size(), 0);
        QVERIFY(QFile::exists(path));
        // foreign_keys is a setting of the connection and not of the file, so it has to be read
        // through the database's own connection; scalar would open another one.
        const int foreignKeys = awaitTask(database->read<int>([](SQLite::Database& db) {
            return db.execAndGet("PRAGMA foreign_keys;").getInt();
        }));
        QCOMPARE(foreignKeys, 0);
        database.reset();

        QCOMPARE(scalar(path, "PRAGMA user_version;"), QStringLiteral("19"));
        // Sorting by rowid lists the tables in the order they were created, so the comparison
        // fixes that order as well.
        QCOMPARE(column(path, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                              "ORDER BY rowid;"),
                 (QStringList{"recent_dms", "organizations", "folders", "folder_items", "pinned_chats"}));
        QCOMPARE(tableColumns(path, "recent_dms"), QStringList{"dm_id"});
        QCOMPARE(tableColumns(path, "organizations"),
                 (QStringList{"id", "name", "icon", "base_url", "meeting_url", "unread_messages",
                              "max_stream_name_length", "max_stream_description_length"}));
        // The default is kept as SQL text, so the quotes belong to the expected value.
        QCOMPARE(scalar(path, "SELECT dflt_value FROM pragma_table_info('organizations') "
                              "WHERE name = 'unread_messages';"),
                 QStringLiteral("'[]'"));
    }

    void everyStatementRunsOnTheWorker()
    {
        auto database = std::make_shared<AppDatabase>(freshPath());
        // The observer runs on the worker while the test thread reads the lists, so both sides
        // take the lock.
        QMutex mutex;
        QList<QThread*> threads;
        QStringList statements;
        database->setStatementObserver([&](const QString& sql) {
            QMutexLocker lock(&mutex);
            threads << QThread::currentThread();
            statements << sql;
        });
        OrganizationsDao organizations(database);
        FolderDao folders(database);
        const qint64 id = awaitTask(organizations.insertOrganization("https://a.example/", "i", "A", {1, 2}));
        awaitTask(organizations.updateMeetingUrl(QStringLiteral("https://meet"), id));
        awaitTask(folders.insertFolder(Folder{"f", "F", 1, {}, "created", id}));
        QCOMPARE(awaitTask(organizations.getAllOrganizations()).size(), 1);
        // A job that reports its own thread gives the reference for the comparisons below.
        QThread* jobThread = awaitTask(database->read<QThread*>([](SQLite::Database&) {
            return QThread::currentThread();
        }));

        QMutexLocker lock(&mutex);
        QVERIFY(jobThread != QThread::currentThread());
        // The creation statements are seen too, so the open ran on the worker.
        QVERIFY(statements.filter("CREATE TABLE").size() >= 5);
        for (QThread* thread : std::as_const(threads))
            QCOMPARE(thread, jobThread);
    }

    void liveQueryFollowsCommittedWritesOfItsTable()
    {
        auto database = std::make_shared<AppDatabase>(freshPath());
        OrganizationsDao dao(database);
        FolderDao folders(database);
        auto watch = dao.watchAllOrganizations();
        QSignalSpy spy(watch.get(), &OrganizationsWatch::organizationsChanged);
        // Creating the watch must emit nothing. listen() starts it, and a first result arrives
        // even when there are no rows.
        QCOMPARE(spy.count(), 0);
        watch->listen();
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QList<Organization>>().size(), 0);

        const qint64 id = awaitTask(dao.insertOrganization("https://a.example", "", "A", {}));
        // The signal may come after the awaited write has returned, so the count is polled instead
        // of compared at once.
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).value<QList<Organization>>().first().name, QStringLiteral("A"));

        // Writes to other tables and reads do not re-run it.
        awaitTask(folders.insertFolder(Folder{"f", "F", std::nullopt, {}, "all", id}));
        awaitTask(dao.getAllOrganizations());
        // Absence cannot be polled for: the wait runs the event loop long enough for a stray
        // signal to be counted.
        QTest::qWait(30);
        QCOMPARE(spy.count(), 2);

        awaitTask(dao.updateStreamSettings(id, 40, 500));
        QTRY_COMPARE(spy.count(), 3);
        QCOMPARE(spy.at(2).at(0).value<QList<Organization>>().first().maxStreamNameLength, 40);

        // An unqualified DELETE (which SQLite's update hook would miss).
        awaitTask(database->write<void>({QStringLiteral("organizations")}, [](SQLite::Database& db) {
            // Without a WHERE clause SQLite can empty the table without visiting single rows. The
            // table list given to write still names organizations, and the watch delivers its
            // empty result.
            db.exec("DELETE FROM organizations;");
        }));
        QTRY_COMPARE(spy.count(), 4);
        QCOMPARE(spy.at(3).at(0).value<QList<Organization>>().size(), 0);

        // A failed write commits nothing and announces nothing.
        QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(database->write<void>(
            {QStringLiteral("organizations")}, [](SQLite::Database& db) { db.exec("INSERT INTO nowhere VALUES (1);"); })));
        QTest::qWait(30);
        QCOMPARE(spy.count(), 4);
    }

    void corruptUnreadTextHidesOnlyItsOwnSet()
    {
        const QString path = freshPath();
        {
            // This database goes out of scope at the end of the block, so the next one reads the
            // text back from the file. The second array breaks off after its first number and is
            // not valid JSON; it goes in by SQL because the DAO takes a list of ids.
            AppDatabase database(path);
            awaitTask(database.write<void>({"organizations"}, [](SQLite::Database& db) {
                db.exec("INSERT INTO organizations (id, name, icon, base_url, unread_messages) VALUES "
                        "(1, 'good', '', 'https://good', '[4,5]'), (2, 'bad', '', 'https://bad', '[1,');");
            }));
        }
        // Installed before the rows are read, so that it sees the report.
        DebugHookRecorder hook;
        auto database = std::make_shared<AppDatabase>(path);
        OrganizationsDao dao(database);
        const QList<Organization> rows = awaitTask(dao.getAllOrganizations());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).unreadMessages.toList(), (QList<qint64>{4, 5}));
        QCOMPARE(rows.at(1).name, QStringLiteral("bad"));
        QVERIFY(rows.at(1).unreadMessages.isEmpty());
        // Two rows but one report: the good row adds none. The count is taken before the lookup
        // below reads the bad row again.
        QCOMPARE(hook.reports().size(), 1);
        QVERIFY(hook.descriptions().first().contains("WireFormatError"));
        QVERIFY(awaitTask(dao.getOrganizationById(2)).has_value());
    }

    void organizationsDaoOperations()
    {
        auto database = std::make_shared<AppDatabase>(freshPath());
        OrganizationsDao dao(database);
        const qint64 first = awaitTask(dao.insertOrganization("https://a.example/", "icon", "A", {7, 3}));
        // The slash is dropped on insert, which lets both spellings of the URL meet in one row
        // later.
        QCOMPARE(awaitTask(dao.getOrganizationById(first))->baseUrl, QStringLiteral("https://a.example"));
        awaitTask(dao.updateMeetingUrl(QStringLiteral("https://meet.example"), first));
        awaitTask(dao.updateStreamSettings(first, 60, 1000));

        // The same URL again updates the row: the meeting URL stays, the limits are cleared.
        QCOMPARE(awaitTask(dao.insertOrganization("https://a.example", "icon2", "A2", {1})), first);
        // This copy is used again at the end, so the text there still shows the meeting URL that
        // is cleared from the stored row in between.
        Organization row = *awaitTask(dao.getOrganizationById(first));
        QCOMPARE(row.name, QStringLiteral("A2"));
        QCOMPARE(row.icon, QStringLiteral("icon2"));
        QCOMPARE(row.meetingUrl, QStringLiteral("https://meet.example"));
        QCOMPARE(row.unreadMessages.toList(), QList<qint64>{1});
        QVERIFY(!row.maxStreamNameLength && !row.maxStreamDescriptionLength);

        // A trailing "/" form of a stored URL finds the same row.
        QCOMPARE(awaitTask(dao.insertOrganization("https://a.example/", "icon2", "A2", {1})), first);

        const qint64 second = awaitTask(dao.insertOrganization("https://b.example", "", "B", {}));
        QVERIFY(second > first);
        awaitTask(dao.updateMeetingUrl(std::nullopt, first));
        QVERIFY(!awaitTask(dao.getOrganizationById(first))->meetingUrl);
        // Deleting the highest id is the telling case: a plain SQLite rowid takes the largest one
        // present plus one, so with only id 1 left the next row would get 2, which is not above
        // the deleted id.
        awaitTask(dao.deleteOrganizationById(second));
        QVERIFY(!awaitTask(dao.getOrganizationById(second)));
        // Ids are never reused.
        QVERIFY(awaitTask(dao.insertOrganization("https://c.example", "", "C", {})) > second);
        QCOMPARE(row.toString(), QStringLiteral("Organization(id: 1, name: A2, icon: icon2, baseUrl: https://a.example, "
                                                "meetingUrl: https://meet.example, unreadMessages: {1}, "
                                                "maxStreamNameLength: null, maxStreamDescriptionLength: null)"));
    }
};

QTEST_GUILESS_MAIN(TestAppDatabase)
#include "tst_app_database.moc"
