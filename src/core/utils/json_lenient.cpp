/*
 * Reads JSON values with a type check before each conversion, so a wrong type gives a default or
 * is left out. The list readers build on array() and so give an empty list for a value that is no
 * array; integer() and integerList() both go through optionalInteger(), which keeps one range rule
 * for them.
 */
#include "core/utils/json_lenient.h"

#include "core/utils/json_integer.h"

#include <optional>

namespace JsonLenient {

QString string(const QJsonValue& value, const QString& fallback)
{
    // Nothing is converted between types: the number 5 gives the fallback, not "5".
    return value.isString() ? value.toString() : fallback;
}

std::optional<qint64> optionalInteger(const QJsonValue& value)
{
    return JsonInteger::truncated(value);
}

qint64 integer(const QJsonValue& value, qint64 fallback)
{
    return optionalInteger(value).value_or(fallback);
}

double number(const QJsonValue& value, double fallback)
{
    return value.isDouble() ? value.toDouble() : fallback;
}

bool boolean(const QJsonValue& value, bool fallback)
{
    return value.isBool() ? value.toBool() : fallback;
}

QJsonObject object(const QJsonValue& value)
{
    return value.isObject() ? value.toObject() : QJsonObject{};
}

QJsonArray array(const QJsonValue& value)
{
    return value.isArray() ? value.toArray() : QJsonArray{};
}

QList<QString> stringList(const QJsonValue& value)
{
    QList<QString> result;
    // Skipping moves later elements up, so positions in the result need not match those in the
    // array.
    for (const QJsonValue& element : array(value)) {
        if (element.isString())
            result.append(element.toString());
    }
    return result;
}

QList<qint64> integerList(const QJsonValue& value)
{
    QList<qint64> result;
    for (const QJsonValue& element : array(value)) {
        // The array [1, "x", 2.9] gives 1 and 2.
        if (auto number = optionalInteger(element))
            result.append(*number);
    }
    return result;
}

} // namespace JsonLenient
