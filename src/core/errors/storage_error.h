#pragma once

#include "core/errors/app_error.h"

// The preference store or the secure credential store could not read or write.
class StorageError : public AppError {
public:
    using AppError::AppError;
    QString kind() const override { return QStringLiteral("StorageError"); }
};
