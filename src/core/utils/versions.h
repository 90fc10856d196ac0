#pragma once

#include <QString>

// Dotted decimal versions compared part by part as numbers, a missing part
// counting 0: 1 when `a` is newer, -1 when older, 0 when equal (1.2 == 1.2.0).
// A part that is not a decimal integer raises FormatError.
int compareVersions(const QString& a, const QString& b);
