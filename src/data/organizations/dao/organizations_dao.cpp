/*
 * Runs every query on the organizations table as a job handed to the shared database: selects go
 * through read(), changes through write() together with the table name. That name is what the live
 * query looks for in the database's update notice, so a write that left it out would not refresh
 * watchers. The jobs capture their inputs by value and never touch this object. Reads bring back
 * rows and problem texts together, and the problems are reported once the job is done.
 */
#include "data/organizations/dao/organizations_dao.h"

#include "core/utils/debug_inspection.h"
#include "data/common/converters/unread_messages_converter.h"
#include "data/database/app_database.h"
#include "data/database/sql_values.h"
#include "data/organizations/dao/organizations_watch.h"
#include "data/organizations/tables/organization_table.h"

namespace {

// Carries the problem texts out of the job beside the rows, since the job itself must not report
// them.
struct RowsRead {
    QList<Organization> rows;
    QStringList problems;
};

// Read problems are reported here, on the caller's thread, not on the worker.
void reportProblems(const QStringList& problems)
{
    for (const QString& problem : problems)
        DebugInspection::report(QStringLiteral("OrganizationsDao"), problem);
}

// Built once and kept for the life of the program, so the returned reference stays valid while a
// write is suspended.
const QStringList& organizationsTable()
{
    static const QStringList tables = {Organizations::tableName()};
    return tables;
}

} // namespace

OrganizationsDao::OrganizationsDao(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database))
{
}

QCoro::Task<qint64> OrganizationsDao::insertOrganization(QString baseUrl, QString icon, QString name,
                                                         OrderedIdSet unreadMessages)
{
    QString trimmed = baseUrl;
    if (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString unread = UnreadMessagesConverter::toSql(unreadMessages);
    // The job is a named local: GCC 12 destroys a lambda temporary's captures twice inside co_await.
    // The lookup uses the stored form, so "https://a/" finds the row of "https://a".
    std::function<qint64(SQLite::Database&)> job = [trimmed, icon, name, unread](SQLite::Database& db) -> qint64 {
        // The lookup and the write that depends on it share one transaction. If a statement
        // throws, the destructor rolls back, because commit() was not reached.
        SQLite::Transaction transaction(db);
        SQLite::Statement find(db, "SELECT id FROM organizations WHERE base_url = ?;");
        SqlValues::bind(find, 1, trimmed);
        if (find.executeStep()) {
            const qint64 id = find.getColumn(0).getInt64();
            // Updating in place keeps the id, so whatever refers to the organization by id still
            // matches. meeting_url is not in the list and therefore survives.
            SQLite::Statement update(db,
                "UPDATE organizations SET name = ?, icon = ?, base_url = ?, unread_messages = ?, "
                "max_stream_name_length = NULL, max_stream_description_length = NULL WHERE id = ?;");
            SqlValues::bind(update, 1, name);
            SqlValues::bind(update, 2, icon);
            SqlValues::bind(update, 3, trimmed);
            SqlValues::bind(update, 4, unread);
            SqlValues::bind(update, 5, id);
            update.exec();
            transaction.commit();
            return id;
        }
        SQLite::Statement insert(db,
            "INSERT INTO organizations (name, icon, base_url, meeting_url, unread_messages) "
            "VALUES (?, ?, ?, NULL, ?);");
        SqlValues::bind(insert, 1, name);
        SqlValues::bind(insert, 2, icon);
        SqlValues::bind(insert, 3, trimmed);
        SqlValues::bind(insert, 4, unread);
        insert.exec();
        // Read before anything else is inserted on this connection, as the value belongs to the
        // connection's latest insert.
        const qint64 id = db.getLastInsertRowid();
        transaction.commit();
        return id;
    };
    co_return co_await m_database->write<qint64>(organizationsTable(), std::move(job));
}

QCoro::Task<QList<Organization>> OrganizationsDao::getAllOrganizations()
{
    std::function<RowsRead(SQLite::Database&)> job = [](SQLite::Database& db) {
        RowsRead result;
        // There is no ORDER BY, so callers cannot rely on the order of the rows. The column list
        // equals the one in getOrganizationById; both statements go to the same readRow, so change
        // them together.
        SQLite::Statement query(db, "SELECT id, name, icon, base_url, meeting_url, unread_messages, "
                                    "max_stream_name_length, max_stream_description_length FROM organizations;");
        while (query.executeStep())
            result.rows.append(Organizations::readRow(query, &result.problems));
        return result;
    };
    const RowsRead read = co_await m_database->read<RowsRead>(std::move(job));
    reportProblems(read.problems);
    co_return read.rows;
}

std::unique_ptr<OrganizationsWatch> OrganizationsDao::watchAllOrganizations()
{
    // The watch gets its own access object on the same database, so it may outlive this one. It
    // stays idle until listen() is called.
    return std::make_unique<OrganizationsWatch>(std::make_shared<OrganizationsDao>(m_database));
}

QCoro::Task<std::optional<Organization>> OrganizationsDao::getOrganizationById(qint64 id)
{
    std::function<RowsRead(SQLite::Database&)> job = [id](SQLite::Database& db) {
        RowsRead result;
        SQLite::Statement query(db, "SELECT id, name, icon, base_url, meeting_url, unread_messages, "
                                    "max_stream_name_length, max_stream_description_length FROM organizations "
                                    "WHERE id = ?;");
        SqlValues::bind(query, 1, id);
        if (query.executeStep())
            result.rows.append(Organizations::readRow(query, &result.problems));
        return result;
    };
    const RowsRead read = co_await m_database->read<RowsRead>(std::move(job));
    reportProblems(read.problems);
    // No row with the id is a normal result here, not an error; the local data source turns it
    // into one.
    if (read.rows.isEmpty())
        co_return std::nullopt;
    co_return read.rows.first();
}

QCoro::Task<int> OrganizationsDao::deleteOrganizationById(qint64 id)
{
    std::function<int(SQLite::Database&)> job = [id](SQLite::Database& db) {
        SQLite::Statement remove(db, "DELETE FROM organizations WHERE id = ?;");
        SqlValues::bind(remove, 1, id);
        // Gives 0 when no row has the id.
        return remove.exec();
    };
    co_return co_await m_database->write<int>(organizationsTable(), std::move(job));
}

// An id without a row changes nothing and raises no error, since the count from exec() is dropped.
QCoro::Task<void> OrganizationsDao::updateMeetingUrl(std::optional<QString> meetingUrl, qint64 id)
{
    std::function<void(SQLite::Database&)> job = [meetingUrl, id](SQLite::Database& db) {
        SQLite::Statement update(db, "UPDATE organizations SET meeting_url = ? WHERE id = ?;");
        SqlValues::bind(update, 1, meetingUrl);
        SqlValues::bind(update, 2, id);
        update.exec();
    };
    co_await m_database->write<void>(organizationsTable(), std::move(job));
}

// Both limits are written on every call, so a caller changing one must pass the current value of
// the other as well.
QCoro::Task<void> OrganizationsDao::updateStreamSettings(qint64 id, std::optional<qint64> maxStreamNameLength,
                                                         std::optional<qint64> maxStreamDescriptionLength)
{
    std::function<void(SQLite::Database&)> job = [id, maxStreamNameLength, maxStreamDescriptionLength](SQLite::Database& db) {
        SQLite::Statement update(db, "UPDATE organizations SET max_stream_name_length = ?, "
                                     "max_stream_description_length = ? WHERE id = ?;");
        SqlValues::bind(update, 1, maxStreamNameLength);
        SqlValues::bind(update, 2, maxStreamDescriptionLength);
        SqlValues::bind(update, 3, id);
        update.exec();
    };
    co_await m_database->write<void>(organizationsTable(), std::move(job));
}
