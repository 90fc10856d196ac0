#pragma once

#include "core/errors/app_error.h"
#include "domain/common/entities/response_entity.h"

#include <optional>

// A server error body as callers test it: its message and its code
// (for example "CHANNEL_ALREADY_EXISTS"). Raised as an error.
class ServerExceptionEntity : public ResponseEntity, public AppError {
public:
    ServerExceptionEntity(QString msg, std::optional<QString> code);

    QString kind() const override { return QStringLiteral("ServerExceptionEntity"); }

    std::optional<QString> code;
};
