#pragma once

#include <QString>
#include <optional>

// One external login method a server offers (single sign-on and the like).
// loginUrl is usually relative to the organization's address.
struct ExternalAuthenticationMethodEntity {
    QString name;
    QString displayName;
    std::optional<QString> displayIcon;
    QString loginUrl;
    QString signupUrl;

    bool operator==(const ExternalAuthenticationMethodEntity&) const = default;
};
