#pragma once

#include "features/logs/connection_list_model.h"
#include "features/logs/downloads_folder_resolver.h"
#include "features/logs/log_history_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class AppLogger;
class IShareService;
class MultiPollingService;

// The diagnostic log page's work: the real-time connection cards (read
// only when asked), saving a copy of the log file into the downloads folder
// and handing it to the desktop. Its messages are in one language whatever
// the interface language. A page that closes while an action waits for the
// log file's path hears nothing of it.
class LogsPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(ConnectionListModel* connections READ connections CONSTANT)
    // The log screen's records, oldest first: loadHistory() reads the kept
    // ones and follows new ones until stopHistory().
    Q_PROPERTY(LogHistoryModel* history READ history CONSTANT)
public:
    using LogFilePath = std::function<QCoro::Task<std::optional<QString>>()>;
    struct Dependencies {
        LogFilePath logFilePath;
        // May be absent: no signed-in organization to list.
        std::shared_ptr<MultiPollingService> polling;
        std::shared_ptr<IShareService> share;
        DownloadsFolderResolver downloads;
        std::shared_ptr<AppLogger> logger;
        // What the log screen's rows may hold; the logger's own by default.
        LogHistoryModel::Bounds historyBounds;
    };

    static constexpr auto copyName = "halvory_logs";

    explicit LogsPage(Dependencies dependencies, QObject* parent = nullptr);
    ~LogsPage() override;

    ConnectionListModel* connections() { return &m_connections; }
    LogHistoryModel* history() { return &m_history; }

    Q_INVOKABLE void loadHistory();
    Q_INVOKABLE void stopHistory();
    // A new page: no cards; an earlier page's pending actions end silently.
    Q_INVOKABLE void open();
    Q_INVOKABLE void leave();
    Q_INVOKABLE void getConnections();
    Q_INVOKABLE void disconnect(double organizationId);
    Q_INVOKABLE void deleteConnection(double organizationId);
    Q_INVOKABLE void save();
    // Finds the file, then asks for the share sheet with its path.
    Q_INVOKABLE void requestShare();
    // The sheet's share button; shareFinished follows whatever the outcome.
    Q_INVOKABLE void share(const QString& path);

    QCoro::Task<void> saveCopy();
    QCoro::Task<void> prepareShare();
    QCoro::Task<void> shareFile(QString path);

Q_SIGNALS:
    void message(const QString& text);
    void shareSheetRequested(const QString& path);
    void shareFinished();

private:
    // The log file's path, or none after a message (or when the page went).
    QCoro::Task<std::optional<QString>> findLogFile();
    void copyToDownloads(const QString& logFile);

    Dependencies m_deps;
    ConnectionListModel m_connections;
    LogHistoryModel m_history;
    QMetaObject::Connection m_historyLink;
    quint64 m_page = 0;
};
