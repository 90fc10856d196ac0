#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <initializer_list>
#include <memory>
#include <variant>

// A JSON value whose objects keep their keys in insertion order, written as
// compact text. QJsonObject sorts keys, and several wire texts fix their order.
class OrderedJson {
public:
    using Member = QPair<QString, OrderedJson>;

    OrderedJson();                       // null
    OrderedJson(std::nullptr_t);         // null
    OrderedJson(bool value);
    OrderedJson(int value);
    OrderedJson(qint64 value);
    OrderedJson(double value);
    OrderedJson(const char* value);
    OrderedJson(const QString& value);
    // Any QJsonValue; its objects are written in QJsonObject's (sorted) order.
    static OrderedJson fromJsonValue(const QJsonValue& value);

    static OrderedJson object(std::initializer_list<Member> members = {});
    static OrderedJson array(std::initializer_list<OrderedJson> elements = {});

    // Appends to an object (replacing an existing key in place) or an array.
    OrderedJson& insert(const QString& key, OrderedJson value);
    OrderedJson& append(OrderedJson value);

    bool isNull() const;
    bool isObject() const;
    bool isArray() const;

    QByteArray toCompactJson() const;
    QString toCompactString() const;
    // The same value as a QJsonValue (object keys then sorted).
    QJsonValue toJsonValue() const;

private:
    using Object = QList<Member>;
    using Array = QList<OrderedJson>;
    std::variant<std::monostate, bool, qint64, double, QString, std::shared_ptr<Object>, std::shared_ptr<Array>> m_value;

    void writeTo(QByteArray& out) const;
};
