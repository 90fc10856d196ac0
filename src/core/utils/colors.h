#pragma once

#include <QColor>
#include <QString>

// A hex colour text ("#rrggbb", "rrggbb" or "aarrggbb", with or without "#")
// to an sRGB colour. Six digits get an opaque alpha; any other length keeps the
// bits as given, so "#abc" has alpha 0. A text that is not hex raises FormatError.
QColor parseColor(const QString& text);
