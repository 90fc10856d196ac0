#pragma once

#include <QtGlobal>

// The most an image from outside the organization (a picture a message
// links, an avatar or icon on another host) may weigh before its fetch fails:
// such a body is read into memory, and another host's size is nobody's
// promise.
inline constexpr qint64 foreignImageMaxBytes = 16 * 1024 * 1024;
