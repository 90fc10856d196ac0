#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// One file the clipboard offers in some format.
class ClipboardFile {
public:
    virtual ~ClipboardFile() = default;

    // Its own name: a virtual file's name, or the last path segment of the
    // file behind it; none when it has no name.
    virtual std::optional<QString> fileName() const = 0;
    // All of its bytes. Raises AppError when it cannot be read.
    virtual QByteArray readAll() = 0;
    // The next chunk of its content, empty at the end. A stream can be read
    // once; a failure raises AppError.
    virtual QByteArray readChunk() = 0;
};

// The clipboard as it was when read: every later question goes to this copy.
class ClipboardSnapshot {
public:
    virtual ~ClipboardSnapshot() = default;

    // Whether some item can provide content of this MIME type.
    virtual bool canProvide(const QString& mimeType) const = 0;
    // The file of a type canProvide accepted.
    virtual std::unique_ptr<ClipboardFile> file(const QString& mimeType) = 0;
    // The name the clipboard suggests for its content; none when it suggests none.
    virtual std::optional<QString> suggestedName() const = 0;
    virtual bool canProvidePlainText() const = 0;
    // None when the text cannot be read.
    virtual std::optional<QString> plainText() const = 0;
};

// Reads the system clipboard; tests give their own.
class ClipboardReader {
public:
    virtual ~ClipboardReader() = default;

    virtual std::unique_ptr<ClipboardSnapshot> read() = 0;
};
