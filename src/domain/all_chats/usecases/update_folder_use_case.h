#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class FolderRepository;
struct FolderEntity;
struct UpdateFolderEntity;

// Changes a folder's title and colour; gives the changed folder.
class UpdateFolderUseCase {
public:
    explicit UpdateFolderUseCase(std::shared_ptr<FolderRepository> repository);

    QCoro::Task<FolderEntity> call(UpdateFolderEntity folder);

private:
    std::shared_ptr<FolderRepository> m_repository;
};
