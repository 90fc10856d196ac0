#pragma once

#include "core/enums/folder_system_type.h"

#include <QColor>
#include <QString>

struct CreateFolderDto;

// A folder to create.
struct CreateFolderEntity {
    QString title;
    QColor backgroundColor;
    FolderSystemType systemType = FolderSystemType::created;

    // The colour as 32-bit ARGB, an empty unread list, the type's wire text.
    CreateFolderDto toDto() const;

    friend bool operator==(const CreateFolderEntity&, const CreateFolderEntity&) = default;
};
