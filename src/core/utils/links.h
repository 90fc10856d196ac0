#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Link texts from message HTML, resolved against the current organization.
// The overloads without a base URL read AppConstants::baseUrl().

// The trimmed link as a URL; a link without a scheme is resolved against the
// base URL (so "/user_uploads/..." lands on the organization's origin). Absent
// for a blank or unparsable text, or a relative link without a usable base.
std::optional<QUrl> parseUrlWithBase(const std::optional<QString>& text, const QString& baseUrl);
std::optional<QUrl> parseUrlWithBase(const std::optional<QString>& text);

// Only web links, and mail and phone links when contact schemes are allowed,
// may be handed to the system; "javascript:", "file:" and the rest never are.
bool isAllowedUrlScheme(const QUrl& url, bool allowContactSchemes = true);

// Whether a web link leaves the organization (another host or effective
// port). Non-web links are never external; a missing or unusable base makes
// every web link external.
bool isExternalToBase(const QUrl& url, const QString& baseUrl);
bool isExternalToBase(const QUrl& url);

// The first href="..." of a call message whose link resolves to an http(s)
// URL, entity-decoded ("&amp;" back to "&"); "" when none qualifies.
QString extractMeetingLink(const QString& html, const QString& baseUrl);
QString extractMeetingLink(const QString& html);

// The decoded last path segment of the message's first href, whatever its
// scheme; "" when there is no href, it does not parse, or it has no segment.
QString extractMeetingName(const QString& html);

// Character references of attribute values: the named ones message HTML
// uses (amp, lt, gt, quot, apos) and numeric ones; others stay as written.
QString decodeHtmlEntities(const QString& text);
