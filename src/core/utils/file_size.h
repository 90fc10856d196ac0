#pragma once

#include <QString>

// A byte count as shown on attachments and downloads: below 1000 "N B";
// otherwise 1000-based units up to PB with one decimal (a ".0" dropped) and a
// narrow no-break space before the unit. A negative count raises ArgumentError.
QString formatFileSize(qint64 bytes);
