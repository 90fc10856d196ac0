#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// An image handed over by its local path, with its bytes when they are
// already in memory (otherwise the file is streamed when sent).
struct ImageFileReference {
    QString path;
    std::optional<QByteArray> bytes;
};
