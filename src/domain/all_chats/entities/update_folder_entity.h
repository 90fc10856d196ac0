#pragma once

#include <QColor>
#include <QString>

// A change of a folder's title and colour; the uuid names the folder.
struct UpdateFolderEntity {
    QString uuid;
    QString title;
    QColor backgroundColor;

    friend bool operator==(const UpdateFolderEntity&, const UpdateFolderEntity&) = default;
};
