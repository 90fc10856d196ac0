/*
 * Reads numbers for the extension API's records through WireNumber, and date-times through Qt's
 * ISO parser.
 */
#include "data/corvane/dto/wire_values.h"

#include "core/utils/json_reader.h"
#include "data/messages/dto/wire_number.h"

namespace WireValues {

qint64 requireTruncatedInt(const JsonReader& reader, const QString& key)
{
    return WireNumber::require(reader, key);
}

std::optional<qint64> optionalTruncatedInt(const JsonReader& reader, const QString& key)
{
    return WireNumber::optional(reader, key);
}

std::optional<QDateTime> parseDateTime(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    // Precision ends at milliseconds, so ".123456" is kept as 123 ms. A text without "Z" or an
    // offset is taken as local time.
    const QDateTime parsed = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace WireValues
