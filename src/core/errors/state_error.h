#pragma once

#include "core/errors/app_error.h"

// An operation asked of an object in a state that does not allow it (a lookup of an unregistered type, a closed holder).
class StateError : public AppError {
public:
    using AppError::AppError;
    QString kind() const override { return QStringLiteral("StateError"); }
};
