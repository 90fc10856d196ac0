#include "core/utils/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// Escapes a string exactly as Qt's own writer does, by letting it write a
// one-element array and taking the element back out.
void writeString(QByteArray& out, const QString& text)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out.append(wrapped.constData() + 1, wrapped.size() - 2);
}

void writeDouble(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    out.append(wrapped.constData() + 1, wrapped.size() - 2);
}

} // namespace

OrderedJson::OrderedJson() = default;
OrderedJson::OrderedJson(std::nullptr_t) {}
OrderedJson::OrderedJson(bool value) : m_value(value) {}
OrderedJson::OrderedJson(int value) : m_value(qint64(value)) {}
OrderedJson::OrderedJson(qint64 value) : m_value(value) {}
OrderedJson::OrderedJson(double value) : m_value(value) {}
OrderedJson::OrderedJson(const char* value) : m_value(QString::fromUtf8(value)) {}
OrderedJson::OrderedJson(const QString& value) : m_value(value) {}

OrderedJson OrderedJson::fromJsonValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return OrderedJson(value.toBool());
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return OrderedJson(qint64(number));
        return OrderedJson(number);
    }
    case QJsonValue::String:
        return OrderedJson(value.toString());
    case QJsonValue::Array: {
        OrderedJson result = array();
        for (const QJsonValue& element : value.toArray())
            result.append(fromJsonValue(element));
        return result;
    }
    case QJsonValue::Object: {
        OrderedJson result = object();
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it)
            result.insert(it.key(), fromJsonValue(it.value()));
        return result;
    }
    default:
        return OrderedJson();
    }
}

OrderedJson OrderedJson::object(std::initializer_list<Member> members)
{
    OrderedJson result;
    result.m_value = std::make_shared<Object>(members);
    return result;
}

OrderedJson OrderedJson::array(std::initializer_list<OrderedJson> elements)
{
    OrderedJson result;
    result.m_value = std::make_shared<Array>(elements);
    return result;
}

OrderedJson& OrderedJson::insert(const QString& key, OrderedJson value)
{
    if (!isObject())
        m_value = std::make_shared<Object>();
    // Copy on write: values share their containers between copies.
    auto members = std::make_shared<Object>(*std::get<std::shared_ptr<Object>>(m_value));
    for (auto& member : *members) {
        if (member.first == key) {
            member.second = std::move(value);
            m_value = members;
            return *this;
        }
    }
    members->append({key, std::move(value)});
    m_value = members;
    return *this;
}

OrderedJson& OrderedJson::append(OrderedJson value)
{
    if (!isArray())
        m_value = std::make_shared<Array>();
    auto elements = std::make_shared<Array>(*std::get<std::shared_ptr<Array>>(m_value));
    elements->append(std::move(value));
    m_value = elements;
    return *this;
}

bool OrderedJson::isNull() const { return std::holds_alternative<std::monostate>(m_value); }
bool OrderedJson::isObject() const { return std::holds_alternative<std::shared_ptr<Object>>(m_value); }
bool OrderedJson::isArray() const { return std::holds_alternative<std::shared_ptr<Array>>(m_value); }

QByteArray OrderedJson::toCompactJson() const
{
    QByteArray out;
    writeTo(out);
    return out;
}

QString OrderedJson::toCompactString() const
{
    return QString::fromUtf8(toCompactJson());
}

QJsonValue OrderedJson::toJsonValue() const
{
    if (isObject()) {
        QJsonObject result;
        for (const auto& [key, value] : *std::get<std::shared_ptr<Object>>(m_value))
            result.insert(key, value.toJsonValue());
        return result;
    }
    if (isArray()) {
        QJsonArray result;
        for (const auto& value : *std::get<std::shared_ptr<Array>>(m_value))
            result.append(value.toJsonValue());
        return result;
    }
    if (auto b = std::get_if<bool>(&m_value))
        return *b;
    if (auto i = std::get_if<qint64>(&m_value))
        return *i;
    if (auto d = std::get_if<double>(&m_value))
        return *d;
    if (auto s = std::get_if<QString>(&m_value))
        return *s;
    return QJsonValue::Null;
}

void OrderedJson::writeTo(QByteArray& out) const
{
    if (isObject()) {
        out.append('{');
        bool first = true;
        for (const auto& [key, value] : *std::get<std::shared_ptr<Object>>(m_value)) {
            if (!first)
                out.append(',');
            first = false;
            writeString(out, key);
            out.append(':');
            value.writeTo(out);
        }
        out.append('}');
    } else if (isArray()) {
        out.append('[');
        bool first = true;
        for (const auto& value : *std::get<std::shared_ptr<Array>>(m_value)) {
            if (!first)
                out.append(',');
            first = false;
            value.writeTo(out);
        }
        out.append(']');
    } else if (auto b = std::get_if<bool>(&m_value)) {
        out.append(*b ? "true" : "false");
    } else if (auto i = std::get_if<qint64>(&m_value)) {
        out.append(QByteArray::number(*i));
    } else if (auto d = std::get_if<double>(&m_value)) {
        writeDouble(out, *d);
    } else if (auto s = std::get_if<QString>(&m_value)) {
        writeString(out, *s);
    } else {
        out.append("null");
    }
}
