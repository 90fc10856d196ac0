#pragma once

#include "core/errors/app_error.h"

// A text that should hold a number (a version part, a hex colour) does not.
class FormatError : public AppError {
public:
    using AppError::AppError;
    QString kind() const override { return QStringLiteral("FormatError"); }
};
