#include "data/messages/dto/wire_number.h"

#include <cmath>

namespace WireNumber {

qint64 require(const JsonReader& reader, const QString& key)
{
    return qint64(std::trunc(reader.requireDouble(key)));
}

std::optional<qint64> optional(const JsonReader& reader, const QString& key)
{
    const std::optional<double> value = reader.optionalDouble(key);
    if (!value)
        return std::nullopt;
    return qint64(std::trunc(*value));
}

QList<qint64> requireList(const JsonReader& reader, const QString& key)
{
    const QJsonArray array = reader.requireArray(key);
    QList<qint64> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isDouble())
            reader.fail(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), "a number", element);
        result.append(qint64(std::trunc(element.toDouble())));
    }
    return result;
}

} // namespace WireNumber
