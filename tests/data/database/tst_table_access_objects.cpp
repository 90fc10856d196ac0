/*
 * Runs the folder, membership and pin classes against a real SQLite file and checks the stored
 * rows with plain SQL, so that a mistake shared by a class's reading and writing still shows. Each
 * test gets a new AppDatabase on a new file, and the objects it builds share that database. Calls
 * return tasks, which awaitTask finishes one at a time, so each step sees the rows of the one
 * before. Most cases write neighbouring rows first, of another organization, chat or folder, to
 * show that a replacement leaves them alone.
 */
#include "database_test_files.h"

#include "core/config/app_constants.h"
#include "core/errors/database_error.h"
#include "data/all_chats/dao/folder_dao.h"
#include "data/all_chats/dao/folder_item_dao.h"
#include "data/all_chats/dao/pinned_chats_dao.h"
#include "data/all_chats/tables/folder_item.h"
#include "data/all_chats/tables/pinned_chats_table.h"
#include "data/all_chats/datasources/folder_local_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"
#include "data/database/app_database.h"
#include "data/organizations/dao/organizations_dao.h"
#include "domain/all_chats/entities/folder_entity.h"
#include "domain/all_chats/entities/pinned_chat_entity.h"
#include "support/task_helpers.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace DatabaseTestFiles;

class TestTableAccessObjects : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::shared_ptr<AppDatabase> m_database;

    // "uuid:organization" of every folder_items row of the chat, in uuid order.
    QStringList itemsOfChat(qint64 chatId)
    {
        return awaitTask(m_database->read<QStringList>([chatId](SQLite::Database& db) {
            SQLite::Statement query(db, "SELECT uuid || ':' || organization_id FROM folder_items "
                                        "WHERE chat_id = ? ORDER BY uuid;");
            // qint64 and int64_t can be different types of the same width, depending on the
            // platform; the cast picks the matching bind overload.
            query.bind(1, static_cast<int64_t>(chatId));
            QStringList rows;
            while (query.executeStep())
                rows << QString::fromStdString(query.getColumn(0).getString());
            return rows;
        }));
    }

    // Returns the first column alone, so callers join several values with ||. The text is captured
    // as a pointer and must outlive the task, which the string literals passed here do.
    QStringList rowsOf(const char* sql)
    {
        return awaitTask(m_database->read<QStringList>([sql](SQLite::Database& db) {
            SQLite::Statement query(db, sql);
            QStringList rows;
            while (query.executeStep())
                rows << QString::fromStdString(query.getColumn(0).getString());
            return rows;
        }));
    }

    // The repeated 5 must be stored once, as [5,3]. The colour has its alpha byte set, so it is
    // stored as 4279383126, which is 0xFF123456 and too large for a signed 32-bit number.
    static FolderEntity folder(const QString& uuid, const QString& title)
    {
        FolderEntity entity;
        entity.uuid = uuid;
        entity.title = title;
        entity.backgroundColor = QColor::fromRgba(0xFF123456);
        entity.unreadMessages = {5, 3, 5};
        entity.systemType = FolderSystemType::created;
        return entity;
    }

private Q_SLOTS:
    // Qt Test calls this before each test; the counter gives each one an empty database.
    void init()
    {
        static int run = 0;
        m_path = m_dir.filePath(QStringLiteral("dao%1.sqlite").arg(++run));
        m_database = std::make_shared<AppDatabase>(m_path);
    }

    void cleanup() { m_database.reset(); }

    void setChatFoldersReplacesOneChatOfOneOrganization()
    {
        FolderMembershipLocalDataSource membership(std::make_shared<FolderItemDao>(m_database));
        awaitTask(membership.setChatFolders(7, {"x"}, 5));
        awaitTask(membership.setChatFolders(7, {"old"}, 3));
        awaitTask(membership.setChatFolders(8, {"a"}, 3));

        // Replaces old_7 by a_7 and b_7. The second "a" must not fail or add a row, and x_7 stays
        // because it belongs to organization 5.
        awaitTask(membership.setChatFolders(7, {"a", "b", "a"}, 3));
        QCOMPARE(itemsOfChat(7), (QStringList{"a_7:3", "b_7:3", "x_7:5"}));
        QStringList uuids = awaitTask(membership.getFolderUuidsForChat(7, 3));
        // Sorted because the order of the returned folders is not part of what is tested.
        uuids.sort();
        QCOMPARE(uuids, (QStringList{"a", "b"}));
        QCOMPARE(itemsOfChat(8), QStringList{"a_8:3"});

        // An empty list takes the chat out of its folders in organization 3 alone.
        awaitTask(membership.setChatFolders(7, {}, 3));
        QCOMPARE(awaitTask(membership.getFolderUuidsForChat(7, 3)), QStringList{});
        QCOMPARE(itemsOfChat(7), QStringList{"x_7:5"});
    }

    void setChatFoldersIsAllOrNothing()
    {
        FolderItemDao dao(m_database);
        awaitTask(dao.setChatFolders(7, {"a"}, 3));
        // The trigger lets "b" through and refuses "bad", so the failure comes after the delete
        // and one insert. RAISE(ABORT) undoes just the statement that failed; bringing a_7 back
        // takes a rollback of the whole transaction.
        awaitTask(m_database->write<void>({"folder_items"}, [](SQLite::Database& db) {
            db.exec("CREATE TRIGGER refuse BEFORE INSERT ON folder_items WHEN NEW.folder_uuid = 'bad' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        }));
        const QString error = thrownMessage([&] { awaitTask(dao.setChatFolders(7, {"b", "bad"}, 3)); });
        QVERIFY2(error.contains("refused"), qPrintable(error));
        // The delete and the first insert were rolled back with it.
        QCOMPARE(itemsOfChat(7), QStringList{"a_7:3"});
    }

    void foldersReplaceAllPerOrganization()
    {
        FolderLocalDataSource folders(std::make_shared<FolderDao>(m_database));
        awaitTask(folders.add(folder("shared", "S"), 5));
        awaitTask(folders.add(folder("keep", "K"), 5));
        // Replaces the folders of organization 3, which has none yet; the two of organization 5
        // must stay.
        awaitTask(folders.replaceAll({folder("one", "1"), folder("two", "2")}, 3));
        // The same uuid written under another organization moves there.
        awaitTask(folders.add(folder("shared", "S2"), 3));
        QCOMPARE(rowsOf("SELECT uuid || ':' || organization_id || ':' || title FROM folders ORDER BY uuid;"),
                 (QStringList{"keep:5:K", "one:3:1", "shared:3:S2", "two:3:2"}));
        QCOMPARE(rowsOf("SELECT background_color_value || ' ' || unread_messages || ' ' || system_type "
                        "FROM folders WHERE uuid = 'one';"),
                 QStringList{"4279383126 [5,3] created"});

        // Also removes "shared", which by now belongs to organization 3.
        awaitTask(folders.replaceAll({}, 3));
        QCOMPARE(rowsOf("SELECT uuid FROM folders ORDER BY uuid;"), QStringList{"keep"});
        awaitTask(folders.remove("keep"));
        QCOMPARE(rowsOf("SELECT uuid FROM folders;"), QStringList{});
    }

    // No organization has the id -1, and "g" outlives its organization despite ON DELETE CASCADE.
    // Both hold only while SQLite's foreign keys are not enforced, so turning them on would change
    // what is tested here.
    void rowsOfNoOrganizationAndOfDeletedOnesStay()
    {
        AppConstants::setSelectedOrganizationId(std::nullopt);
        const qint64 none = AppConstants::selectedOrganizationIdOrNone();
        QCOMPARE(none, -1);
        FolderLocalDataSource folders(std::make_shared<FolderDao>(m_database));
        FolderMembershipLocalDataSource membership(std::make_shared<FolderItemDao>(m_database));
        awaitTask(folders.add(folder("f", "F"), none));
        awaitTask(membership.setChatFolders(4, {"f"}, none));
        QCOMPARE(awaitTask(membership.getFolderUuidsForChat(4, none)), QStringList{"f"});

        OrganizationsDao organizations(m_database);
        const qint64 id = awaitTask(organizations.insertOrganization("https://o", "", "O", {}));
        awaitTask(folders.add(folder("g", "G"), id));
        awaitTask(organizations.deleteOrganizationById(id));
        QCOMPARE(rowsOf("SELECT uuid || ':' || organization_id FROM folders ORDER BY uuid;"),
                 (QStringList{"f:-1", QStringLiteral("g:%1").arg(id)}));
    }

    void syncFolderPinsReplacesTheFolderPins()
    {
        PinnedChatsLocalDataSource pins(std::make_shared<PinnedChatsDao>(m_database));
        const QDateTime pinnedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'789);
        const QDateTime updatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'100'000);
        // A stale row of another organization for the same folder and chat.
        awaitTask(pins.syncFolderPins("f", 5, {{"stale", 10, 0, pinnedAt, std::nullopt}}));
        awaitTask(pins.syncFolderPins("other", 3, {{"o1", 11, 0, pinnedAt, std::nullopt}}));

        // Chat 10 listed twice: the last one wins, nothing fails.
        awaitTask(pins.syncFolderPins("f", 3, {{"p1", 10, 2, pinnedAt, updatedAt},
                                             {"p2", 12, std::nullopt, pinnedAt, std::nullopt},
                                             {"p3", 10, 1, pinnedAt, std::nullopt}}));
        // Joining NULL with || gives NULL for the whole row, hence the ifnull for p2. The row
        // "stale" is gone although it was written for organization 5, since a folder and chat pair
        // can exist once.
        QCOMPARE(rowsOf("SELECT uuid || ':' || chat_id || ':' || ifnull(order_index, 'null') || ':' || organization_id "
                        "FROM pinned_chats ORDER BY uuid;"),
                 (QStringList{"o1:11:0:3", "p2:12:null:3", "p3:10:1:3"}));
        // Whole seconds only.
        QCOMPARE(rowsOf("SELECT pinned_at FROM pinned_chats WHERE uuid = 'p3';"), QStringList{"1700000000"});

        awaitTask(pins.syncFolderPins("f", 3, {}));
        QCOMPARE(rowsOf("SELECT uuid FROM pinned_chats ORDER BY uuid;"), QStringList{"o1"});
    }

    void pinTimesReadBackWithoutFraction()
    {
        PinnedChatsDao dao(m_database);
        // The second time lies before 1970 to show the rounding: -1500 ms is stored as -2 s,
        // rounded down, not cut to -1.
        PinnedChat pin{"p", "f", 1, 10, QDateTime::fromMSecsSinceEpoch(1'700'000'000'789),
                       QDateTime::fromMSecsSinceEpoch(-1'500), 3};
        awaitTask(dao.upsertPins({pin}));
        const PinnedChat stored = awaitTask(m_database->read<PinnedChat>([](SQLite::Database& db) {
            SQLite::Statement query(db, "SELECT uuid, folder_uuid, order_index, chat_id, pinned_at, updated_at, "
                                        "organization_id FROM pinned_chats;");
            // Moves to the first row, which readRow then reads; the SELECT lists the columns in
            // the order of PinnedChat's fields.
            query.executeStep();
            return PinnedChats::readRow(query);
        }));
        QCOMPARE(stored.pinnedAt, QDateTime::fromSecsSinceEpoch(1'700'000'000));
        QCOMPARE(stored.updatedAt, QDateTime::fromSecsSinceEpoch(-2));
        QCOMPARE(stored.orderIndex, 1);
        QCOMPARE(FolderItem({"a_5", "a", 1, 5}).toString(),
                 QStringLiteral("FolderItem(uuid: a_5, folderUuid: a, organizationId: 1, chatId: 5)"));
    }
};

QTEST_GUILESS_MAIN(TestTableAccessObjects)
#include "tst_table_access_objects.moc"
