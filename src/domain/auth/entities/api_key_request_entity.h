#pragma once

#include <QString>

// The password sign-in: the e-mail address and the password as typed.
struct ApiKeyRequestEntity {
    QString username;
    QString password;

    bool operator==(const ApiKeyRequestEntity&) const = default;
};
