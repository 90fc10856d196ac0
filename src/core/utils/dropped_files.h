#pragma once

#include "core/utils/file_picking.h"

#include <QUrl>

class QMimeData;

// One item of a drop onto the window, as the source offers it.
struct DroppedItem {
    std::optional<QUrl> uri;         // a file URI (or another URI) for the item
    QString suggestedName;           // a name the source suggests; may be empty
    std::optional<QByteArray> data;  // bytes of an item that is no file (a dragged bitmap)
};

// The items of a Qt drop: one per URL, or one bitmap when no URL is offered.
QList<DroppedItem> droppedItems(const QMimeData& mime);
// The items of a QML DropArea's drop.urls.
QList<DroppedItem> droppedItemsFromUrls(const QList<QUrl>& urls);

// One record per item, in the order of the drop. Local files keep their path
// and their size on disk and are not read here (they are streamed when sent).
// Name: the file's own, else the suggested one, else the URI's last path
// segment, else "dropped_file".
QList<PickedFile> toPlatformFiles(const QList<DroppedItem>& items);
