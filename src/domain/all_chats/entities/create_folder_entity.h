/*
 * Carries the values for a new folder from the caller to the transfer record.
 */
#pragma once

#include "core/enums/folder_system_type.h"

#include <QColor>
#include <QString>

// A folder to create.
struct CreateFolderEntity {
    QString title;
    QColor backgroundColor;
    // Stays at created unless the caller picks another type.
    FolderSystemType systemType = FolderSystemType::created;

    friend bool operator==(const CreateFolderEntity&, const CreateFolderEntity&) = default;
};
