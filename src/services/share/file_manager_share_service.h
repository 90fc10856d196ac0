#pragma once

#include "services/share/share_service.h"

#include <QDBusConnection>
#include <functional>

// Linux has no share sheet: the file is shown selected in the file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus); without one,
// its folder is opened instead.
class FileManagerShareService : public IShareService {
public:
    // Opens a folder URL; false when nothing could.
    using FolderOpener = std::function<bool(const QUrl&)>;

    explicit FileManagerShareService(QDBusConnection bus = QDBusConnection::sessionBus(), FolderOpener open = {});

    QCoro::Task<void> shareFile(QString path, QString text) override;

private:
    QDBusConnection m_bus;
    FolderOpener m_open;
};
