/*
 * Scales a byte count by thousands and formats the result, while counts below 1000 are printed
 * exactly, without decimals.
 */
#include "core/utils/file_size.h"

#include "core/errors/argument_error.h"

#include <array>

QString formatFileSize(qint64 bytes)
{
    if (bytes < 0)
        throw ArgumentError(QStringLiteral("Invalid argument (byteCount): must be >= 0"));
    if (bytes < 1000)
        return QString::number(bytes) + QStringLiteral(" B");

    static constexpr std::array<const char*, 6> units{"B", "KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes);
    std::size_t unit = 0;
    // Stops at PB even if the value is still 1000 or more. 1500000 is divided twice to 1.5, giving
    // "1.5 MB".
    while (value >= 1000 && unit + 1 < units.size()) {
        value /= 1000;
        ++unit;
    }
    // The unit is chosen before rounding, so 999999 reads "1000 KB".
    QString number = QString::number(value, 'f', 1);
    if (number.endsWith(QLatin1String(".0")))
        number.chop(2);
    return number + QChar(0x202F) + QLatin1String(units[unit]);
}
