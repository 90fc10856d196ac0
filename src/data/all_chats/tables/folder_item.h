#pragma once

#include <QJsonObject>
#include <QString>

// One row of the folder_items table: a cached membership of a chat in a folder.
struct FolderItem {
    // The folder uuid, "_" and the chat id in decimal.
    QString uuid;
    QString folderUuid;
    qint64 organizationId = -1;
    qint64 chatId = 0;

    static QString makeUuid(const QString& folderUuid, qint64 chatId)
    {
        return folderUuid + QLatin1Char('_') + QString::number(chatId);
    }

    QJsonObject toJson() const;
    QString toString() const;
    friend bool operator==(const FolderItem&, const FolderItem&) = default;
};
