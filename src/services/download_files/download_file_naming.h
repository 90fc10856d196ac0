#pragma once

#include <QString>

// How a downloaded file is named in the downloads folder. Names come from
// links that anyone may write, so every piece is cleaned: nothing can name a
// folder, climb out of the downloads folder, or replace a file there.
namespace DownloadFileNaming {

inline constexpr auto fallbackBaseName = "downloaded_file";

// The decoded last path segment of a link ("my%20notes.txt" -> "my notes.txt");
// a decoded "/" stays inside the name.
QString fileNameOfLink(const QString& href);
// After the last ".", lower-cased; "" without a "." or when it ends the name.
QString extractExtension(const QString& fileName);
// Before the last "." unless that "." starts the name; the whole name
// otherwise; the fallback when empty.
QString fileNameWithoutExtension(const QString& fileName);
// Without \ / : * ? " < > | and control characters, trimmed; the fallback
// when nothing (or only dots) remains.
QString sanitizeFileName(const QString& name);
// The extension cleaned the same way; "" when nothing remains.
QString sanitizeExtension(const QString& extension);
// The media type of an extension; the generic binary type otherwise.
QString resolveMimeType(const QString& extension);
// "<base>.<ext>" (or "<base>" without an extension), with " (n)" before the
// extension for the n-th alternative.
QString candidateName(const QString& baseName, const QString& extension, int attempt);

} // namespace DownloadFileNaming
