#pragma once

#include <QString>

// The folder to delete.
struct DeleteFolderEntity {
    QString uuid;

    friend bool operator==(const DeleteFolderEntity&, const DeleteFolderEntity&) = default;
};
