#pragma once

#include "core/errors/wire_format_error.h"
#include "core/utils/json_reader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// How the extension API's bare replies are read: a list reply is an array
// whose every element is an object read into `T` (errors name "[i]"), a
// record reply one object. Shared by the REST client and the wire check tool.
namespace CorvaneReplies {

template <typename T>
QList<T> readList(const QJsonArray& array)
{
    QList<T> records;
    records.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString path = QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
        if (!array.at(i).isObject())
            throw WireFormatError(QStringLiteral("Key \"%1\" holds another value, expected an object").arg(path));
        records.append(T::fromJson(JsonReader(array.at(i).toObject(), path)));
    }
    return records;
}

template <typename T>
T readObject(const QJsonObject& object)
{
    return T::fromJson(JsonReader(object));
}

} // namespace CorvaneReplies
