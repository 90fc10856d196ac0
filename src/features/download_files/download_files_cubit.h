#pragma once

#include "core/state/cubit.h"
#include "features/download_files/download_files_state.h"
#include "features/download_files/download_list_model.h"

#include <functional>
#include <memory>

class DownloadFilesService;

// The downloads of this run, for the whole program: starts a download for a
// link of the current organization (a listed one only pulses the button; a
// failed one is tried again), reports its progress, and opens saved files.
class DownloadFilesCubit : public Cubit<DownloadFilesState> {
    Q_OBJECT
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY stateChanged)
    Q_PROPERTY(int duplicateRequestTick READ duplicateRequestTick NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    // The popup's rows.
    Q_PROPERTY(DownloadListModel* files READ files CONSTANT)
    // Whether some entry is still downloading, and the last such entry's
    // received ÷ total within 0 to 1 (0 while its total is unknown).
    Q_PROPERTY(bool hasRunning READ hasRunning NOTIFY stateChanged)
    Q_PROPERTY(double runningProgress READ runningProgress NOTIFY stateChanged)
    // Raised by every state change: views that read the state through the
    // invokables below bind to it.
    Q_PROPERTY(int revision READ revision NOTIFY stateChanged)

public:
    struct Organization {
        qint64 id = -1;
        QString baseUrl;
    };

    DownloadFilesCubit(std::shared_ptr<DownloadFilesService> service, std::function<Organization()> currentOrganization,
                       std::function<bool(const QString& path)> openWithSystem, QObject* parent = nullptr);

    bool isFinished() const { return state().isFinished; }
    int duplicateRequestTick() const { return state().duplicateRequestTick; }
    int count() const { return int(state().files.size()); }
    DownloadListModel* files() { return &m_model; }
    bool hasRunning() const;
    int revision() const { return m_revision; }
    double runningProgress() const;

    // A tile's view of its link in the current organization: "" (never
    // requested), "downloading", "downloaded" or "failed"; the progress
    // (-1 while unknown) and the saved path.
    Q_INVOKABLE QString statusOf(const QString& href) const;
    Q_INVOKABLE double progressOf(const QString& href) const;
    Q_INVOKABLE QString filePathOf(const QString& href) const;

    Q_INVOKABLE void download(const QString& href);
    // Opens a saved file with its default application; "" does nothing.
    Q_INVOKABLE void openFile(const QString& path);

    // The download itself, for callers that wait for it.
    QCoro::Task<void> downloadFile(QString href);

protected:
    const DownloadFileEntity* entryOf(const QString& href) const;

private:
    void replaceAt(qsizetype index, const DownloadFileEntity& entry, std::optional<bool> finished = std::nullopt);

    std::shared_ptr<DownloadFilesService> m_service;
    std::function<Organization()> m_currentOrganization;
    std::function<bool(const QString&)> m_openWithSystem;
    DownloadListModel m_model{this};
    int m_revision = 0;
};
