#pragma once

#include "core/http_adapters/http_request_options.h"

#include <QUrl>
#include <optional>

// How a client follows a redirect: credentials belong to one origin. A hop to
// another origin (scheme, host or effective port) goes without the
// credential headers, a body is never re-sent there (a 307 or 308 that would
// is refused), and a hop from https down to http, or to anything but the web,
// is refused. 303, and 301 or 302 after a POST, go on as a GET without body.
namespace RedirectPolicy {

inline constexpr int maxRedirects = 10;

// The headers that carry the organization's credentials; none survives a
// hop to another origin.
bool isCredentialHeader(const QByteArray& name);

// Where a reply of `status` with these headers sends the request made to
// `current`; nothing when it is no redirect (or one without a location).
std::optional<QUrl> target(int status, const HttpHeaders& headers, const QUrl& current);

// Turns `options` (last sent to `from`) into the request to `to`; throws a
// Rejected HttpException when the hop must not be taken.
void follow(HttpRequestOptions& options, const QUrl& from, const QUrl& to, int status);

} // namespace RedirectPolicy
