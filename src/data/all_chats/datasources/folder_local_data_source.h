#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

class FolderDao;
struct FolderEntity;

// The local mirror of the folders of each organization.
class FolderLocalDataSource {
public:
    explicit FolderLocalDataSource(std::shared_ptr<FolderDao> dao);

    // Writes (or replaces, by uuid) the folder's row under the organization.
    QCoro::Task<void> add(FolderEntity folder, qint64 organizationId);
    // Deletes the organization's folders, then adds each folder in order, each
    // its own statement (not one transaction).
    QCoro::Task<void> replaceAll(QList<FolderEntity> folders, qint64 organizationId);
    // Deletes the row with that uuid, whatever its organization.
    QCoro::Task<void> remove(QString uuid);

private:
    std::shared_ptr<FolderDao> m_dao;
};
