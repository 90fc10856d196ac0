/*
 * Works out how long a 429 reply asks the client to wait. of() tries the JSON body, then the reset
 * header, then Retry-After, and the first that yields a wait decides. All three end in
 * fromSeconds(), which rejects unusable numbers and caps the rest. No value means that no wait
 * could be read, which differs from a wait of zero.
 */
#include "core/http_adapters/rate_limit_wait.h"

#include "core/errors/http_exception.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimeZone>
#include <cmath>

namespace {

constexpr int kTooManyRequests = 429;
// A wait beyond a day is nonsense from any server; it is clamped so the
// conversion to milliseconds cannot overflow.
constexpr double kLongestSeconds = 86400.0;

std::optional<std::chrono::milliseconds> fromSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    const double clamped = std::min(seconds, kLongestSeconds);
    // Rounded up so the wait never ends before the time asked for: 0.0001 s becomes 1 ms, not 0.
    return std::chrono::milliseconds(qint64(std::ceil(clamped * 1000.0)));
}

} // namespace

std::optional<std::chrono::milliseconds> RateLimitWait::of(const HttpException& error, const QDateTime& now)
{
    if (error.type() != HttpException::Type::BadResponse || error.status() != kTooManyRequests)
        return std::nullopt;
    if (auto wait = fromBody(error.body()))
        return wait;
    if (auto wait = fromResetHeader(error.header("X-RateLimit-Reset"), now))
        return wait;
    return fromRetryAfterHeader(error.header("Retry-After"), now);
}

std::optional<std::chrono::milliseconds> RateLimitWait::of(const std::exception_ptr& error)
{
    if (!error)
        return std::nullopt;
    try {
        // Rethrowing is how the type behind an exception_ptr is found; any other exception means
        // no wait.
        std::rethrow_exception(error);
    } catch (const HttpException& http) {
        return of(http);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::chrono::milliseconds> RateLimitWait::fromBody(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue value = document.object().value(QStringLiteral("retry-after"));
    // A body that is not a JSON object ends here too, since its lookup gives an undefined value. A
    // number in quotes is not accepted.
    if (!value.isDouble())
        return std::nullopt;
    return fromSeconds(value.toDouble());
}

std::optional<std::chrono::milliseconds> RateLimitWait::fromResetHeader(const QByteArray& value, const QDateTime& now)
{
    bool ok = false;
    const double resetAt = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(resetAt))
        return std::nullopt;
    // The header holds seconds since the epoch: reset at 1000.5 with the clock at 1000000 ms gives
    // 0.5 s, so 500 ms. A reset already past counts as zero, not as missing.
    const double seconds = resetAt - double(now.toMSecsSinceEpoch()) / 1000.0;
    return fromSeconds(std::max(seconds, 0.0));
}

std::optional<std::chrono::milliseconds> RateLimitWait::fromRetryAfterHeader(const QByteArray& value,
                                                                            const QDateTime& now)
{
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // A negative number gives no wait, whereas a date in the past, below, gives zero.
    if (ok)
        return fromSeconds(seconds);
    // An HTTP date: "Wed, 21 Oct 2015 07:28:00 GMT".
    const QDateTime at = QLocale::c().toDateTime(QString::fromLatin1(text), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!at.isValid())
        return std::nullopt;
    QDateTime utc = at;
    // 'GMT' is matched as plain text, so the parsed time is taken as local. This keeps the clock
    // reading and declares it UTC; without it the wait would be off by the local offset. At
    // 07:27:30 UTC, a date of 07:28:00 the same day gives 30 s.
    utc.setTimeZone(QTimeZone::utc());
    return fromSeconds(std::max(double(now.msecsTo(utc)) / 1000.0, 0.0));
}
