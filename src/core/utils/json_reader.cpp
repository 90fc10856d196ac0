/*
 * Reads wire JSON strictly: a getter looks up its key, checks the type and throws a
 * WireFormatError naming the key's path when the value does not fit. The static parse functions
 * turn bytes into a value, a reader holds one object together with its path, and child() descends
 * while extending that path. The require getters refuse a missing or null key; the optional ones
 * give nothing for it but still throw on a wrong type. The list getters check elements in order
 * and fail on the first bad one.
 */
#include "core/utils/json_reader.h"

#include "core/utils/json_integer.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// The texts carry their own article, so they fit after "found" and "holds" in the error messages.
const char* describeType(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a boolean";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: return "nothing";
    }
    return "nothing";
}

// An explicit null and a missing key count alike here, which is why the optional getters give
// nothing for both.
bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

// The path is only a prefix for error messages; an empty one stands for the top level.
JsonReader::JsonReader(QJsonObject object, QString path)
    : m_object(std::move(object)), m_path(std::move(path))
{
}

// Text that does not parse and a valid value of another type both raise WireFormatError, but with
// different messages, the first from parseValue.
QJsonObject JsonReader::parseObject(const QByteArray& body)
{
    const QJsonValue value = parseValue(body);
    if (!value.isObject())
        throw WireFormatError(QStringLiteral("Expected a JSON object, found %1").arg(QLatin1String(describeType(value))));
    return value.toObject();
}

QJsonValue JsonReader::parseValue(const QByteArray& body)
{
    // Wrapping lets a bare scalar through, which QJsonDocument rejects on its own.
    QByteArray wrapped;
    // The two extra bytes are the brackets.
    wrapped.reserve(body.size() + 2);
    wrapped.append('[').append(body).append(']');
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    // The size check catches what the wrapping would let in: an empty body becomes "[]" with 0
    // elements, and "1,2" becomes "[1,2]" with 2.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1) {
        const QString reason = error.error != QJsonParseError::NoError ? error.errorString()
                                                                       : QStringLiteral("not one JSON value");
        throw WireFormatError(QStringLiteral("Malformed JSON: %1").arg(reason));
    }
    return document.array().first();
}

bool JsonReader::has(const QString& key) const
{
    // Also true for a key that holds null, unlike the absence test of the optional getters.
    return m_object.contains(key);
}

QString JsonReader::pathOf(const QString& key) const
{
    // Path "user" and key "name" give "user.name"; with an empty path the key stands alone.
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

// Does not return: failElement throws on both of its branches, and the getters rely on that when
// they use the value after their check.
void JsonReader::fail(const QString& key, const char* expected, const QJsonValue& found) const
{
    failElement(pathOf(key), expected, found);
}

void JsonReader::failElement(const QString& path, const char* expected, const QJsonValue& found)
{
    // Looking up a missing key gives an undefined value, so this branch separates "not there" from
    // "wrong type"; a null falls to the message below.
    if (found.isUndefined()) {
        throw WireFormatError(QStringLiteral("Missing required key \"%1\" (expected %2)")
                                  .arg(path, QLatin1String(expected)));
    }
    // The multi-argument arg() fills all places in one pass, so a key that itself contains "%2" is
    // not expanded.
    throw WireFormatError(QStringLiteral("Key \"%1\" holds %2, expected %3")
                              .arg(path, QLatin1String(describeType(found)), QLatin1String(expected)));
}

QString JsonReader::requireString(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    // Checked before converting, because toString() would quietly turn a non-string into an empty
    // text.
    if (!value.isString())
        fail(key, "a string", value);
    return value.toString();
}

std::optional<QString> JsonReader::optionalString(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    // Absence comes before the type check; the other way round a null would throw.
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        fail(key, "a string", value);
    return value.toString();
}

qint64 JsonReader::requireInt(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    // 3.0 passes as 3, while 2.5 or a number outside the 64-bit range is refused and reported as
    // "a number, expected an integer".
    const std::optional<qint64> number = JsonInteger::whole(value);
    if (!number)
        fail(key, "an integer", value);
    return *number;
}

std::optional<qint64> JsonReader::optionalInt(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    const std::optional<qint64> number = JsonInteger::whole(value);
    if (!number)
        fail(key, "an integer", value);
    return *number;
}

double JsonReader::requireDouble(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    // Whole numbers pass too, since Qt gives integers and fractions the same type, Double.
    if (!value.isDouble())
        fail(key, "a number", value);
    return value.toDouble();
}

std::optional<double> JsonReader::optionalDouble(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        fail(key, "a number", value);
    return value.toDouble();
}

bool JsonReader::requireBool(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    // No truthiness: 1 and "true" are refused.
    if (!value.isBool())
        fail(key, "a boolean", value);
    return value.toBool();
}

std::optional<bool> JsonReader::optionalBool(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isBool())
        fail(key, "a boolean", value);
    return value.toBool();
}

QJsonObject JsonReader::requireObject(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (!value.isObject())
        fail(key, "an object", value);
    return value.toObject();
}

std::optional<QJsonObject> JsonReader::optionalObject(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isObject())
        fail(key, "an object", value);
    return value.toObject();
}

QJsonArray JsonReader::requireArray(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (!value.isArray())
        fail(key, "an array", value);
    return value.toArray();
}

std::optional<QJsonArray> JsonReader::optionalArray(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isArray())
        fail(key, "an array", value);
    return value.toArray();
}

JsonReader JsonReader::child(const QString& key) const
{
    // The new reader carries the extended path, so child("a").child("b") reports a bad key "c" as
    // "a.b.c".
    return JsonReader(requireObject(key), pathOf(key));
}

namespace {

QList<qint64> intsOf(const JsonReader& reader, const QString& key, const QJsonArray& array)
{
    QList<qint64> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const std::optional<qint64> number = JsonInteger::whole(array.at(i));
        // The index becomes part of the key, so the third element of "ids" under the path "msg" is
        // reported as "msg.ids[2]".
        if (!number)
            reader.fail(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), "an integer", array.at(i));
        result.append(*number);
    }
    return result;
}

// Works like intsOf: a bad element throws instead of being skipped, so the result keeps the
// array's length and positions.
QList<QString> stringsOf(const JsonReader& reader, const QString& key, const QJsonArray& array)
{
    QList<QString> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isString())
            reader.fail(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), "a string", array.at(i));
        result.append(array.at(i).toString());
    }
    return result;
}

} // namespace

QList<qint64> JsonReader::requireIntList(const QString& key) const
{
    // A missing key or a non-array throws in requireArray before an element is read; an empty
    // array gives an empty list.
    return intsOf(*this, key, requireArray(key));
}

std::optional<QList<qint64>> JsonReader::optionalIntList(const QString& key) const
{
    const auto array = optionalArray(key);
    // Absent and empty stay distinct: a missing or null key gives nullopt, while [] gives an empty
    // list.
    if (!array)
        return std::nullopt;
    return intsOf(*this, key, *array);
}

QList<QString> JsonReader::requireStringList(const QString& key) const
{
    return stringsOf(*this, key, requireArray(key));
}

std::optional<QList<QString>> JsonReader::optionalStringList(const QString& key) const
{
    const auto array = optionalArray(key);
    if (!array)
        return std::nullopt;
    // Once the array is there, its elements are held to the same rule as in requireStringList, so
    // a null element still throws.
    return stringsOf(*this, key, *array);
}
