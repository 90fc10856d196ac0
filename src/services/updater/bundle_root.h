#pragma once

#include <QString>

// The program folder inside an unpacked bundle, breadth-first: the first
// folder holding both a file named `executableName` and a folder "data"
// (names compared exactly). Without one, the unpack folder itself. Links
// are listed, never followed.
QString detectBundleRoot(const QString& unpackFolder, const QString& executableName);
