/*
 * Shows a file in the desktop's file manager, first by a D-Bus call and otherwise by opening its
 * folder through m_open. An exception leaves shareFile() only when the file does not exist or the
 * folder could not be opened either.
 */
#include "services/share/file_manager_share_service.h"

#include "core/errors/app_error.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

FileManagerShareService::FileManagerShareService(QDBusConnection bus, FolderOpener open)
    : m_bus(std::move(bus)), m_open(std::move(open))
{
    if (!m_open)
        m_open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QCoro::Task<void> FileManagerShareService::shareFile(QString path, QString text)
{
    Q_UNUSED(text)
    const QFileInfo file(path);
    if (!file.exists())
        throw AppError(QStringLiteral("No file to share: ") + path);
    // ShowItems takes URIs, not paths, so a space in the name is sent as %20.
    const QString uri = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{uri} << QString();
    if (m_bus.isConnected()) {
        // The wait ends after 5000 ms. A time-out or an error reply is not thrown but falls
        // through to the folder.
        QDBusPendingCall pending = m_bus.asyncCall(call, 5000);
        const QDBusMessage reply = co_await pending;
        if (reply.type() == QDBusMessage::ReplyMessage)
            co_return;
    }
    if (!m_open(QUrl::fromLocalFile(file.absolutePath())))
        throw AppError(QStringLiteral("No file manager could show ") + path);
}
