#pragma once

#include "services/paste/paste_capture.h"

#include <QCoro/QCoroTask>
#include <memory>

class ClipboardFile;
class ClipboardReader;
class ClipboardSnapshot;
struct PasteFormat;

// Turns what the clipboard holds into something the composer takes: the
// first image type offered (kept in memory), else the first document type
// (copied chunk by chunk into a new "pasted_" folder in the temporary
// directory, which stays), else the plain text ("" when it reads as none),
// else nothing. Failures reach the caller.
class PasteCaptureService {
public:
    struct SpoolResult {
        QString path;
        QString name;
        qint64 size = 0;
    };

    explicit PasteCaptureService(std::shared_ptr<ClipboardReader> clipboard);
    ~PasteCaptureService();

    QCoro::Task<PasteCapture> captureNow();

    // The name with the format's extension appended unless it already ends
    // with it in any letter case (".jpg" or ".jpeg" for JPEG).
    static QString ensureImageExtension(const QString& name, const PasteFormat& format);
    // Writes the file's stream to a new "pasted_XXXXXX" folder under the
    // name's last path segment ("pasted_file" when that is empty). A stream
    // failure stops the copy and is passed on.
    static SpoolResult spoolStreamToTempFile(ClipboardFile& file, const QString& name);

private:
    PasteCapture tryReadImage(ClipboardSnapshot& snapshot, const PasteFormat& format) const;
    PasteCapture tryReadSingleFile(ClipboardSnapshot& snapshot, const PasteFormat& format) const;

    std::shared_ptr<ClipboardReader> m_clipboard;
};
