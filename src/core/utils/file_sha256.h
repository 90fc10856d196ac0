#pragma once

#include <QString>

// The SHA-256 of a file's bytes as 64 lower-case hex digits; raises AppError
// when the file cannot be read.
QString fileSha256(const QString& path);
