#pragma once

#include "core/errors/app_error.h"

// A reply or stored text that does not have the shape its reader requires.
class WireFormatError : public AppError {
public:
    using AppError::AppError;
    QString kind() const override { return QStringLiteral("WireFormatError"); }
};
