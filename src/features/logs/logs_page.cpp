/*
 * Backs the log page: it lists the connections, feeds the history model, and saves or shares the
 * log file. The file actions are coroutines started from plain methods, and saving and requesting
 * a share both begin with findLogFile. A page number, raised by open and leave, silently ends a
 * lookup begun on an earlier visit. Sharing takes two steps: requestShare emits the path, and
 * share hands a path to the service.
 */
#include "features/logs/logs_page.h"

#include "core/errors/app_error.h"
#include "core/logger/app_logger.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"
#include "services/share/share_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// The page's notices, read from the current text table when they are said.
QString notice(const char* key, const QHash<QString, QString>& args = {})
{
    return LocaleSettings::instance().currentTranslations()->section(QStringLiteral("logsPage")).text(
        QString::fromLatin1(key), args);
}

} // namespace

LogsPage::LogsPage(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_history(m_deps.historyBounds)
{
}

LogsPage::~LogsPage() = default;

void LogsPage::open()
{
    // The new number makes a findLogFile call still waiting from the previous visit return none.
    ++m_page;
    m_connections.setRows({});
}

void LogsPage::loadHistory()
{
    // Cutting the old link first keeps a repeated load from appending each new record twice.
    stopHistory();
    // Without a logger the model is emptied, so rows from an earlier load do not linger.
    m_history.load(m_deps.logger ? m_deps.logger->history() : QList<LogRecord>());
    if (m_deps.logger)
        m_historyLink = connect(m_deps.logger.get(), &AppLogger::recordAdded, this,
                                [this](const LogRecord& record) { m_history.append(record); });
}

void LogsPage::stopHistory()
{
    // The qualifier is needed because this class has its own disconnect, which hides the inherited
    // one. An empty or already cut link is harmless here.
    QObject::disconnect(m_historyLink);
}

void LogsPage::leave()
{
    ++m_page;
}

void LogsPage::getConnections()
{
    QList<ConnectionSnapshot> rows;
    if (m_deps.polling) {
        // Entries with a null connection are skipped, and without a polling service the list set
        // below is empty.
        for (const auto& [organizationId, connection] : m_deps.polling->connections()) {
            if (connection)
                rows.append({organizationId, connection->baseUrl(), connection->lastEventId(), connection->queueId(),
                             connection->isActive()});
        }
    }
    m_connections.setRows(rows);
}

void LogsPage::disconnect(double organizationId)
{
    if (!m_deps.polling)
        return;
    const auto& all = m_deps.polling->connections();
    // The model gives ids out as double, so the cast restores the map's integer key. An unknown id
    // or a null entry is ignored.
    const auto found = all.find(qint64(organizationId));
    if (found != all.end() && found->second)
        spawnGuarded(found->second->stop(), QStringLiteral("LogsPage.disconnect"));
}

void LogsPage::deleteConnection(double organizationId)
{
    if (m_deps.polling)
        spawnGuarded(m_deps.polling->deleteConnection(qint64(organizationId)), QStringLiteral("LogsPage.delete"));
}

void LogsPage::save()
{
    spawnGuarded(saveCopy(), QStringLiteral("LogsPage.save"));
}

void LogsPage::requestShare()
{
    spawnGuarded(prepareShare(), QStringLiteral("LogsPage.share"));
}

void LogsPage::share(const QString& path)
{
    spawnGuarded(shareFile(path), QStringLiteral("LogsPage.share"));
}

QCoro::Task<std::optional<QString>> LogsPage::findLogFile()
{
    // Both are taken before the await: the number tells whether the visit is still the same, the
    // pointer whether the page exists. The pointer is tested first, since m_page cannot be read on
    // a destroyed page.
    const quint64 page = m_page;
    QPointer<LogsPage> self(this);
    const std::optional<QString> path = co_await m_deps.logFilePath();
    if (!self || page != m_page)
        co_return std::nullopt;
    if (!path) {
        Q_EMIT message(notice("noLogFile"));
        co_return std::nullopt;
    }
    // Having a path does not prove the file is still there; it may have been deleted meanwhile.
    if (!QFileInfo(*path).isFile()) {
        Q_EMIT message(notice("logFileMissing"));
        co_return std::nullopt;
    }
    co_return std::optional<QString>(*path);
}

QCoro::Task<void> LogsPage::saveCopy()
{
    const std::optional<QString> logFile = co_await findLogFile();
    // Either the notice was already given, or the visit ended or the page is gone. In the last
    // case no member may be touched, so the only thing to do is return.
    if (!logFile)
        co_return;
    try {
        copyToDownloads(*logFile);
    } catch (...) {
        DebugInspection::report(QStringLiteral("LogsPage.save"), std::current_exception());
        Q_EMIT message(notice("saveFailed"));
    }
}

void LogsPage::copyToDownloads(const QString& logFile)
{
    const std::optional<QString> folder = m_deps.downloads.resolve();
    // A missing folder has its own notice and returns normally, so saveFailed is not said as well.
    if (!folder) {
        Q_EMIT message(notice("noDownloads"));
        return;
    }
    const QString target = QDir(*folder).filePath(QString::fromLatin1(copyName));
    // QFile::copy never overwrites.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw AppError(QStringLiteral("Cannot replace ") + target);
    // QFile reports failure by its return value; the exception carries it to saveCopy, which
    // reports the detail and shows the general notice.
    if (!QFile::copy(logFile, target))
        throw AppError(QStringLiteral("Cannot copy the log file to ") + target);
    Q_EMIT message(notice("saved", {{QStringLiteral("path"), QDir::toNativeSeparators(target)}}));
}

QCoro::Task<void> LogsPage::prepareShare()
{
    const std::optional<QString> logFile = co_await findLogFile();
    if (logFile)
        Q_EMIT shareSheetRequested(*logFile);
}

// The path is taken by value because a reference to the caller's string could dangle across the
// await.
QCoro::Task<void> LogsPage::shareFile(QString path)
{
    QPointer<LogsPage> self(this);
    // A local copy, so the coroutine does not depend on m_deps once it has suspended.
    auto share = m_deps.share;
    try {
        // Thrown inside the try block, so a missing service ends like a failed share: a notice,
        // then shareFinished.
        if (!share)
            throw AppError(QStringLiteral("Sharing is not available"));
        co_await share->shareFile(path, QStringLiteral("Halvory logs"));
    } catch (...) {
        DebugInspection::report(QStringLiteral("LogsPage.share"), std::current_exception());
        if (self)
            Q_EMIT message(notice("shareFailed"));
    }
    // Reached after success and failure alike, so a listener waiting for the end is not left
    // hanging while the page exists.
    if (self)
        Q_EMIT shareFinished();
}
