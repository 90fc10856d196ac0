#pragma once

#include <QString>

class OrderedJson;

struct UpdateFolderEntity;


// The body of a folder change; the uuid travels in the path.
struct UpdateFolderDto {
    QString title;
    quint32 backgroundColorValue = 0;

    // {"title", "background_color_value"} in that order.
    OrderedJson toJson() const;

    friend bool operator==(const UpdateFolderDto&, const UpdateFolderDto&) = default;
};

// The colour as 32-bit ARGB; the uuid names the folder in the path.
UpdateFolderDto toDto(const UpdateFolderEntity& folder);
