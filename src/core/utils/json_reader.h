#pragma once

#include "core/enums/enum_table.h"
#include "core/errors/wire_format_error.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Strict reading of wire records. A required key that is missing, null or of
// another type raises WireFormatError naming the key (with its path inside the
// reply) and the expected type; an enumeration text outside its table raises
// the ArgumentError of enumFromJson. Optional keys accept absence and null.
class JsonReader {
public:
    explicit JsonReader(QJsonObject object, QString path = {});

    // The whole body as one JSON object; malformed text or another top-level
    // value raises WireFormatError.
    static QJsonObject parseObject(const QByteArray& body);
    // Any JSON value (a bare scalar included); malformed text raises WireFormatError.
    static QJsonValue parseValue(const QByteArray& body);

    const QJsonObject& object() const { return m_object; }
    bool has(const QString& key) const;

    QString requireString(const QString& key) const;
    std::optional<QString> optionalString(const QString& key) const;
    // An integer: a JSON number without a fraction.
    qint64 requireInt(const QString& key) const;
    std::optional<qint64> optionalInt(const QString& key) const;
    double requireDouble(const QString& key) const;
    std::optional<double> optionalDouble(const QString& key) const;
    bool requireBool(const QString& key) const;
    std::optional<bool> optionalBool(const QString& key) const;
    QJsonObject requireObject(const QString& key) const;
    std::optional<QJsonObject> optionalObject(const QString& key) const;
    QJsonArray requireArray(const QString& key) const;
    std::optional<QJsonArray> optionalArray(const QString& key) const;

    // A nested reader for an object-valued key, its errors naming the full path.
    JsonReader child(const QString& key) const;

    template <typename E>
    E requireEnum(const QString& key) const
    {
        return enumFromJson<E>(m_object.value(key));
    }

    template <typename E>
    std::optional<E> optionalEnum(const QString& key) const
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return enumFromJson<E>(value);
    }

    // A required list whose elements are objects, each read by `read` with a
    // reader whose path names the element ("messages[3]").
    template <typename T>
    QList<T> requireObjectList(const QString& key, const std::function<T(const JsonReader&)>& read) const
    {
        return readObjectList<T>(key, requireArray(key), read);
    }

    template <typename T>
    std::optional<QList<T>> optionalObjectList(const QString& key,
                                               const std::function<T(const JsonReader&)>& read) const
    {
        const auto array = optionalArray(key);
        if (!array)
            return std::nullopt;
        return readObjectList<T>(key, *array, read);
    }

    QList<qint64> requireIntList(const QString& key) const;
    std::optional<QList<qint64>> optionalIntList(const QString& key) const;
    QList<QString> requireStringList(const QString& key) const;
    std::optional<QList<QString>> optionalStringList(const QString& key) const;

    // The path of a key inside the reply, as error texts name it.
    QString pathOf(const QString& key) const;

    [[noreturn]] void fail(const QString& key, const char* expected, const QJsonValue& found) const;

private:
    template <typename T>
    QList<T> readObjectList(const QString& key, const QJsonArray& array,
                            const std::function<T(const JsonReader&)>& read) const
    {
        QList<T> result;
        result.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString elementPath = pathOf(key) + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            if (!array.at(i).isObject())
                failElement(elementPath, "an object", array.at(i));
            result.append(read(JsonReader(array.at(i).toObject(), elementPath)));
        }
        return result;
    }

    [[noreturn]] static void failElement(const QString& path, const char* expected, const QJsonValue& found);

    QJsonObject m_object;
    QString m_path;
};
