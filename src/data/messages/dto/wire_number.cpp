/*
 * Reads JSON numbers as 64-bit integers, with one shared helper doing the type check, the cut and
 * the range check.
 */
#include "data/messages/dto/wire_number.h"

#include "core/utils/json_integer.h"

namespace WireNumber {

namespace {

qint64 truncated(const JsonReader& reader, const QString& key, const QJsonValue& value)
{
    if (!value.isDouble())
        reader.fail(key, "a number", value);
    const std::optional<qint64> number = JsonInteger::truncated(value);
    // The dereference below relies on fail() not returning.
    if (!number)
        reader.fail(key, "a number in range", value);
    return *number;
}

} // namespace

qint64 require(const JsonReader& reader, const QString& key)
{
    // A missing key yields an undefined value, which is not a number and so fails in truncated().
    return truncated(reader, key, reader.object().value(key));
}

std::optional<qint64> optional(const JsonReader& reader, const QString& key)
{
    const QJsonValue value = reader.object().value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return truncated(reader, key, value);
}

QList<qint64> requireList(const JsonReader& reader, const QString& key)
{
    const QJsonArray array = reader.requireArray(key);
    QList<qint64> result;
    result.reserve(array.size());
    // Each element is checked under its own name, so a bad third entry of "ids" is reported as
    // "ids[2]".
    for (qsizetype i = 0; i < array.size(); ++i)
        result.append(truncated(reader, key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), array.at(i)));
    return result;
}

} // namespace WireNumber
