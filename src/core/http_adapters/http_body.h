#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// One part of a multipart/form-data body: a text field, or a file sent from
// a path (streamed from disk) or from bytes.
struct HttpMultipartPart {
    QString name;
    QByteArray value;                 // a text field's value, or a file's bytes
    std::optional<QString> filePath;  // a file streamed from disk
    std::optional<QString> fileName;  // set for file parts
    QByteArray contentType;           // file parts; empty gives application/octet-stream

    static HttpMultipartPart field(QString name, const QString& value);
    static HttpMultipartPart fileFromPath(QString name, QString path, std::optional<QString> fileName = {},
                                          QByteArray contentType = {});
    static HttpMultipartPart fileFromBytes(QString name, QByteArray bytes, QString fileName,
                                           QByteArray contentType = {});
};

// A request body. Form values are percent-encoded with QUrl::toPercentEncoding,
// so "+", "&", "=" and "%" survive; keys may repeat.
class HttpBody {
public:
    enum class Kind { None, Bytes, Form, Multipart, Json };
    using Fields = QList<QPair<QString, QString>>;

    HttpBody() = default;
    static HttpBody bytes(QByteArray data, QByteArray contentType = {});
    // withContentType false sends the form without a Content-Type header.
    static HttpBody form(Fields fields, bool withContentType = true);
    static HttpBody multipart(QList<HttpMultipartPart> parts);
    static HttpBody json(const QJsonValue& value);
    // JSON text written by the caller (e.g. with OrderedJson, to keep key order).
    static HttpBody jsonText(QByteArray text);

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    const QByteArray& data() const { return m_data; }          // Bytes, Form (encoded), Json
    const QByteArray& contentType() const { return m_contentType; }  // empty: none sent
    const Fields& fields() const { return m_fields; }          // Form
    const QList<HttpMultipartPart>& parts() const { return m_parts; }  // Multipart

    static QByteArray encodeForm(const Fields& fields);

private:
    Kind m_kind = Kind::None;
    QByteArray m_data;
    QByteArray m_contentType;
    Fields m_fields;
    QList<HttpMultipartPart> m_parts;
};
