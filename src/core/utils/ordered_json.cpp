/*
 * A JSON value that keeps object members in insertion order and writes itself as compact text. A
 * value is held in one variant, with objects and arrays behind shared pointers, so copies are
 * cheap and the mutators replace the container instead of changing a shared one. Writing recurses
 * through the tree into a single byte buffer, with strings escaped by hand and doubles formatted
 * by Qt. Conversions to and from QJsonValue walk the same tree.
 */
#include "core/utils/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// Expects a value from 0 to 15; callers mask with 0xf.
char hexDigit(char16_t value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

void writeUnicodeEscape(QByteArray& out, char16_t unit)
{
    const char escape[] = {'\\', 'u', hexDigit((unit >> 12) & 0xf), hexDigit((unit >> 8) & 0xf),
                           hexDigit((unit >> 4) & 0xf), hexDigit(unit & 0xf)};
    // The array has no terminating zero, so its size is passed.
    out.append(escape, sizeof escape);
}

// Escapes a string exactly as Qt's own writer does (stored texts and the
// tests compare with its output): the quote, the backslash and control
// characters escaped, the rest as UTF-8, and a surrogate without its pair
// as a \u escape. Going through Qt's writer for each string built a
// document per string, which dominated writing a message out.
void writeString(QByteArray& out, const QString& text)
{
    out.append('"');
    const char16_t* unit = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = unit + text.size();
    while (unit != end) {
        const char16_t c = *unit++;
        if (c < 0x80) {
            // Printable ASCII other than the quote and the backslash is written as it is.
            if (c >= 0x20 && c != '"' && c != '\\') {
                out.append(char(c));
                continue;
            }
            switch (c) {
            case '"': out.append("\\\"", 2); break;
            case '\\': out.append("\\\\", 2); break;
            case '\b': out.append("\\b", 2); break;
            case '\f': out.append("\\f", 2); break;
            case '\n': out.append("\\n", 2); break;
            case '\r': out.append("\\r", 2); break;
            case '\t': out.append("\\t", 2); break;
            default: writeUnicodeEscape(out, c); break;
            }
        } else if (c < 0x800) {
            // Two UTF-8 bytes: U+00E9 gives 0xC3 0xA9.
            const char bytes[] = {char(0xc0 | (c >> 6)), char(0x80 | (c & 0x3f))};
            out.append(bytes, sizeof bytes);
        } else if (!QChar::isSurrogate(c)) {
            // Three bytes: U+20AC gives 0xE2 0x82 0xAC. Surrogates are kept out because UTF-8 has
            // no form for them.
            const char bytes[] = {char(0xe0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3f)), char(0x80 | (c & 0x3f))};
            out.append(bytes, sizeof bytes);
        } else if (QChar::isHighSurrogate(c) && unit != end && QChar::isLowSurrogate(*unit)) {
            // The pair becomes one code point in four bytes: D83D DE00 is U+1F600, written F0 9F
            // 98 80. The increment consumes the low half so that the loop does not meet it again.
            const char32_t point = QChar::surrogateToUcs4(c, *unit++);
            const char bytes[] = {char(0xf0 | (point >> 18)), char(0x80 | ((point >> 12) & 0x3f)),
                                  char(0x80 | ((point >> 6) & 0x3f)), char(0x80 | (point & 0x3f))};
            out.append(bytes, sizeof bytes);
        } else {
            writeUnicodeEscape(out, c);
        }
    }
    out.append('"');
}

void writeDouble(QByteArray& out, double value)
{
    // JSON has no infinity or NaN, so they are written as null.
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    // QJsonDocument takes only an array or object at the top, so the number is wrapped in an array
    // and the brackets are cut off: "[0.5]" gives "0.5".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    out.append(wrapped.constData() + 1, wrapped.size() - 2);
}

} // namespace

OrderedJson::OrderedJson() = default;
OrderedJson::OrderedJson(std::nullptr_t) {}
OrderedJson::OrderedJson(bool value) : m_value(value) {}
// Widened so that integers have a single alternative to test for when reading and writing.
OrderedJson::OrderedJson(int value) : m_value(qint64(value)) {}
OrderedJson::OrderedJson(qint64 value) : m_value(value) {}
OrderedJson::OrderedJson(double value) : m_value(value) {}
// Without this overload a string literal would convert to bool rather than to QString.
OrderedJson::OrderedJson(const char* value) : m_value(QString::fromUtf8(value)) {}
OrderedJson::OrderedJson(const QString& value) : m_value(value) {}

OrderedJson OrderedJson::fromJsonValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return OrderedJson(value.toBool());
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // A whole number below 9.0e15 lies under 2^53, where a double holds integers exactly, so
        // it becomes an integer: 5.0 is stored as 5. Larger ones, and infinity, stay doubles.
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
        // QJsonObject iterates by sorted key, so the result has that order and not the order of
        // any source text.
        for (auto it = source.begin(); it != source.end(); ++it)
            result.insert(it.key(), fromJsonValue(it.value()));
        return result;
    }
    // Null and undefined both become null.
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
    // A value of another kind is discarded and replaced by an empty object.
    if (!isObject())
        m_value = std::make_shared<Object>();
    // Copy on write: values share their containers between copies.
    auto members = std::make_shared<Object>(*std::get<std::shared_ptr<Object>>(m_value));
    // An existing key keeps its place: setting "a" to 3 in {"a":1,"b":2} gives {"a":3,"b":2}.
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
    // As with insert(), a value that is not an array is replaced by an empty one, and the copy
    // below leaves other holders of the old array untouched.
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

// Member order is lost here, since QJsonObject sorts its keys; use toCompactJson() where the order
// matters.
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

// Appends to the caller's buffer, so nested values need no strings of their own.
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
        // Printed from the integer itself, so values beyond 2^53 keep all their digits.
        out.append(QByteArray::number(*i));
    } else if (auto d = std::get_if<double>(&m_value)) {
        writeDouble(out, *d);
    } else if (auto s = std::get_if<QString>(&m_value)) {
        writeString(out, *s);
    } else {
        out.append("null");
    }
}
