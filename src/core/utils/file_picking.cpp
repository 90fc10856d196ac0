/*
 * Opens chosen files for reading and splits picking into images and everything else. Both pick
 * functions await the given picker with multiple selection on, then filter the result: images are
 * reduced to their paths, other files stay whole records.
 */
#include "core/utils/file_picking.h"

#include "core/errors/app_error.h"
#include "core/utils/file_names.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

PickedFile PickedFile::fromPath(const QString& path)
{
    const QFileInfo info(path);
    // A missing file still gives a record, with its name and size 0; the failure surfaces when
    // openPickedFile tries to open it.
    return {path, info.fileName(), info.exists() ? info.size() : 0, std::nullopt};
}

std::unique_ptr<QIODevice> openPickedFile(const PickedFile& file)
{
    // The path takes precedence, so contents are ignored when both are set. With neither, the
    // reader is empty and no error is raised.
    if (file.path) {
        auto device = std::make_unique<QFile>(*file.path);
        if (!device->open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Cannot read ") + file.name + QStringLiteral(": ") + device->errorString());
        return device;
    }
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(file.contents.value_or(QByteArray()));
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

QCoro::Task<QStringList> pickImages(FilePicker& picker)
{
    FilePickRequest request{true, imageExtensions()};
    const std::optional<QList<PickedFile>> picked = co_await picker.pickFiles(std::move(request));
    QStringList paths;
    if (!picked)
        co_return paths;
    // A file without a path is left out, since the result can carry only paths.
    for (const PickedFile& file : *picked) {
        if (file.path)
            paths.append(*file.path);
    }
    co_return paths;
}

QCoro::Task<std::optional<QList<PickedFile>>> pickNonImageFiles(FilePicker& picker)
{
    FilePickRequest request{true, {}};
    std::optional<QList<PickedFile>> picked = co_await picker.pickFiles(std::move(request));
    if (!picked)
        co_return std::nullopt;
    QList<PickedFile> others;
    // The request sets no extension filter, so images can come back here; they are recognised by
    // the extension in the name alone.
    for (const PickedFile& file : *picked) {
        if (!isImageExtension(extensionOf(file.name)))
            others.append(file);
    }
    co_return std::optional<QList<PickedFile>>(std::move(others));
}
