#pragma once

#include "core/state/cubit_base.h"
#include "features/update/update_state.h"
#include "features/update/version_list_model.h"
#include "navigation/holders/update_requirement.h"
#include "services/updater/bundle_downloader.h"
#include "services/updater/zip_extractor.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class GetVersionConfigShaUseCase;
class GetVersionConfigUseCase;
class IProcessHost;

// Which platform's bundle and replacement script an install uses.
enum class UpdateScriptKind { windows, posix };

struct UpdateCubitSettings {
    QString currentVersion = QStringLiteral(HALVORY_VERSION);
    // The stage flavour checks against the dev minimum.
    bool isStage = false;
    // Parent of the run's temporary folder; empty: the system's.
    QString temporaryParent;
#ifdef Q_OS_WIN
    UpdateScriptKind scriptKind = UpdateScriptKind::windows;
#else
    UpdateScriptKind scriptKind = UpdateScriptKind::posix;
#endif
    BundleDownloadLimits download;
    ZipLimits unpack;
};

struct UpdateCubitDependencies {
    std::shared_ptr<GetVersionConfigUseCase> getVersionConfig;
    std::shared_ptr<GetVersionConfigShaUseCase> getVersionConfigSha;
    std::shared_ptr<IProcessHost> processHost;
    UpdateCubitSettings settings;
};

// The self-updater: checks the version index against the running version,
// installs a chosen build (download, checksum, unpack, stage, script) and
// restarts into it. Every emitted state reaches the listeners.
class UpdateCubit : public CubitBase, public UpdateRequirement {
    Q_OBJECT
    // What the version chooser and the profile read of the state.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isNewUpdateAvailable READ isNewUpdateAvailable NOTIFY stateChanged)
    Q_PROPERTY(QString currentVersion READ currentVersion NOTIFY stateChanged)
    Q_PROPERTY(bool hasAnyBuild READ hasAnyBuild NOTIFY stateChanged)
    // "" where the chooser's empty list says "Nothing here yet"; in the
    // interface language, like installError.
    Q_PROPERTY(QString emptyListError READ emptyListError NOTIFY shownTextsChanged)
    // One of "list", "progress", "restart".
    Q_PROPERTY(QString body READ body NOTIFY stateChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY stateChanged)
    // The install error shown above the list; "" when none.
    Q_PROPERTY(QString installError READ installError NOTIFY shownTextsChanged)
    Q_PROPERTY(double downloadedBytes READ downloadedBytes NOTIFY stateChanged)
    Q_PROPERTY(double totalBytes READ totalBytes NOTIFY stateChanged)
    Q_PROPERTY(QString selectedVersion READ selectedVersion NOTIFY stateChanged)
    // The version the restart prompt names; "" when none.
    Q_PROPERTY(QString readyVersion READ readyVersion NOTIFY stateChanged)
    // Whether a tap on a build asks before it installs: an unsecured index
    // refuses at once instead.
    Q_PROPERTY(bool isUpdateSecured READ isUpdateSecured NOTIFY stateChanged)
    Q_PROPERTY(VersionListModel* devBuilds READ devBuilds CONSTANT)
    Q_PROPERTY(VersionListModel* stableBuilds READ stableBuilds CONSTANT)
public:
    explicit UpdateCubit(UpdateCubitDependencies dependencies, QObject* parent = nullptr);
    ~UpdateCubit() override;

    const UpdateState& state() const { return m_state; }

    // Never throws; the outcome is in the state.
    QCoro::Task<void> checkUpdateNeed() override;
    bool isUpdateRequired() const override { return m_state.isUpdateRequired; }
    CubitBase* stateNotifier() override { return this; }

    // Never throws; the outcome is in the state.
    QCoro::Task<void> installVersion(VersionEntryEntity entry);
    // Starts the replacement script (or the program again) and ends the
    // process; does nothing unless an install is ready to restart.
    void restartApplication();

    bool isLoading() const { return m_state.status == UpdateStatus::loading; }
    bool isUpdateSecured() const { return m_state.isUpdateSecured; }
    bool isNewUpdateAvailable() const { return m_state.isNewUpdateAvailable; }
    QString currentVersion() const { return m_state.currentVersion; }
    bool hasAnyBuild() const;
    QString emptyListError() const;
    QString body() const;
    bool isDownloading() const { return m_state.operationStatus == UpdateOperationStatus::downloading; }
    QString installError() const;
    double downloadedBytes() const { return double(m_state.downloadedBytes); }
    double totalBytes() const { return double(m_state.totalBytes); }
    QString selectedVersion() const { return m_state.selectedVersion ? m_state.selectedVersion->version : QString(); }
    QString readyVersion() const;
    VersionListModel* devBuilds() const { return m_devBuilds.get(); }
    VersionListModel* stableBuilds() const { return m_stableBuilds.get(); }

    // Fire-and-forget forms for the views; the outcome is in the state.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void install(bool stable, int row);
    // What the install question names of a build: its version, and the size
    // of its bundle for this platform ("" when the index gives none).
    Q_INVOKABLE QString buildVersion(bool stable, int row) const;
    Q_INVOKABLE QString buildSize(bool stable, int row) const;
    Q_INVOKABLE void restart() { restartApplication(); }
    Q_INVOKABLE QString sizeLine(double downloadedBytes, double totalBytes, const QString& downloadedTemplate) const;
    // The chooser closes: a failed install's error stays with that visit.
    Q_INVOKABLE void dismissInstallError();

    // The script of the last finished install, until a restart uses it.
    const std::optional<QString>& pendingRestartScript() const { return m_pendingScript; }

Q_SIGNALS:
    // The shown error texts changed: a new state or another language.
    void shownTextsChanged();

private:
    void emitState(UpdateState next);
    void change(const UpdateStateChange& change) { emitState(m_state.copyWith(change)); }
    bool isInstallRunning() const;

    QCoro::Task<void> installBundle(VersionEntryEntity entry);
    QCoro::Task<void> runInstall(PlatformEntity platform, QString temporaryFolder);
    QString createTemporaryFolder() const;
    void removeTemporaryFolder(const QString& folder) const;
    QCoro::Task<void> downloadBundle(const QString& url, const QString& archive);
    void verifyBundle(const PlatformEntity& platform, const QString& archive) const;
    QString resolveInstallDirectory() const;
    QString createUpdateScript(const QString& staging, const QString& installFolder) const;
    std::optional<PlatformEntity> bundlePlatform(const VersionEntryEntity& entry) const;
    std::optional<VersionEntryEntity> build(bool stable, int row) const;

    UpdateCubitDependencies m_deps;
    BundleDownloader m_downloader;
    ZipExtractor m_extractor;
    UpdateState m_state;
    std::optional<QString> m_pendingScript;
    std::unique_ptr<VersionListModel> m_devBuilds;
    std::unique_ptr<VersionListModel> m_stableBuilds;
};
