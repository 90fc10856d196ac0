#pragma once

#include <QtGlobal>

class OrderedJson;

// The body of a folder item change: its new place among the folder's pins.
struct UpdateFolderItemRequest {
    qint64 orderIndex = 0;

    OrderedJson toJson() const;

    friend bool operator==(const UpdateFolderItemRequest&, const UpdateFolderItemRequest&) = default;
};
