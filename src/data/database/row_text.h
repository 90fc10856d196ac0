/*
 * Turns column values into two outward forms: value() gives readable text, which form() joins into
 * a one-line description of a row, and json() gives JSON values. Overload choice by argument type
 * decides the format, and both families have a way to show an absent value.
 */
#pragma once

#include "core/utils/ordered_id_set.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// Helpers for the text and JSON forms of the table row classes.
namespace RowText {

inline QString value(const QString& text) { return text; }
inline QString value(qint64 number) { return QString::number(number); }
inline QString value(const QDateTime& time) { return time.toString(Qt::ISODate); }
inline QString value(const OrderedIdSet& ids)
{
    // Ids 3 and 5 come out as "{3, 5}", and an empty set as "{}".
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}
// Unwraps the optional and picks the overload for the inner type. Overloads for Qt types must
// stand above this template, because a later one in this namespace would not be found from here.
template <typename T>
QString value(const std::optional<T>& maybe)
{
    // An optional holding the text "null" prints the same as an empty one.
    return maybe ? value(*maybe) : QStringLiteral("null");
}

// "Name(field: value, field: value)".
inline QString form(const QString& className, const QList<QPair<QString, QString>>& fields)
{
    QStringList parts;
    for (const auto& [name, text] : fields)
        parts << name + QStringLiteral(": ") + text;
    return className + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

inline QJsonValue json(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }
inline QJsonValue json(const std::optional<qint64>& number) { return number ? QJsonValue(*number) : QJsonValue(); }
inline QJsonValue json(const std::optional<QDateTime>& time)
{
    // Keeps milliseconds, unlike value(), which stops at whole seconds.
    return time ? QJsonValue(time->toString(Qt::ISODateWithMs)) : QJsonValue();
}
inline QJsonValue json(const OrderedIdSet& ids)
{
    // An empty set becomes an empty array, not a JSON null.
    QJsonArray array;
    for (qint64 id : ids)
        array.append(id);
    return array;
}

} // namespace RowText
