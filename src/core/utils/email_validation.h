#pragma once

#include <QString>
#include <optional>

// The login form's e-mail check: "Please enter your email" when empty,
// "Enter a valid email address" when malformed, absent when valid. The texts
// are English in every interface language.
std::optional<QString> validateEmail(const std::optional<QString>& value);
