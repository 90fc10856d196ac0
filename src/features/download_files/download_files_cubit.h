#pragma once

#include "core/state/cubit.h"
#include "features/download_files/download_files_state.h"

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

    Q_INVOKABLE void download(const QString& href);
    // Opens a saved file with its default application; "" does nothing.
    Q_INVOKABLE void openFile(const QString& path);

    // The download itself, for callers that wait for it.
    QCoro::Task<void> downloadFile(QString href);

private:
    void replaceAt(qsizetype index, const DownloadFileEntity& entry, std::optional<bool> finished = std::nullopt);

    std::shared_ptr<DownloadFilesService> m_service;
    std::function<Organization()> m_currentOrganization;
    std::function<bool(const QString&)> m_openWithSystem;
};
