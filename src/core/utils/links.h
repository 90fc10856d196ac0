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

// Mail and phone links: they leave the program for another one, with what
// the link fills in (a recipient, a subject, an attachment), so they ask.
bool isContactScheme(const QUrl& url);

// Whether the visible text of a link reads as an address (a web address,
// with or without its scheme, an e-mail address, a mail or phone link) that
// is not where the link goes: another host, port, path or recipient. A text
// naming only a host matches any page of that host; a text that is no
// address never mismatches.
bool linkTextNamesOtherAddress(const QString& text, const QUrl& target);

// Whether the browser may be sent to `url` with a secret of the organization
// whose base URL is `baseUrl`: its own origin (scheme, host, effective port),
// over https, or http only when the host is a loopback one.
bool isOwnSecurePage(const QUrl& url, const QString& baseUrl);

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
