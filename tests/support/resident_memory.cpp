/*
 * Scans /proc/self/status for the VmRSS line, whose figure is in kB, and scales it: "VmRSS: 2048
 * kB" gives 2097152 bytes.
 */
#include "support/resident_memory.h"

#include <QFile>

namespace ResidentMemory {

qint64 bytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace ResidentMemory
