#pragma once

#include "core/utils/file_picking.h"

#include <QString>

// What a paste gave the composer: an image in memory (name, bytes, size),
// one document copied to a temporary file (path, name, size), a text, or
// nothing usable.
struct PasteCapture {
    enum class Kind { none, image, document, text };

    Kind kind = Kind::none;
    PickedFile file;  // image and document
    QString text;     // text

    bool operator==(const PasteCapture&) const = default;
};
