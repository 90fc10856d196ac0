#include "data/common/converters/unread_messages_converter.h"

#include "core/errors/wire_format_error.h"
#include "core/utils/json_integer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

OrderedIdSet UnreadMessagesConverter::fromSql(const QString& text)
{
    if (text.isEmpty())
        return {};
    // QJsonDocument rejects a bare top-level scalar, so the text is read as
    // the one element of an array; anything but exactly one value is malformed.
    QJsonParseError error{};
    const QJsonDocument wrapped = QJsonDocument::fromJson(
        QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || !wrapped.isArray() || wrapped.array().size() != 1)
        throw WireFormatError(QStringLiteral("Unread messages are not valid JSON: ") + text.left(80));

    OrderedIdSet ids;
    const QJsonValue value = wrapped.array().first();
    if (!value.isArray())
        return ids;
    for (const QJsonValue& element : value.toArray()) {
        // An id outside the 64-bit range cannot be a message id.
        if (const std::optional<qint64> id = JsonInteger::truncated(element))
            ids.insert(*id);
    }
    return ids;
}

QString UnreadMessagesConverter::toSql(const OrderedIdSet& ids)
{
    QString text = QStringLiteral("[");
    bool first = true;
    for (qint64 id : ids) {
        if (!first)
            text += QLatin1Char(',');
        text += QString::number(id);
        first = false;
    }
    text += QLatin1Char(']');
    return text;
}
