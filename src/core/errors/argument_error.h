#pragma once

#include "core/errors/app_error.h"

// An argument outside what the callee accepts, e.g. a wire value outside its enumeration's table.
class ArgumentError : public AppError {
public:
    using AppError::AppError;
    QString kind() const override { return QStringLiteral("ArgumentError"); }
};
