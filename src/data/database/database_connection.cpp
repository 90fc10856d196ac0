/*
 * Opens the SQLite file on first demand, brings its schema up to date and reports statement texts
 * to an observer. Opening prepares the folder and file with owner-only access, then connects,
 * attaches the observer and migrates. A failed migration is remembered and raised again on later
 * requests, whereas a failure before the connection exists leaves the next request free to try
 * again.
 */
#include "data/database/database_connection.h"

#include "core/errors/database_error.h"
#include "core/utils/owner_only_files.h"
#include "data/database/database_migrator.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace {

// SQLite's temporary directory is process-wide; it is set once, from the
// platform's temporary folder, before the first connection opens.
void setTemporaryDirectoryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        // A directory that is already set wins over the platform's folder.
        if (temp.isEmpty() || sqlite3_temp_directory != nullptr)
            return;
        // The string must come from SQLite's own allocator, because SQLite may free it itself.
        sqlite3_temp_directory = sqlite3_mprintf("%s", QDir::toNativeSeparators(temp).toUtf8().constData());
    });
}

// Called by SQLite as a statement starts. The text is the SQL as prepared, so bound parameters
// show as placeholders, not values.
int traceStatement(unsigned, void* context, void* statement, void*)
{
    auto* observer = static_cast<DatabaseConnection::StatementObserver*>(context);
    if (*observer)
        (*observer)(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
    return 0;
}

} // namespace

DatabaseConnection::DatabaseConnection(QString filePath)
    : m_filePath(std::move(filePath))
{
}

DatabaseConnection::~DatabaseConnection() = default;

SQLite::Database& DatabaseConnection::database()
{
    // Tested before m_db, which is already set when a migration fails; otherwise the second
    // request would receive the database whose upgrade failed.
    if (m_migrationError)
        std::rethrow_exception(m_migrationError);
    if (!m_db)
        open();
    return *m_db;
}

void DatabaseConnection::open()
{
    setTemporaryDirectoryOnce();
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!OwnerOnlyFiles::makeFolder(folder))
        throw DatabaseError(QStringLiteral("Cannot create the database folder ") + folder);
    // SQLite gives its journals the mode of the database file.
    if (!OwnerOnlyFiles::makeFile(m_filePath))
        throw DatabaseError(QStringLiteral("Cannot create the database file ") + m_filePath);
    // Covers journals left by an earlier run. The results are ignored, so a journal that cannot be
    // restricted does not stop the opening.
    for (const char* journal : {"-journal", "-wal", "-shm"})
        OwnerOnlyFiles::restrictFile(m_filePath + QLatin1String(journal));

    // No pragma on open: foreign keys keep SQLite's default (off).
    auto db = std::make_unique<SQLite::Database>(m_filePath.toStdString(),
                                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    m_db = std::move(db);
    // Attached before the migration so that its statements are observed as well.
    installObserver();
    try {
        DatabaseMigrator::migrate(*m_db);
    } catch (const SQLite::Exception& error) {
        m_migrationError = std::make_exception_ptr(
            DatabaseError(QStringLiteral("Database upgrade failed: ") + QString::fromUtf8(error.what())));
        std::rethrow_exception(m_migrationError);
    } catch (...) {
        m_migrationError = std::current_exception();
        throw;
    }
}

void DatabaseConnection::setStatementObserver(StatementObserver observer)
{
    m_observer = std::move(observer);
    installObserver();
}

void DatabaseConnection::installObserver()
{
    // An observer set before the first use just waits in m_observer until open() calls this again.
    if (!m_db)
        return;
    // SQLite keeps the address of m_observer, so this object must stay in place while the database
    // is open. An empty observer gives a zero mask and a null callback, which turns tracing off.
    sqlite3_trace_v2(m_db->getHandle(), m_observer ? SQLITE_TRACE_STMT : 0,
                     m_observer ? traceStatement : nullptr, &m_observer);
}

void DatabaseConnection::close()
{
    // A later database() call would open the file anew, unless a migration error is stored.
    m_db.reset();
}
