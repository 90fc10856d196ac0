/*
 * Splits both versions at the dots, parses every part to a number and returns at the first pair
 * that differs. Both strings are parsed whole beforehand, so a malformed late part throws even
 * when an earlier part would decide.
 */
#include "core/utils/versions.h"

#include "core/utils/format_error.h"

#include <QList>
#include <QStringList>

namespace {

// A decimal integer with an optional sign, surrounding blanks allowed.
qint64 parseDecimal(const QString& part)
{
    bool ok = false;
    const QString trimmed = part.trimmed();
    // The filter only limits the characters; a misplaced sign as in "1+2" passes it and is refused
    // by toLongLong, as is an overflowing number.
    const bool digitsOnly = !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-');
    });
    const qint64 value = digitsOnly ? trimmed.toLongLong(&ok, 10) : 0;
    if (!ok)
        throw FormatError(QStringLiteral("Invalid radix-10 number: ") + part);
    return value;
}

QList<qint64> parseParts(const QString& version)
{
    QList<qint64> parts;
    // Empty parts are kept by split, so "", "1." and "1..2" throw.
    for (const QString& part : version.split(QLatin1Char('.')))
        parts.append(parseDecimal(part));
    return parts;
}

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const QList<qint64> left = parseParts(a);
    const QList<qint64> right = parseParts(b);
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // "1.10" against "1.9" compares 10 with 9 and gives 1.
        const qint64 l = i < left.size() ? left[i] : 0;
        const qint64 r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l > r ? 1 : -1;
    }
    return 0;
}
