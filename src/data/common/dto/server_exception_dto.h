#pragma once

#include "core/errors/app_error.h"
#include "core/utils/ordered_json.h"
#include "data/common/dto/response_dto.h"
#include "domain/common/entities/server_exception_entity.h"

#include <QByteArray>
#include <QJsonObject>
#include <optional>

// The body of an error reply, raised as an error by the data sources that
// map server failures.
class ServerExceptionDto : public ResponseDto, public AppError {
public:
    ServerExceptionDto(QString msg, QString result, std::optional<QString> code = std::nullopt,
                       std::optional<QString> varName = std::nullopt,
                       std::optional<QString> parameters = std::nullopt,
                       std::optional<double> retryAfter = std::nullopt);

    // "msg" and "result" required; "code", "var_name", "parameters" texts or
    // absent; "retry-after" a number (held as floating point) or absent.
    static ServerExceptionDto fromJson(const QJsonObject& json);
    // The body of an HTTP error read the same way; a body that is not a JSON
    // object raises WireFormatError.
    static ServerExceptionDto fromBody(const QByteArray& body);

    // "msg", "result", then each optional key only when present, in this order.
    OrderedJson toJson() const;
    ServerExceptionEntity toEntity() const;

    QString kind() const override { return QStringLiteral("ServerExceptionDto"); }

    std::optional<QString> code;
    std::optional<QString> varName;
    std::optional<QString> parameters;
    std::optional<double> retryAfter;
};
