#pragma once

#include <QString>
#include <optional>

// The URL of an image of message HTML: server paths ("/user_uploads/...")
// and relative upload links on the organization's base URL, absolute
// http(s) links as written; anything else, or a relative link outside the
// uploads, gives none.
std::optional<QString> buildImageUrl(const QString& text, const QString& baseUrl);
