/*
 * Runs downloads as coroutines, keeps one state entry for each, and mirrors the entries into a row
 * model. A request appends an entry or resets a failed one, and progress reports and the final
 * result then overwrite it through replaceAt. They find it by the index taken at the start, which
 * stays right because entries are never removed or moved. The look-ups by link also compare the
 * organization, so a link shows only what the current organization requested.
 */
#include "features/download_files/download_files_cubit.h"

#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "services/download_files/download_file_naming.h"
#include "services/download_files/download_files_service.h"

#include <QPointer>

DownloadFilesCubit::DownloadFilesCubit(std::shared_ptr<DownloadFilesService> service,
                                       std::function<Organization()> currentOrganization,
                                       std::function<bool(const QString&)> openWithSystem, QObject* parent)
    : Cubit(DownloadFilesState{}, parent), m_service(std::move(service)),
      m_currentOrganization(std::move(currentOrganization)), m_openWithSystem(std::move(openWithSystem))
{
    // Connected in the constructor, so this runs before slots that are connected directly later:
    // they already find the new revision and rows.
    connect(this, &CubitBase::stateChanged, this, [this] {
        ++m_revision;
        m_model.setEntries(state().files);
    });
}

bool DownloadFilesCubit::hasRunning() const
{
    for (const DownloadFileEntity& entry : state().files) {
        if (entry.isDownloading())
            return true;
    }
    return false;
}

// Searches from the end, so the newest running entry decides: with 50% running, 20% running and
// one saved, the result is 0.2. The qMax turns the -1 of an unknown total into 0.
double DownloadFilesCubit::runningProgress() const
{
    const QList<DownloadFileEntity>& files = state().files;
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        if (it->isDownloading())
            return qMax(0.0, DownloadListModel::progressOf(*it));
    }
    return 0;
}

// The pointer leads into the state's list and holds only until the next state change, so callers
// read from it at once and do not keep it.
const DownloadFileEntity* DownloadFilesCubit::entryOf(const QString& href) const
{
    const qint64 organization = m_currentOrganization ? m_currentOrganization().id : -1;
    for (const DownloadFileEntity& entry : state().files) {
        if (entry.href == href && entry.organizationId == organization)
            return &entry;
    }
    return nullptr;
}

QString DownloadFilesCubit::statusOf(const QString& href) const
{
    const DownloadFileEntity* entry = entryOf(href);
    return entry ? DownloadListModel::statusText(*entry) : QString();
}

double DownloadFilesCubit::progressOf(const QString& href) const
{
    const DownloadFileEntity* entry = entryOf(href);
    return entry ? DownloadListModel::progressOf(*entry) : -1;
}

QString DownloadFilesCubit::filePathOf(const QString& href) const
{
    const DownloadFileEntity* entry = entryOf(href);
    return entry ? entry->filePath : QString();
}

void DownloadFilesCubit::download(const QString& href)
{
    spawnGuarded(downloadFile(href), QStringLiteral("DownloadFilesCubit.download"));
}

// The link is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first suspension.
QCoro::Task<void> DownloadFilesCubit::downloadFile(QString href)
{
    const Organization organization = m_currentOrganization ? m_currentOrganization() : Organization{};
    DownloadFileEntity entry{.organizationId = organization.id,
                             .href = href,
                             .fileName = DownloadFileNaming::fileNameOfLink(href)};
    DownloadFilesState next = state();
    qsizetype index = -1;
    for (qsizetype i = 0; i < next.files.size(); ++i) {
        if (next.files.at(i).sameDownload(entry))
            index = i;
    }
    // A running or saved entry is not fetched again. The raised tick is what makes this state
    // differ from the last one.
    if (index >= 0 && !next.files.at(index).isFailed()) {
        ++next.duplicateRequestTick;
        setState(next);
        co_return;
    }
    // A failed download is tried again in its own place.
    if (index >= 0) {
        next.files[index] = entry;
    } else {
        next.files.append(entry);
        index = next.files.size() - 1;
    }
    next.isFinished = false;
    setState(next);

    // The cubit may be destroyed while the transfer runs. The guarded pointer then turns null, and
    // both the progress reports and the code after the wait check it before they touch any member.
    QPointer<DownloadFilesCubit> self(this);
    auto progress = [self, index, entry](qint64 received, qint64 total) {
        if (!self || self->isClosed())
            return;
        DownloadFileEntity running = entry;
        running.receivedBytes = received;
        running.totalBytes = total;
        self->replaceAt(index, running);
    };
    DownloadFileEntity done = entry;
    // A failure ends as an entry with the Failed status, so it does not reach callers that wait
    // for the task. A later request can then retry it.
    try {
        done.filePath = co_await m_service->download(organization.baseUrl, href, entry.fileName, progress);
        done.status = DownloadFileEntity::Status::Downloaded;
    } catch (...) {
        DebugInspection::report(QStringLiteral("DownloadFilesCubit.download"), std::current_exception());
        done.status = DownloadFileEntity::Status::Failed;
    }
    if (!self || self->isClosed())
        co_return;
    replaceAt(index, done, true);
}

void DownloadFilesCubit::replaceAt(qsizetype index, const DownloadFileEntity& entry, std::optional<bool> finished)
{
    DownloadFilesState next = state();
    if (index < 0 || index >= next.files.size())
        return;
    DownloadFileEntity current = entry;
    // Only progress is subject to this check; a final result is written whatever the entry's
    // status is.
    if (entry.isDownloading()) {
        // Progress keeps what is there (a late report never undoes the end).
        if (!next.files.at(index).isDownloading())
            return;
    }
    next.files[index] = current;
    // Progress reports pass no value here and so leave the flag as it was.
    if (finished)
        next.isFinished = *finished;
    setState(next);
}

void DownloadFilesCubit::openFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // A missing opener and an opener that returns false are reported alike.
    if (!m_openWithSystem || !m_openWithSystem(path))
        DebugInspection::report(QStringLiteral("DownloadFilesCubit.openFile"), QStringLiteral("Cannot open ") + path);
}
