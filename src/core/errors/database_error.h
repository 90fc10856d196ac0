#pragma once

#include "core/errors/app_error.h"

// A statement of the local database failed.
class DatabaseError : public AppError {
public:
    using AppError::AppError;
    QString kind() const override { return QStringLiteral("DatabaseError"); }
};
