#pragma once

#include "core/errors/argument_error.h"
#include "core/utils/json_integer.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

// Every enumeration that crosses a layer or the wire declares one table:
// its members in declared order, each with its member name and wire value.
//
//   template <> struct EnumTraits<MessageFlag> {
//       static constexpr std::string_view typeName = "MessageFlag";
//       static constexpr bool integerWire = false;
//       static constexpr std::array entries = {
//           EnumEntry<MessageFlag>{MessageFlag::read, "read", "read"}, ... };
//   };
//
// Integer-valued enumerations set integerWire and write their numbers as text.
template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
    std::string_view wire;
};

template <typename E>
struct EnumTraits;

namespace enum_detail {

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

template <typename E>
QString supportedValues()
{
    QStringList values;
    for (const auto& entry : EnumTraits<E>::entries)
        values << toQString(entry.wire);
    return values.join(QStringLiteral(", "));
}

// How a rejected JSON value is quoted in the error text.
QString describeJsonValue(const QJsonValue& value);

template <typename E>
std::optional<E> lookupWire(const QJsonValue& value)
{
    if constexpr (EnumTraits<E>::integerWire) {
        const std::optional<qint64> number = JsonInteger::whole(value);
        if (!number)
            return std::nullopt;
        const QByteArray text = QByteArray::number(*number);
        for (const auto& entry : EnumTraits<E>::entries) {
            if (std::string_view(text.constData(), size_t(text.size())) == entry.wire)
                return entry.value;
        }
        return std::nullopt;
    } else {
        if (!value.isString())
            return std::nullopt;
        const QByteArray text = value.toString().toUtf8();
        for (const auto& entry : EnumTraits<E>::entries) {
            if (std::string_view(text.constData(), size_t(text.size())) == entry.wire)
                return entry.value;
        }
        return std::nullopt;
    }
}

} // namespace enum_detail

// Reads a member from its wire value. A missing or null value and a value
// outside the table raise ArgumentError with the texts the readers promise.
template <typename E>
E enumFromJson(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull()) {
        throw ArgumentError(QStringLiteral("A value must be provided. Supported values: ")
                            + enum_detail::supportedValues<E>());
    }
    if (auto member = enum_detail::lookupWire<E>(value))
        return *member;
    throw ArgumentError(QLatin1Char('`') + enum_detail::describeJsonValue(value)
                        + QStringLiteral("` is not one of the supported values: ")
                        + enum_detail::supportedValues<E>());
}

// The member's wire value as JSON (a number for integer-valued tables).
template <typename E>
QJsonValue enumToJson(E value)
{
    for (const auto& entry : EnumTraits<E>::entries) {
        if (entry.value == value) {
            if constexpr (EnumTraits<E>::integerWire)
                return QJsonValue(enum_detail::toQString(entry.wire).toLongLong());
            else
                return QJsonValue(enum_detail::toQString(entry.wire));
        }
    }
    throw ArgumentError(QStringLiteral("Unknown member of ") + enum_detail::toQString(EnumTraits<E>::typeName));
}

// The wire value as text (numbers as decimal text).
template <typename E>
QString enumToWire(E value)
{
    for (const auto& entry : EnumTraits<E>::entries) {
        if (entry.value == value)
            return enum_detail::toQString(entry.wire);
    }
    throw ArgumentError(QStringLiteral("Unknown member of ") + enum_detail::toQString(EnumTraits<E>::typeName));
}

// The member name, as query parameters carry enumeration values.
template <typename E>
QString enumName(E value)
{
    for (const auto& entry : EnumTraits<E>::entries) {
        if (entry.value == value)
            return enum_detail::toQString(entry.name);
    }
    throw ArgumentError(QStringLiteral("Unknown member of ") + enum_detail::toQString(EnumTraits<E>::typeName));
}

// The member looked up by name; nothing when no member has that name.
template <typename E>
std::optional<E> enumByName(QStringView name)
{
    const QByteArray text = name.toUtf8();
    for (const auto& entry : EnumTraits<E>::entries) {
        if (std::string_view(text.constData(), size_t(text.size())) == entry.name)
            return entry.value;
    }
    return std::nullopt;
}

// The text form: the type name, a full stop and the member name ("ChatType.groupDirect").
template <typename E>
QString enumText(E value)
{
    return enum_detail::toQString(EnumTraits<E>::typeName) + QLatin1Char('.') + enumName(value);
}

// All members in declared order.
template <typename E>
constexpr auto enumValues()
{
    std::array<E, EnumTraits<E>::entries.size()> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = EnumTraits<E>::entries[i].value;
    return values;
}
