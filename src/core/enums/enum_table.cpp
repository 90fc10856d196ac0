/*
 * Builds the text that enumFromJson quotes when it rejects a JSON value.
 */
#include "core/enums/enum_table.h"

namespace enum_detail {

QString describeJsonValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The bound keeps the cast within qint64: 5.0 gives "5", while 2.5 takes the 17-digit form
        // below.
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    default: {
        // Arrays and objects: their compact JSON text.
        QJsonArray wrapper{value};
        // QJsonDocument takes only an array or object, so the wrapper's brackets are cut off
        // again: [{"a":1}] gives {"a":1}.
        QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(text.mid(1, text.size() - 2));
    }
    }
}

} // namespace enum_detail
