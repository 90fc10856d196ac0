/*
 * Writes SQLite files shaped like those of stored versions, lets AppDatabase upgrade them, and
 * checks the result by reading the files back through their paths. The SQL chosen for a version
 * goes into a new file, an awaited OrganizationsDao call opens it, and the expectations say which
 * rows must survive. Upgrades end at version 19, even from a file marked 25. The database and its
 * DAO live in an inner scope, so that both have let go of the file before the checks read it or
 * the next step changes it. Two further tests cover an upgrade that fails halfway and a leftover
 * table from an earlier rebuild.
 */
#include "database_test_files.h"

#include "core/errors/database_error.h"
#include "data/database/app_database.h"
#include "data/organizations/dao/organizations_dao.h"
#include "support/task_helpers.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace DatabaseTestFiles;

namespace {

// Compared as a list, so the order of the columns counts as well as their names: meeting_url has
// to stand before unread_messages.
const QStringList currentOrganizationColumns = {"id", "name", "icon", "base_url", "meeting_url", "unread_messages",
                                                "max_stream_name_length", "max_stream_description_length"};

// Folder tables of the current shape, as older versions 17 and 18 wrote them.
const QStringList currentFolderTables = {
    "CREATE TABLE folders (uuid TEXT NOT NULL, title TEXT NOT NULL, background_color_value INTEGER NULL, "
    "unread_messages TEXT NOT NULL DEFAULT '[]', system_type TEXT NOT NULL, organization_id INTEGER NOT NULL "
    "REFERENCES organizations (id) ON DELETE CASCADE, PRIMARY KEY (uuid));",
    "CREATE TABLE folder_items (uuid TEXT NOT NULL, folder_uuid TEXT NOT NULL REFERENCES folders (uuid) ON DELETE "
    "CASCADE, organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE, chat_id INTEGER "
    "NOT NULL, PRIMARY KEY (uuid), UNIQUE(folder_uuid, chat_id));",
    "CREATE TABLE pinned_chats (uuid TEXT NOT NULL, folder_uuid TEXT NOT NULL REFERENCES folders (uuid) ON DELETE "
    "CASCADE, order_index INTEGER NULL, chat_id INTEGER NOT NULL, pinned_at INTEGER NULL, updated_at INTEGER NULL, "
    "organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE, PRIMARY KEY (uuid), "
    "UNIQUE (folder_uuid, chat_id));",
    "INSERT INTO folders VALUES ('f1', 'Work', 4294901760, '[1]', 'created', 1);",
    "INSERT INTO folder_items VALUES ('f1_10', 'f1', 1, 10);",
    "INSERT INTO pinned_chats VALUES ('p1', 'f1', 0, 10, 1700000000, NULL, 1);"};

// An older shape of the folder tables, dropped by the upgrade.
const QStringList oldFolderTables = {
    "CREATE TABLE folders (uuid TEXT NOT NULL PRIMARY KEY, title TEXT NOT NULL, organization_id INTEGER NOT NULL "
    "REFERENCES organizations (id));",
    "INSERT INTO folders VALUES ('old', 'Old', 1);"};

// The gap in the ids is deliberate: a copy that numbered its rows afresh would turn 5 into 3. The
// insert names its columns, so the same text fits each organizations table below, and the columns
// it leaves out take their defaults.
const QStringList threeOrganizations = {
    "INSERT INTO organizations (id, name, icon, base_url) VALUES (1, 'one', 'i1', 'https://one'), "
    "(2, 'two', 'i2', 'https://two'), (5, 'five', 'i5', 'https://five');"};

// Returns the statements in the order they must run: tables first, then rows, then the version
// mark. Version 0 yields nothing but the mark, which stands for a database yet to be created. A
// version without a case ends the run through qFatal instead of testing an empty file by mistake.
QStringList fixture(int version)
{
    QStringList sql;
    // Gives each row a set of its own, so that mixed-up rows would show: id 5 becomes '[5,50]'.
    // The parentheses are needed because || binds tighter than * in SQLite.
    const QString unreadSets = "UPDATE organizations SET unread_messages = '[' || id || ',' || (id * 10) || ']';";
    switch (version) {
    case 0:
        break;
    case 5:
        // There is no organizations table here, although the folder row names organization 1.
        // SQLite accepts that as long as foreign keys are not enforced on the connection.
        sql << "CREATE TABLE recent_dms (dm_id INTEGER NOT NULL, PRIMARY KEY (dm_id));"
            << "INSERT INTO recent_dms VALUES (42);" << oldFolderTables;
        break;
    case 10:
        // Has no unread column at all, so the '[]' expected for each row must come from the
        // upgrade.
        sql << "CREATE TABLE organizations (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
               "icon TEXT NOT NULL, base_url TEXT NOT NULL UNIQUE);"
            << threeOrganizations;
        break;
    case 12:
        // The unread sets are filled here on purpose: the expected result is '[]', which shows
        // that the upgrade empties them and does not copy them.
        sql << "CREATE TABLE organizations (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
               "icon TEXT NOT NULL, base_url TEXT NOT NULL UNIQUE, unread_count INTEGER NOT NULL DEFAULT 0, "
               "unread_messages TEXT NOT NULL DEFAULT '[]');"
            << threeOrganizations << unreadSets << oldFolderTables;
        break;
    case 15:
    case 16:
    case 17:
        // These three versions share one organizations table and differ in the folder tables: 17
        // already has the current ones, whose rows must be kept, while those of 15 and 16 are
        // dropped.
        sql << "CREATE TABLE organizations (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
               "icon TEXT NOT NULL, base_url TEXT NOT NULL, unread_messages TEXT NOT NULL DEFAULT '[]', "
               "UNIQUE (base_url), UNIQUE (id));"
            << threeOrganizations << unreadSets
            << (version == 17 ? currentFolderTables : oldFolderTables);
        break;
    case 18:
        // The WHERE leaves meeting_url NULL for id 5, so the upgrade has to carry over both a set
        // value and a missing one.
        sql << "CREATE TABLE organizations (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
               "icon TEXT NOT NULL, base_url TEXT NOT NULL, meeting_url TEXT NULL, "
               "unread_messages TEXT NOT NULL DEFAULT '[]', UNIQUE (base_url), UNIQUE (id));"
            << threeOrganizations << unreadSets
            << "UPDATE organizations SET meeting_url = 'https://meet/' || name WHERE id < 5;" << currentFolderTables;
        break;
    case 19:
    case 25:
        // Both versions get the same tables and rows; the number alone differs. The expected
        // contents are therefore equal, and 25 has to be marked 19 again.
        sql << "CREATE TABLE recent_dms (dm_id INTEGER NOT NULL, PRIMARY KEY (dm_id));"
            << "CREATE TABLE organizations (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
               "icon TEXT NOT NULL, base_url TEXT NOT NULL, meeting_url TEXT NULL, "
               "unread_messages TEXT NOT NULL DEFAULT '[]', max_stream_name_length INTEGER NULL, "
               "max_stream_description_length INTEGER NULL, UNIQUE (base_url), UNIQUE (id));"
            << threeOrganizations << unreadSets
            << "UPDATE organizations SET meeting_url = 'https://meet/' || name, max_stream_name_length = 60, "
               "max_stream_description_length = 1024;"
            << currentFolderTables;
        break;
    default:
        qFatal("no fixture for version %d", version);
    }
    // Every stored shape with organizations carries an index and a trigger of
    // its own; a deleted top id proves ids are not handed out again.
    if (version >= 15) {
        // AUTOINCREMENT keeps the highest id ever used in sqlite_sequence, so 9 stays recorded
        // after its row is deleted. A rebuilt table that lost this record would go on from the
        // highest remaining id and hand out 6. The trigger is created after the three
        // organizations are inserted, so the audit holds just 'gone' at this point.
        sql << "CREATE INDEX organizations_by_name ON organizations (name);"
            << "CREATE TABLE audit (note TEXT);"
            << "CREATE TRIGGER organizations_audit AFTER INSERT ON organizations "
               "BEGIN INSERT INTO audit VALUES (NEW.name); END;"
            << "INSERT INTO organizations (id, name, icon, base_url) VALUES (9, 'gone', '', 'https://gone');"
            << "DELETE FROM organizations WHERE id = 9;";
    }
    sql << QStringLiteral("PRAGMA user_version = %1;").arg(version);
    return sql;
}

} // namespace

class TestDatabaseMigrations : public QObject {
    Q_OBJECT

private:
    // Deletes the directory and the files in it when the test object goes; the tests share it.
    QTemporaryDir m_dir;
    int m_files = 0;

    // The rising number keeps files apart when a version is used twice. In a full run the ten data
    // rows take 1 to 10, and the next test gets v16_11.sqlite.
    QString fixtureFile(int version)
    {
        const QString path = m_dir.filePath(QStringLiteral("v%1_%2.sqlite").arg(version).arg(++m_files));
        exec(path, fixture(version));
        return path;
    }

private Q_SLOTS:
    void upgradesEveryStoredVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("unread");
        QTest::addColumn<QStringList>("meetingUrls");
        QTest::addColumn<bool>("limitsKept");
        QTest::addColumn<bool>("foldersKept");
        QTest::addColumn<bool>("hasRecentDms");

        // The lists are in id order, as the queries that read them back are.
        const QStringList names = {"one", "two", "five"};
        const QStringList noUnread = {"[]", "[]", "[]"};
        const QStringList unread = {"[1,10]", "[2,20]", "[5,50]"};
        // NULL is expected as a null QString, which QString's comparison treats as equal to an
        // empty one.
        const QStringList noMeeting = {QString(), QString(), QString()};
        const QStringList meetings = {"https://meet/one", "https://meet/two", QString()};
        const QStringList allMeetings = {"https://meet/one", "https://meet/two", "https://meet/five"};

        // The last column is true where the file is created from nothing or where the fixture
        // already has recent_dms (5, 19 and 25). Upgrades from 10 to 18 are not expected to add
        // that table.
        QTest::newRow("0: created") << 0 << QStringList{} << QStringList{} << QStringList{} << false << false << true;
        QTest::newRow("5: new organizations") << 5 << QStringList{} << QStringList{} << QStringList{} << false << false
                                              << true;
        QTest::newRow("10 without unread_count") << 10 << names << noUnread << noMeeting << false << false << false;
        QTest::newRow("12: unread emptied") << 12 << names << noUnread << noMeeting << false << false << false;
        QTest::newRow("15: unread kept") << 15 << names << unread << noMeeting << false << false << false;
        QTest::newRow("16: folders dropped") << 16 << names << unread << noMeeting << false << false << false;
        QTest::newRow("17: folders kept") << 17 << names << unread << noMeeting << false << true << false;
        QTest::newRow("18: meeting URLs kept") << 18 << names << unread << meetings << false << true << false;
        QTest::newRow("19: unchanged") << 19 << names << unread << allMeetings << true << true << true;
        QTest::newRow("25: marked 19") << 25 << names << unread << allMeetings << true << true << true;
    }

    // Opens the file once through the DAO, then compares schema, rows, references and triggers
    // with the expectations of the data row.
    void upgradesEveryStoredVersion()
    {
        QFETCH(int, version);
        QFETCH(QStringList, names);
        QFETCH(QStringList, unread);
        QFETCH(QStringList, meetingUrls);
        QFETCH(bool, limitsKept);
        QFETCH(bool, foldersKept);
        QFETCH(bool, hasRecentDms);

        const QString path = fixtureFile(version);
        {
            auto database = std::make_shared<AppDatabase>(path);
            OrganizationsDao dao(database);
            QCOMPARE(awaitTask(dao.getAllOrganizations()).size(), names.size());
            if (version >= 15) {
                // The id of the deleted row 9 is not handed out again.
                QVERIFY(awaitTask(dao.insertOrganization("https://new", "", "new", {})) > 9);
                // Removes the row just inserted, which got id 10 because 9 was the highest
                // recorded, so that the name and id lists below again hold three entries. Its
                // trace in the audit table stays and is used at the end.
                awaitTask(dao.deleteOrganizationById(10));
            }
        }

        QCOMPARE(scalar(path, "PRAGMA user_version;"), QStringLiteral("19"));
        QCOMPARE(tableColumns(path, "organizations"), currentOrganizationColumns);
        QCOMPARE(tableColumns(path, "folders"),
                 (QStringList{"uuid", "title", "background_color_value", "unread_messages", "system_type",
                              "organization_id"}));
        QCOMPARE(tableColumns(path, "folder_items"), (QStringList{"uuid", "folder_uuid", "organization_id", "chat_id"}));
        QCOMPARE(tableColumns(path, "pinned_chats"),
                 (QStringList{"uuid", "folder_uuid", "order_index", "chat_id", "pinned_at", "updated_at",
                              "organization_id"}));
        // A missing table is seen as an empty list of columns.
        QCOMPARE(!tableColumns(path, "recent_dms").isEmpty(), hasRecentDms);

        QCOMPARE(column(path, "SELECT name FROM organizations ORDER BY id;"), names);
        QCOMPARE(column(path, "SELECT icon FROM organizations ORDER BY id;").size(), names.size());
        // Versions 0 and 5 start without organizations, so there are no ids or addresses to
        // compare.
        if (!names.isEmpty()) {
            QCOMPARE(column(path, "SELECT id FROM organizations ORDER BY id;"), (QStringList{"1", "2", "5"}));
            QCOMPARE(column(path, "SELECT base_url FROM organizations ORDER BY id;"),
                     (QStringList{"https://one", "https://two", "https://five"}));
        }
        QCOMPARE(column(path, "SELECT unread_messages FROM organizations ORDER BY id;"), unread);
        QCOMPARE(column(path, "SELECT meeting_url FROM organizations ORDER BY id;"), meetingUrls);
        const QStringList limits = column(path, "SELECT max_stream_name_length FROM organizations ORDER BY id;");
        // With no organizations the list is empty and nothing is compared. Otherwise each row has
        // 60, set by the fixtures of 19 and 25, or no limit.
        for (const QString& limit : limits)
            QCOMPARE(limit, limitsKept ? QStringLiteral("60") : QString());

        // One number serves three tables, because the current fixture puts exactly one row in
        // each. It also shows that replacing organizations did not delete them: with foreign keys
        // enforced, SQLite's DROP TABLE first deletes the parent rows, and ON DELETE CASCADE would
        // take these along.
        const QString folderRows = foldersKept ? QStringLiteral("1") : QStringLiteral("0");
        QCOMPARE(scalar(path, "SELECT count(*) FROM folders;"), folderRows);
        QCOMPARE(scalar(path, "SELECT count(*) FROM folder_items;"), folderRows);
        QCOMPARE(scalar(path, "SELECT count(*) FROM pinned_chats;"), folderRows);

        // SQLite rewrites references on a plain rename; the folder tables must
        // still point at organizations.
        for (const QString& table : {"folders", "folder_items", "pinned_chats"}) {
            const QString sql = scalar(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1';").arg(table));
            QVERIFY2(sql.contains("REFERENCES organizations (id)"), qPrintable(sql));
            // Catches a reference to a working name such as organizations_rebuild. The column
            // organization_id does not match, as it lacks the s.
            QVERIFY2(!sql.contains("organizations_"), qPrintable(sql));
        }
        // In LIKE the underscore stands for any one character, so the pattern asks for at least
        // one more after the word, and the organizations table itself is not counted. The type
        // test leaves out the index and the trigger, whose names match too.
        QCOMPARE(scalar(path, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'organizations_%' AND type = 'table';"),
                 QStringLiteral("0"));
        if (version >= 15) {
            // SQLite stores no sql text for the indexes it makes itself for UNIQUE, so the NULL
            // test leaves just the two made by the fixture.
            QCOMPARE(column(path, "SELECT name FROM sqlite_master WHERE tbl_name = 'organizations' AND sql IS NOT NULL "
                                  "AND type IN ('index', 'trigger') ORDER BY name;"),
                     (QStringList{"organizations_audit", "organizations_by_name"}));
            // The last note was 'gone' before the upgrade; 'new' proves that the trigger still
            // fires, not merely that it exists.
            QCOMPARE(scalar(path, "SELECT note FROM audit ORDER BY rowid DESC LIMIT 1;"), QStringLiteral("new"));
        }
    }

    void failedStepKeepsVersionAndRowsAndResumes()
    {
        // Version 16 has to get new folder tables, and it has no pinned_chats yet. The view takes
        // that name, so the step cannot put a table there.
        const QString path = fixtureFile(16);
        exec(path, {"CREATE VIEW pinned_chats AS SELECT 1 AS uuid;"});
        {
            auto database = std::make_shared<AppDatabase>(path);
            OrganizationsDao dao(database);
            // The constructor stands outside thrownMessage: a failed upgrade is expected to show
            // in the first awaited call, not on construction.
            const QString first = thrownMessage([&] { awaitTask(dao.getAllOrganizations()); });
            QVERIFY2(first.contains("pinned_chats"), qPrintable(first));
            // Every later statement fails with the same error.
            QCOMPARE(thrownMessage([&] { awaitTask(dao.getOrganizationById(1)); }), first);
        }
        // Nothing of the failed upgrade may remain, neither a higher version nor emptied unread
        // sets.
        QCOMPARE(scalar(path, "PRAGMA user_version;"), QStringLiteral("16"));
        QCOMPARE(column(path, "SELECT name FROM organizations ORDER BY id;"), (QStringList{"one", "two", "five"}));
        QCOMPARE(column(path, "SELECT unread_messages FROM organizations ORDER BY id;"),
                 (QStringList{"[1,10]", "[2,20]", "[5,50]"}));

        // With the obstacle gone, a new AppDatabase on the same file must get through to 19, so
        // the failed attempt may leave nothing behind that stops a second one.
        exec(path, {"DROP VIEW pinned_chats;"});
        {
            auto database = std::make_shared<AppDatabase>(path);
            OrganizationsDao dao(database);
            QCOMPARE(awaitTask(dao.getAllOrganizations()).size(), 3);
        }
        QCOMPARE(scalar(path, "PRAGMA user_version;"), QStringLiteral("19"));
        QCOMPARE(tableColumns(path, "organizations"), currentOrganizationColumns);
    }

    void staleRebuildCopyIsReplaced()
    {
        // Version 17 still lacks the meeting and limit columns, so its organizations table has to
        // change.
        const QString path = fixtureFile(17);
        // The leftover has a column that fits no organization, so an upgrade that copied rows into
        // it as it stands would fail.
        exec(path, {"CREATE TABLE organizations_rebuild (junk TEXT);", "INSERT INTO organizations_rebuild VALUES ('x');"});
        {
            auto database = std::make_shared<AppDatabase>(path);
            OrganizationsDao dao(database);
            QCOMPARE(awaitTask(dao.getAllOrganizations()).size(), 3);
        }
        QCOMPARE(tableColumns(path, "organizations"), currentOrganizationColumns);
        QCOMPARE(scalar(path, "SELECT count(*) FROM sqlite_master WHERE name = 'organizations_rebuild';"),
                 QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseMigrations)
#include "tst_database_migrations.moc"
