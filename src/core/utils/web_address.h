#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// An address a web view or the browser may be given: http or https with a
// host. Anything else ("file:", "javascript:", a bare word, "") is absent.
std::optional<QUrl> webAddress(const QString& text);
