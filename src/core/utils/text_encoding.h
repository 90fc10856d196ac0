#pragma once

#include <QString>

// Standard Base64 (with "=" padding) of the text's UTF-8 bytes, as resumable
// upload metadata carries file names and types.
QString b64(const QString& text);
