#pragma once

#include <QString>

// What the password sign-in gives: the API key and the e-mail address as the
// server spells it (which may differ in case from the typed one).
struct ApiKeyEntity {
    QString apiKey;
    QString email;

    bool operator==(const ApiKeyEntity&) const = default;
};
