#pragma once

#include <QtGlobal>

// This process's resident set, read from /proc; -1 where it is not there.
namespace ResidentMemory {

qint64 bytes();

} // namespace ResidentMemory
