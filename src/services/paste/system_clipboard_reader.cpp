/*
 * Takes a new snapshot of the Qt clipboard on each read, and throws an AppError when Qt gives no
 * clipboard or no data for it.
 */
#include "services/paste/system_clipboard_reader.h"

#include "core/errors/app_error.h"
#include "services/paste/mime_data_snapshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

std::unique_ptr<ClipboardSnapshot> SystemClipboardReader::read()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        throw AppError(QStringLiteral("The clipboard cannot be read"));
    return std::make_unique<MimeDataSnapshot>(*data);
}
