#pragma once

#include "core/state/cubit_base.h"
#include "features/update/update_state.h"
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

    // The script of the last finished install, until a restart uses it.
    const std::optional<QString>& pendingRestartScript() const { return m_pendingScript; }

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

    UpdateCubitDependencies m_deps;
    BundleDownloader m_downloader;
    ZipExtractor m_extractor;
    UpdateState m_state;
    std::optional<QString> m_pendingScript;
};
