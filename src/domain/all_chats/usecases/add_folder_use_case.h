/*
 * Declares a one-call coroutine wrapper around folder creation.
 */
#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class FolderRepository;
struct FolderEntity;
struct CreateFolderEntity;

// Creates a folder; gives the server's folder.
class AddFolderUseCase {
public:
    explicit AddFolderUseCase(std::shared_ptr<FolderRepository> repository);

    // Callers that await the result need the full FolderEntity header, as it is just declared
    // here.
    QCoro::Task<FolderEntity> call(CreateFolderEntity folder);

private:
    std::shared_ptr<FolderRepository> m_repository;
};
