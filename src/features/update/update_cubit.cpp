/*
 * Compares the running version with a version index, then downloads, verifies, unpacks and stages
 * a chosen build, and leaves the swap to a script started just before the process exits. State
 * changes go through change(), which copies m_state with the given fields replaced and hands it to
 * emitState(). The operation status drives an install: downloading, installing, then
 * readyToRestart, or failure on an error; it also guards against a second run. A check must have
 * set isUpdateSecured before installVersion() goes further, and restartApplication() acts only on
 * readyToRestart, with the script path runInstall() left in m_pendingScript.
 */
#include "features/update/update_cubit.h"

#include "core/errors/app_error.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/file_sha256.h"
#include "core/utils/file_size.h"
#include "core/utils/spawn_guarded.h"
#include "core/utils/versions.h"
#include "domain/common/usecases/get_version_config_sha_use_case.h"
#include "domain/common/usecases/get_version_config_use_case.h"
#include "domain/common/usecases/index_checksum.h"
#include "features/update/update_error_texts.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "services/updater/bundle_copy.h"
#include "services/updater/bundle_root.h"
#include "services/updater/posix_shell_script.h"
#include "services/updater/process_host.h"
#include "services/updater/updater_log.h"
#include "services/updater/windows_batch_script.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString stagingFolderName = QStringLiteral("_update_staging");
const QString scriptBaseName = QStringLiteral("_corvane_update_");

// The error's own text, as the state shows it.
QString errorText(std::exception_ptr error)
{
    // Rethrowing gives the handlers the stored exception's real type. The first matching handler
    // wins, so AppError must stay ahead of the general std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// Makes a path absolute, resolves "." and "..", and uses the platform's separators: on Windows
// "C:/app/../app/x" becomes "C:\app\x". It works on the text alone, so the path may name a file as
// well as a folder.
QString normalised(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
}

// QFile buffers its writes, so write() can accept every byte before the disk has refused any; the
// flush brings such an error out here, before a script is taken as ready.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw AppError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString());
}

} // namespace

// The downloader and extractor read their limits from m_deps, because the parameter has been moved
// from by then. Members are built in declaration order, so m_deps must stay declared ahead of
// both.
UpdateCubit::UpdateCubit(UpdateCubitDependencies dependencies, QObject* parent)
    : CubitBase(parent),
      m_deps(std::move(dependencies)),
      m_downloader(m_deps.settings.download),
      m_extractor(m_deps.settings.unpack),
      m_devBuilds(std::make_unique<VersionListModel>(this, ReleaseChannel::dev)),
      m_stableBuilds(std::make_unique<VersionListModel>(this, ReleaseChannel::stable))
{
    // The shown error texts depend on both the state and the language, so either change announces
    // them.
    connect(this, &CubitBase::stateChanged, this, &UpdateCubit::shownTextsChanged);
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &UpdateCubit::shownTextsChanged);
}

UpdateCubit::~UpdateCubit() = default;

// Once the cubit is closed, a coroutine that is still finishing can neither store nor announce a
// state. The new state is stored before the signal, so listeners that read the getters see the new
// values.
void UpdateCubit::emitState(UpdateState next)
{
    if (isClosed())
        return;
    m_state = std::move(next);
    Q_EMIT stateChanged();
}

// Also false before the first successful check, when there is no index yet.
bool UpdateCubit::hasAnyBuild() const
{
    const std::optional<VersionConfigEntity>& index = m_state.versionConfigEntity;
    return index && !(index->versions.dev.isEmpty() && index->versions.stable.isEmpty());
}

// Passing an empty "nothing here" text makes emptyText() return "" unless a check error is stored
// and no build is listed; shownCheckError() keeps that "" as it is.
QString UpdateCubit::emptyListError() const
{
    const auto texts = LocaleSettings::instance().currentTranslations();
    return shownCheckError(texts->section(QStringLiteral("updateView")), emptyText(m_state, QString()));
}

// A failed install goes back to the list, where installError() supplies the text.
QString UpdateCubit::body() const
{
    switch (m_state.operationStatus) {
    case UpdateOperationStatus::downloading:
    case UpdateOperationStatus::installing: return QStringLiteral("progress");
    case UpdateOperationStatus::readyToRestart: return QStringLiteral("restart");
    case UpdateOperationStatus::idle:
    case UpdateOperationStatus::failure: break;
    }
    return QStringLiteral("list");
}

QString UpdateCubit::installError() const
{
    if (m_state.operationStatus != UpdateOperationStatus::failure || !m_state.updateError)
        return {};
    const auto texts = LocaleSettings::instance().currentTranslations();
    return shownInstallError(texts->section(QStringLiteral("updateView")), *m_state.updateError);
}

// Without the status test, closing the chooser during a download would set the status to idle, and
// isInstallRunning() would then let a second run start.
void UpdateCubit::dismissInstallError()
{
    if (m_state.operationStatus != UpdateOperationStatus::failure)
        return;
    UpdateStateChange dismissed;
    dismissed.operationStatus = UpdateOperationStatus::idle;
    dismissed.updateError = cleared<QString>();
    change(dismissed);
}

// Falls back to the newest stable version of the index when no build is selected; before a
// successful check that is "" too.
QString UpdateCubit::readyVersion() const
{
    return m_state.selectedVersion ? m_state.selectedVersion->version : m_state.actualVersion;
}

void UpdateCubit::refresh()
{
    spawnGuarded(checkUpdateNeed(), QStringLiteral("UpdateCubit.checkUpdateNeed"));
}

// Rows come from a view and may not fit the current index: with three builds, 0 to 2 are valid,
// while -1 and 3 give nothing. The entry is returned as a copy, so a later check that replaces the
// index leaves it intact.
std::optional<VersionEntryEntity> UpdateCubit::build(bool stable, int row) const
{
    if (!m_state.versionConfigEntity)
        return std::nullopt;
    const VersionsEntity& versions = m_state.versionConfigEntity->versions;
    const QList<VersionEntryEntity>& builds = stable ? versions.stable : versions.dev;
    if (row < 0 || row >= builds.size())
        return std::nullopt;
    return builds[row];
}

void UpdateCubit::install(bool stable, int row)
{
    if (const std::optional<VersionEntryEntity> entry = build(stable, row))
        spawnGuarded(installVersion(*entry), QStringLiteral("UpdateCubit.installVersion"));
}

QString UpdateCubit::buildVersion(bool stable, int row) const
{
    const std::optional<VersionEntryEntity> entry = build(stable, row);
    return entry ? entry->version : QString();
}

// An entry without a bundle for this platform, without a size or with a negative size gives ""; a
// size of 0 is still formatted.
QString UpdateCubit::buildSize(bool stable, int row) const
{
    const std::optional<VersionEntryEntity> entry = build(stable, row);
    const std::optional<PlatformEntity> platform = entry ? bundlePlatform(*entry) : std::nullopt;
    return platform && platform->size && *platform->size >= 0 ? formatFileSize(*platform->size) : QString();
}

// The leading "::" picks the free function; without it the name would find this method, which
// would call itself without end.
QString UpdateCubit::sizeLine(double downloadedBytes, double totalBytes, const QString& downloadedTemplate) const
{
    return ::sizeLine(qint64(downloadedBytes), qint64(totalBytes), downloadedTemplate);
}

// readyToRestart counts as not running, so another build can still be installed then; runInstall()
// clears the staged one first.
bool UpdateCubit::isInstallRunning() const
{
    return m_state.operationStatus == UpdateOperationStatus::downloading
        || m_state.operationStatus == UpdateOperationStatus::installing;
}

// Both downloads can throw, and the handler below turns that into a failure status. It sets only
// the status and the message, so a build list loaded earlier stays visible.
QCoro::Task<void> UpdateCubit::checkUpdateNeed()
{
    UpdateStateChange start;
    start.status = UpdateStatus::loading;
    start.errorMessage = cleared<QString>();
    // A running install keeps its fields: two runs must never share the
    // staging folder, and its guard is the operation status.
    if (!isInstallRunning()) {
        start.updateError = cleared<QString>();
        start.operationStatus = UpdateOperationStatus::idle;
        start.selectedVersion = cleared<VersionEntryEntity>();
    }
    change(start);
    try {
        const QString running = m_deps.settings.currentVersion;
        const QString checksum = co_await m_deps.getVersionConfigSha->call();
        const VersionConfigEntity index = co_await m_deps.getVersionConfig->call();
        // Secured only when the update host's key signed these very bytes:
        // the checksum file comes from the same host and proves nothing alone.
        const bool secured = isIndexChecksumMatching(checksum, index.indexSha256) && index.isSigned;
        // A negative compareVersions() result means the running version is the older one. With
        // 1.2.0 running, a minimum of 1.3.0 and 1.4.0 as newest stable, a secured index gives both
        // an available and a required update; an unsecured one gives neither.
        const MinVersionEntity& minimum = index.policy.update.minVersion;
        const QString minVersion = m_deps.settings.isStage ? minimum.minShortDev : minimum.minShortStable;
        const bool newer = compareVersions(running, index.latest.stable.shortVersion) < 0;
        // An unsecured index never forces an update: installs are refused
        // then, so forcing would lock the user out.
        const bool required = compareVersions(running, minVersion) < 0 && secured;
        // The operation fields stay unset here, so an install running alongside the check keeps
        // its status and byte counts.
        UpdateStateChange done;
        done.versionConfigEntity = std::optional<VersionConfigEntity>(index);
        done.status = UpdateStatus::success;
        // A list nobody signed recommends nothing: its "newer" build may be
        // anyone's.
        done.isNewUpdateAvailable = newer && secured;
        done.isUpdateRequired = required;
        done.currentVersion = running;
        done.actualVersion = index.latest.stable.version;
        done.isUpdateSecured = secured;
        change(done);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCWarning(lcUpdater).noquote() << "Failed to check update need" << DebugInspection::describe(error);
        UpdateStateChange failed;
        failed.status = UpdateStatus::failure;
        failed.errorMessage = std::optional<QString>(errorText(error));
        change(failed);
    }
}

// The entry is taken by value because install() starts this coroutine and returns at once, which
// ends the life of its own local entry while the download still runs.
QCoro::Task<void> UpdateCubit::installVersion(VersionEntryEntity entry)
{
    if (!m_state.isUpdateSecured) {
        UpdateStateChange refused;
        refused.operationStatus = UpdateOperationStatus::failure;
        refused.updateError = std::optional<QString>(update_errors::unsecured());
        change(refused);
        co_return;
    }
    // A second request is dropped without an error, which would overwrite the running install's
    // status. Nothing is awaited between this test and the downloading status in installBundle(),
    // so no other request on this thread can slip in between.
    if (isInstallRunning())
        co_return;
    co_await installBundle(std::move(entry));
}

std::optional<PlatformEntity> UpdateCubit::bundlePlatform(const VersionEntryEntity& entry) const
{
    if (m_deps.settings.scriptKind == UpdateScriptKind::windows)
        return entry.win;
    return entry.linuxPlatform;
}

QCoro::Task<void> UpdateCubit::installBundle(VersionEntryEntity entry)
{
    const std::optional<PlatformEntity> platform = bundlePlatform(entry);
    // Refuses before a folder is made or a byte is fetched. The URL is tested first, so an entry
    // with no bundle for this platform reports a missing URL, not a missing checksum.
    const QString refusal = !platform || platform->url.isEmpty() ? update_errors::missingDownloadUrl()
                          : !platform->sha256                   ? update_errors::noChecksum()
                                                                : QString();
    if (!refusal.isEmpty()) {
        UpdateStateChange missing;
        missing.operationStatus = UpdateOperationStatus::failure;
        missing.updateError = std::optional<QString>(refusal);
        missing.selectedVersion = std::optional<VersionEntryEntity>(entry);
        change(missing);
        co_return;
    }
    // The byte counts go back to 0 so that progress does not start from the last run's figures.
    UpdateStateChange downloading;
    downloading.operationStatus = UpdateOperationStatus::downloading;
    downloading.downloadedBytes = 0;
    downloading.totalBytes = 0;
    downloading.updateError = cleared<QString>();
    downloading.selectedVersion = std::optional<VersionEntryEntity>(entry);
    change(downloading);

    // Declared outside the try so that the cleanup after the handler sees it on success and
    // failure alike. It stays empty when creating the folder failed, and then there is nothing to
    // remove. The staged files lie in the install folder and outlive this cleanup.
    QString temporaryFolder;
    try {
        temporaryFolder = createTemporaryFolder();
        co_await runInstall(*platform, temporaryFolder);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCWarning(lcUpdater).noquote() << "Failed to install update" << DebugInspection::describe(error);
        UpdateStateChange failed;
        failed.operationStatus = UpdateOperationStatus::failure;
        failed.updateError = std::optional<QString>(errorText(error));
        change(failed);
    }
    if (!temporaryFolder.isEmpty())
        removeTemporaryFolder(temporaryFolder);
}

// The order matters: the archive is verified before it is unpacked, and the install folder is
// first touched when staging begins. An exception at any step leaves through installBundle(),
// which records the failure and removes the temporary folder.
QCoro::Task<void> UpdateCubit::runInstall(PlatformEntity platform, QString temporaryFolder)
{
    const QString archive = temporaryFolder + QStringLiteral("/bundle.zip");
    const QString unpackFolder = temporaryFolder + QStringLiteral("/bundle");
    co_await downloadBundle(platform.url, archive);
    verifyBundle(platform, archive);

    UpdateStateChange installing;
    installing.operationStatus = UpdateOperationStatus::installing;
    change(installing);

    if (!QDir().mkpath(unpackFolder))
        throw AppError(QStringLiteral("Cannot create folder ") + unpackFolder);
    co_await m_extractor.extract(archive, unpackFolder);
    const QString executableName = QFileInfo(m_deps.processHost->executablePath()).fileName();
    const QString bundleRoot = detectBundleRoot(unpackFolder, executableName);
    const QString installFolder = resolveInstallDirectory();
    const QString staging = installFolder + QLatin1Char('/') + stagingFolderName;
    // A staging folder left by an earlier run would mix its files with the new build, so it must
    // be gone before the copy.
    if (QFileInfo::exists(staging) && !QDir(staging).removeRecursively())
        throw AppError(QStringLiteral("Cannot remove the old staging folder ") + staging);
    if (!QDir().mkpath(staging))
        throw AppError(QStringLiteral("Cannot create folder ") + staging);
    applyBundle(bundleRoot, staging);
    // Reached only after staging succeeded, so the stored path belongs to a script whose files are
    // in place.
    m_pendingScript = createUpdateScript(staging, installFolder);

    UpdateStateChange ready;
    ready.operationStatus = UpdateOperationStatus::readyToRestart;
    // Shows a full bar even if the last report fell short: 4980 of 5000 becomes 5000. With an
    // unknown total the received count stays.
    if (m_state.totalBytes > 0)
        ready.downloadedBytes = m_state.totalBytes;
    change(ready);
}

// The X's are replaced by random characters, so runs do not share a folder. Automatic removal is
// switched off because the QTemporaryDir object ends with this method and would take the folder
// with it; installBundle() removes it instead.
QString UpdateCubit::createTemporaryFolder() const
{
    const QString parent = m_deps.settings.temporaryParent.isEmpty() ? QDir::tempPath() : m_deps.settings.temporaryParent;
    QTemporaryDir folder(parent + QStringLiteral("/corvane_update_XXXXXX"));
    if (!folder.isValid())
        throw AppError(QStringLiteral("Cannot create a temporary folder: ") + folder.errorString());
    folder.setAutoRemove(false);
    return folder.path();
}

// Only logs a failure: the outcome is already in the state by now, and a leftover folder must not
// turn a finished install into a failed one.
void UpdateCubit::removeTemporaryFolder(const QString& folder) const
{
    if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
        qCWarning(lcUpdater).noquote() << "Failed to clean temporary update directory" << folder;
}

// The reference parameters stay valid across the download because runInstall() awaits this call
// and its frame owns both strings.
QCoro::Task<void> UpdateCubit::downloadBundle(const QString& url, const QString& archive)
{
    co_await m_downloader.download(QUrl(url), archive, [this](qint64 received, qint64 total) {
        UpdateStateChange progress;
        progress.downloadedBytes = received;
        progress.totalBytes = total;
        change(progress);
    });
}

// The bundle must match the signed index's digest before anything of it is
// unpacked; a missing or malformed digest counts as a mismatch.
void UpdateCubit::verifyBundle(const PlatformEntity& platform, const QString& archive) const
{
    if (!platform.sha256 || fileSha256(archive) != *platform.sha256)
        throw AppError(update_errors::checksumMismatch());
}

// Staging folder, scripts and the restart's working folder all depend on this one, the folder of
// the running executable.
QString UpdateCubit::resolveInstallDirectory() const
{
    return QFileInfo(m_deps.processHost->executablePath()).absolutePath();
}

QString UpdateCubit::createUpdateScript(const QString& staging, const QString& installFolder) const
{
    const QString base = installFolder + QLatin1Char('/') + scriptBaseName
                       + QString::number(QDateTime::currentMSecsSinceEpoch());
    const qint64 pid = m_deps.processHost->processId();
    const QString executableName = QFileInfo(m_deps.processHost->executablePath()).fileName();
    if (m_deps.settings.scriptKind == UpdateScriptKind::posix) {
        const QString script = base + QStringLiteral(".sh");
        writeWhole(script, PosixShellScript::text(pid, QDir::cleanPath(staging), QDir::cleanPath(installFolder),
                                                  executableName, script));
        return script;
    }
    const QString batch = base + QStringLiteral(".bat");
    const QString scriptHost = base + QStringLiteral(".vbs");
    writeWhole(batch, WindowsBatchScript::batchText(pid, normalised(staging), normalised(installFolder), executableName));
    writeWhole(scriptHost, WindowsBatchScript::scriptHostText(normalised(batch)));
    return scriptHost;
}

void UpdateCubit::restartApplication()
{
    if (m_state.operationStatus != UpdateOperationStatus::readyToRestart)
        return;
    IProcessHost& host = *m_deps.processHost;
    try {
        if (!m_pendingScript) {
            host.startDetached(host.executablePath(), host.arguments(), host.workingFolder());
        } else {
            // The path is copied and cleared before the start, so a script is used at most once.
            // If the start throws, the status becomes failure and a new install is needed before
            // the next restart.
            const QString script = *m_pendingScript;
            m_pendingScript.reset();
            const QString program = m_deps.settings.scriptKind == UpdateScriptKind::windows ? QStringLiteral("wscript")
                                                                                           : QStringLiteral("/bin/sh");
            host.startDetached(program, {script}, resolveInstallDirectory());
        }
        // Comes last so that a start that throws skips it and the program keeps running to show
        // the error.
        host.exit(0);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCWarning(lcUpdater).noquote() << "Failed to restart application" << DebugInspection::describe(error);
        UpdateStateChange failed;
        failed.operationStatus = UpdateOperationStatus::failure;
        failed.updateError = std::optional<QString>(update_errors::restartFailed(errorText(error)));
        change(failed);
    }
}
