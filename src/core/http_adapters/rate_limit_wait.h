#pragma once

#include <QDateTime>
#include <chrono>
#include <exception>
#include <optional>

class HttpException;

// How long a server that answered 429 asks us to wait before asking again.
// The body's "retry-after" (seconds, fractions allowed) comes first, then the
// X-RateLimit-Reset header (the Unix time the limit resets), then a plain
// Retry-After header (seconds or an HTTP date). Nothing for any other reply,
// or a 429 that names no wait.
class RateLimitWait {
public:
    static std::optional<std::chrono::milliseconds> of(const HttpException& error,
                                                       const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The same for whatever a request failed with; nothing for other errors.
    static std::optional<std::chrono::milliseconds> of(const std::exception_ptr& error);

private:
    static std::optional<std::chrono::milliseconds> fromBody(const QByteArray& body);
    static std::optional<std::chrono::milliseconds> fromResetHeader(const QByteArray& value, const QDateTime& now);
    static std::optional<std::chrono::milliseconds> fromRetryAfterHeader(const QByteArray& value, const QDateTime& now);
};
