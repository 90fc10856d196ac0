/*
 * Builds request bodies and multipart parts through named factories, each setting just the fields
 * its kind uses. Form and JSON bodies are encoded here into bytes, while multipart parts are kept
 * as they are for the client to assemble when it sends.
 */
#include "core/http_adapters/http_body.h"

#include <QJsonDocument>
#include <QUrl>

HttpMultipartPart HttpMultipartPart::field(QString name, const QString& value)
{
    HttpMultipartPart part;
    part.name = std::move(name);
    part.value = value.toUtf8();
    return part;
}

HttpMultipartPart HttpMultipartPart::fileFromPath(QString name, QString path, std::optional<QString> fileName,
                                                  QByteArray contentType)
{
    HttpMultipartPart part;
    part.name = std::move(name);
    part.filePath = std::move(path);
    // Left unset, the name is taken from the path when the body is built.
    part.fileName = std::move(fileName);
    part.contentType = std::move(contentType);
    return part;
}

HttpMultipartPart HttpMultipartPart::fileFromBytes(QString name, QByteArray bytes, QString fileName,
                                                   QByteArray contentType)
{
    HttpMultipartPart part;
    part.name = std::move(name);
    part.value = std::move(bytes);
    // A set file name is what marks these bytes as a file rather than a text field.
    part.fileName = std::move(fileName);
    part.contentType = std::move(contentType);
    return part;
}

HttpBody HttpBody::bytes(QByteArray data, QByteArray contentType)
{
    HttpBody body;
    body.m_kind = Kind::Bytes;
    body.m_data = std::move(data);
    body.m_contentType = std::move(contentType);
    return body;
}

HttpBody HttpBody::form(Fields fields, bool withContentType)
{
    HttpBody body;
    body.m_kind = Kind::Form;
    // Encoding has to come before the move on the next line, which empties the list.
    body.m_data = encodeForm(fields);
    body.m_fields = std::move(fields);
    if (withContentType)
        body.m_contentType = "application/x-www-form-urlencoded";
    return body;
}

HttpBody HttpBody::multipart(QList<HttpMultipartPart> parts)
{
    HttpBody body;
    // The content type stays empty, because QHttpMultiPart supplies it with the boundary.
    body.m_kind = Kind::Multipart;
    body.m_parts = std::move(parts);
    return body;
}

HttpBody HttpBody::json(const QJsonValue& value)
{
    QByteArray text;
    if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // QJsonDocument holds no bare scalar: wrap it and cut the brackets.
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // For the number 42 the text is "[42]", and dropping its first and last character leaves
        // "42".
        text = text.mid(1, text.size() - 2);
    }
    return jsonText(text);
}

HttpBody HttpBody::jsonText(QByteArray text)
{
    HttpBody body;
    body.m_kind = Kind::Json;
    body.m_data = std::move(text);
    body.m_contentType = "application/json";
    return body;
}

QByteArray HttpBody::encodeForm(const Fields& fields)
{
    QByteArray out;
    for (const auto& [key, value] : fields) {
        // Each pair adds at least "=", so out is empty just before the first pair.
        if (!out.isEmpty())
            out += '&';
        // The pair "a b" and "1&2" becomes "a%20b=1%262".
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}
