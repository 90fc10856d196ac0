/*
 * Declares a one-call coroutine wrapper around folder deletion.
 */
#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class FolderRepository;
struct DeleteFolderEntity;

// Deletes a folder.
class DeleteFolderUseCase {
public:
    explicit DeleteFolderUseCase(std::shared_ptr<FolderRepository> repository);

    // Callers must include the DeleteFolderEntity header to build the argument.
    QCoro::Task<void> call(DeleteFolderEntity folder);

private:
    std::shared_ptr<FolderRepository> m_repository;
};
