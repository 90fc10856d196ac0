#pragma once

#include <QStringList>

// The files this process has mapped (from /proc/self/maps), one path each.
namespace ProcessMaps {

QStringList mappedFiles();
// The mapped files whose name contains `fragment` ("libavcodec", "libmpv").
QStringList mappedMatching(const QString& fragment);

} // namespace ProcessMaps
