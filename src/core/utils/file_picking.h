#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QIODevice;

// One file chosen by the user (picked or dropped). Files on disk carry their
// path and are streamed from it when sent; only data that never was a file
// (a dropped bitmap) carries its bytes.
struct PickedFile {
    std::optional<QString> path;
    QString name;
    qint64 size = 0;
    std::optional<QByteArray> contents;

    bool operator==(const PickedFile&) const = default;

    // The record of a file on disk: its name and size, no bytes.
    static PickedFile fromPath(const QString& path);
};

// A reader over the file's bytes: the file itself when it has a path (read
// in chunks by the caller, never loaded whole), else its in-memory contents.
// Raises AppError when the file cannot be opened.
std::unique_ptr<QIODevice> openPickedFile(const PickedFile& file);

struct FilePickRequest {
    bool allowMultiple = true;
    // Lower-case extensions the dialog offers; empty: any file.
    QStringList extensions;
};

// The system's open-file dialog. Absent when the user cancels.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(FilePickRequest request) = 0;
};

// Images to attach: the paths of the picked files, in the picker's order;
// empty when cancelled. The picker must outlive the task.
QCoro::Task<QStringList> pickImages(FilePicker& picker);

// Other files to attach: the picked records with every image left out
// (images go through pickImages); absent when cancelled.
QCoro::Task<std::optional<QList<PickedFile>>> pickNonImageFiles(FilePicker& picker);
