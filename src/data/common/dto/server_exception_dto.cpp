/*
 * Builds the error for a failed request from the reply's JSON and converts it back to JSON or to
 * the domain error. fromBody parses the bytes and hands the object to fromJson, which reads the
 * envelope and the optional fields.
 */
#include "data/common/dto/server_exception_dto.h"

// msg is copied into ResponseDto rather than moved, because AppError's initializer reads the same
// parameter afterwards.
ServerExceptionDto::ServerExceptionDto(QString msg, QString result, std::optional<QString> code,
                                       std::optional<QString> varName, std::optional<QString> parameters,
                                       std::optional<double> retryAfter)
    : ResponseDto{msg, std::move(result)},
      AppError(msg),
      code(std::move(code)),
      varName(std::move(varName)),
      parameters(std::move(parameters)),
      retryAfter(retryAfter)
{
}

ServerExceptionDto ServerExceptionDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    const ResponseDto envelope = ResponseDto::readEnvelope(reader);
    return ServerExceptionDto(envelope.msg, envelope.result,
                              reader.optionalString(QStringLiteral("code")),
                              reader.optionalString(QStringLiteral("var_name")),
                              reader.optionalString(QStringLiteral("parameters")),
                              reader.optionalDouble(QStringLiteral("retry-after")));
}

ServerExceptionDto ServerExceptionDto::fromBody(const QByteArray& body)
{
    return fromJson(JsonReader::parseObject(body));
}

OrderedJson ServerExceptionDto::toJson() const
{
    OrderedJson json = OrderedJson::object({{QStringLiteral("msg"), msg}, {QStringLiteral("result"), result}});
    // The optionals are tested for presence, not content, so a present but empty text is still
    // written.
    if (code)
        json.insert(QStringLiteral("code"), *code);
    if (varName)
        json.insert(QStringLiteral("var_name"), *varName);
    if (parameters)
        json.insert(QStringLiteral("parameters"), *parameters);
    if (retryAfter)
        json.insert(QStringLiteral("retry-after"), *retryAfter);
    return json;
}

ServerExceptionEntity ServerExceptionDto::toEntity() const
{
    // result, varName, parameters and retryAfter are not carried into the domain error.
    return ServerExceptionEntity(msg, code);
}
