/*
 * Reads request parameters into typed values and answers 400 itself when one is unusable. The
 * typed readers go through jsonParam, which supplies the fallback for an absent parameter, and
 * then check the type of what came back. An empty optional means the reply has already been sent,
 * so the caller must return without responding again.
 */
#include "devserver/endpoints/request_params.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

void invalid(Exchange& exchange, const QString& message)
{
    exchange.respond(Response::error(400, message, QStringLiteral("BAD_REQUEST")));
}

// QJsonDocument takes only objects and arrays at the top; scalars are wrapped.
std::optional<QJsonValue> parseJson(const QString& text)
{
    QJsonParseError error{};
    // Wrapping makes a scalar parse: true becomes [true]. The size check then rejects what only
    // the wrapping made valid: "1,2" gives two elements and empty text gives none.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// JSON has a single number type, so wholeness is tested by value: 10 and 10.0 pass, 10.5 does not.
bool isInteger(const QJsonValue& value)
{
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
}

} // namespace

std::optional<QString> requireParam(Exchange& exchange, const QString& name)
{
    std::optional<QString> value = exchange.request().param(name);
    if (!value) {
        exchange.respond(Response::error(400, QStringLiteral("Missing '%1' argument").arg(name),
                                         QStringLiteral("REQUEST_VARIABLE_MISSING"),
                                         {{QStringLiteral("var_name"), name}}));
    }
    return value;
}

// A JSON null sent by the client comes back as a value holding null, which differs from the empty
// optional that signals an error.
std::optional<QJsonValue> jsonParam(Exchange& exchange, const QString& name, const QJsonValue& fallback)
{
    const std::optional<QString> text = exchange.request().param(name);
    if (!text)
        return fallback;
    std::optional<QJsonValue> value = parseJson(*text);
    if (!value)
        invalid(exchange, QStringLiteral("%1 is not valid JSON").arg(name));
    return value;
}

std::optional<bool> boolParam(Exchange& exchange, const QString& name, bool fallback)
{
    const std::optional<QJsonValue> value = jsonParam(exchange, name, fallback);
    if (!value)
        return std::nullopt;
    if (!value->isBool()) {
        invalid(exchange, QStringLiteral("%1 is not a boolean").arg(name));
        return std::nullopt;
    }
    return value->toBool();
}

// The fallback takes the same path as a sent value, so it must itself be at least the minimum;
// otherwise leaving the parameter out is answered with 400.
std::optional<qint64> intParam(Exchange& exchange, const QString& name, qint64 fallback, qint64 minimum)
{
    const std::optional<QJsonValue> value = jsonParam(exchange, name, double(fallback));
    if (!value)
        return std::nullopt;
    if (!isInteger(*value)) {
        invalid(exchange, QStringLiteral("%1 is not an integer").arg(name));
        return std::nullopt;
    }
    const qint64 number = qint64(value->toDouble());
    if (number < minimum) {
        invalid(exchange, QStringLiteral("%1 is too small").arg(name));
        return std::nullopt;
    }
    return number;
}

// An absent parameter gives an empty list, not an error.
std::optional<QList<qint64>> idListParam(Exchange& exchange, const QString& name)
{
    const std::optional<QJsonValue> value = jsonParam(exchange, name, QJsonArray());
    if (!value)
        return std::nullopt;
    QList<qint64> ids;
    const QJsonArray array = value->toArray();
    const bool allIntegers = std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return isInteger(v); });
    // toArray yields an empty array for anything that is not one, and all_of is true for an empty
    // range. Without the isArray test, a value such as 5 would pass as an empty list.
    if (!value->isArray() || !allIntegers) {
        invalid(exchange, QStringLiteral("%1 is not a list").arg(name));
        return std::nullopt;
    }
    for (const QJsonValue& id : array)
        ids << qint64(id.toDouble());
    return ids;
}

// One element of another type rejects the whole list: ["a", 1] is answered with 400, not cut down
// to "a".
std::optional<QStringList> textListParam(Exchange& exchange, const QString& name, const QStringList& fallback)
{
    const std::optional<QJsonValue> value = jsonParam(exchange, name, QJsonArray::fromStringList(fallback));
    if (!value)
        return std::nullopt;
    const QJsonArray array = value->toArray();
    const bool allTexts = std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isString(); });
    if (!value->isArray() || !allTexts) {
        invalid(exchange, QStringLiteral("%1 is not a list").arg(name));
        return std::nullopt;
    }
    QStringList texts;
    for (const QJsonValue& text : array)
        texts << text.toString();
    return texts;
}

} // namespace devserver
