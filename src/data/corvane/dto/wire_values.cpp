#include "data/corvane/dto/wire_values.h"

#include "core/utils/json_reader.h"

#include <cmath>

namespace WireValues {

namespace {

qint64 truncated(const JsonReader& reader, const QString& key, const QJsonValue& value)
{
    if (!value.isDouble())
        reader.fail(key, "a number", value);
    const double cut = std::trunc(value.toDouble());
    // 2^63 itself does not fit; anything at or beyond it is refused.
    if (!(cut >= -9223372036854775808.0 && cut < 9223372036854775808.0))
        reader.fail(key, "a number within the 64-bit range", value);
    return qint64(cut);
}

} // namespace

qint64 requireTruncatedInt(const JsonReader& reader, const QString& key)
{
    return truncated(reader, key, reader.object().value(key));
}

std::optional<qint64> optionalTruncatedInt(const JsonReader& reader, const QString& key)
{
    const QJsonValue value = reader.object().value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return truncated(reader, key, value);
}

std::optional<QDateTime> parseDateTime(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace WireValues
