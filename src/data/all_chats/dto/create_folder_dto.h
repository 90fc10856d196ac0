#pragma once

#include "core/enums/folder_system_type.h"

#include <QString>

class OrderedJson;

struct CreateFolderEntity;


// The body of a new folder. The unread list is always sent empty.
struct CreateFolderDto {
    QString title;
    quint32 backgroundColorValue = 0;
    FolderSystemType systemType = FolderSystemType::created;

    // {"title", "background_color_value", "unread_messages": [], "system_type"} in that order.
    OrderedJson toJson() const;

    friend bool operator==(const CreateFolderDto&, const CreateFolderDto&) = default;
};

// The colour as 32-bit ARGB, the type's wire text.
CreateFolderDto toDto(const CreateFolderEntity& folder);
