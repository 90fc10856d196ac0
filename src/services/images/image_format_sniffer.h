#pragma once

#include <QByteArray>

// The image format that `bytes` begin with ("png", "jpeg", "gif", "webp",
// "bmp"), or empty when it is none of them. Handing it to the image reader
// spares it from asking every format plugin (and loading each one) whether
// it can read bytes that came without a file name.
QByteArray sniffImageFormat(const QByteArray& bytes);
