/*
 * Turns a drop into PickedFile records in two steps: the mime data or URL list first becomes
 * DroppedItem values, then each item becomes one record. The disk is consulted only for local file
 * URIs, and only for name and size; bytes already in an item are passed along.
 */
#include "core/utils/dropped_files.h"

#include <QFileInfo>
#include <QMimeData>

namespace {

const QString fallbackName = QStringLiteral("dropped_file");

PickedFile recordOf(const DroppedItem& item)
{
    PickedFile record;
    const bool isLocal = item.uri && item.uri->isLocalFile();
    if (isLocal) {
        const QString path = item.uri->toLocalFile();
        if (!path.isEmpty())
            record.path = path;
    }
    const QFileInfo info = record.path ? QFileInfo(*record.path) : QFileInfo();
    // False for a directory or a path that does not exist: the record keeps the path, but its name
    // comes from the fallbacks below and its size stays 0 unless the item has data.
    const bool isFile = record.path && info.isFile();

    if (isFile)
        record.name = info.fileName();
    if (record.name.isEmpty())
        record.name = item.suggestedName;
    // The path /a/b.png gives "b.png"; one ending in a slash gives an empty text and falls through
    // to fallbackName.
    if (record.name.isEmpty() && item.uri)
        record.name = item.uri->path(QUrl::FullyDecoded).section(QLatin1Char('/'), -1);
    if (record.name.isEmpty())
        record.name = fallbackName;

    record.contents = item.data;
    if (isFile)
        record.size = info.size();
    else if (item.data)
        record.size = item.data->size();
    return record;
}

} // namespace

QList<DroppedItem> droppedItemsFromUrls(const QList<QUrl>& urls)
{
    QList<DroppedItem> items;
    for (const QUrl& url : urls)
        items.append({url, QString(), std::nullopt});
    return items;
}

QList<DroppedItem> droppedItems(const QMimeData& mime)
{
    if (mime.hasUrls())
        return droppedItemsFromUrls(mime.urls());
    // The first format on offer wins, so a bitmap offered as both PNG and JPEG becomes one item,
    // the PNG.
    for (const QString& format : {QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/gif")}) {
        if (mime.hasFormat(format))
            return {{std::nullopt, QString(), mime.data(format)}};
    }
    return {};
}

QList<PickedFile> toPlatformFiles(const QList<DroppedItem>& items)
{
    QList<PickedFile> records;
    records.reserve(items.size());
    for (const DroppedItem& item : items)
        records.append(recordOf(item));
    return records;
}
