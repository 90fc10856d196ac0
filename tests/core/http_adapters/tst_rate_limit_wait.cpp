/*
 * Checks how RateLimitWait::of() turns a failed request into the time to wait, with no server or
 * client involved. Each row builds an HttpException from a status, a body and at most one header,
 * and passes a fixed "now" so that waits given as points in time come out exact. An empty optional
 * means that no wait was asked for, which is not the same as a wait of zero.
 */
#include "core/errors/http_exception.h"
#include "core/http_adapters/rate_limit_wait.h"

#include <QTest>
#include <QTimeZone>

using namespace std::chrono_literals;
using Wait = std::optional<std::chrono::milliseconds>;
// The data table stores its cells by Qt metatype, so this type has to be declared before it can be
// a column.
Q_DECLARE_METATYPE(Wait)

class TestRateLimitWait : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheServersWait_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("headerName");
        QTest::addColumn<QByteArray>("headerValue");
        QTest::addColumn<Wait>("expected");

        const QByteArray limited = R"({"result":"error","msg":"API usage exceeded rate limit","code":"RATE_LIMIT_HIT","retry-after":1.5})";
        // "now" below is 1,700,000,000 s after the epoch.
        QTest::newRow("body seconds, fractions rounded up") << 429 << limited << QByteArray() << QByteArray() << Wait(1500ms);
        QTest::newRow("body wins over the headers") << 429 << limited << QByteArray("X-RateLimit-Reset")
                                                    << QByteArray("1700000100") << Wait(1500ms);
        // 1,700,000,003 less 1,700,000,000 leaves 3 s.
        QTest::newRow("reset header: the time left") << 429 << QByteArray("{}") << QByteArray("X-RateLimit-Reset")
                                                     << QByteArray("1700000003") << Wait(3000ms);
        // The difference is negative and becomes zero. The result still holds a value, so the
        // request may be sent again at once. The body that is not JSON is passed over without an
        // error.
        QTest::newRow("reset header in the past: no wait") << 429 << QByteArray("not json") << QByteArray("X-RateLimit-Reset")
                                                           << QByteArray("1600000000") << Wait(0ms);
        QTest::newRow("Retry-After seconds") << 429 << QByteArray() << QByteArray("Retry-After") << QByteArray("7")
                                             << Wait(7000ms);
        // "Now" is 22:13:20 GMT on that day, so 22:13:30 is 10 s ahead.
        QTest::newRow("Retry-After date") << 429 << QByteArray() << QByteArray("Retry-After")
                                          << QByteArray("Tue, 14 Nov 2023 22:13:30 GMT") << Wait(10000ms);
        QTest::newRow("Retry-After nonsense") << 429 << QByteArray() << QByteArray("Retry-After") << QByteArray("soon")
                                              << Wait();
        QTest::newRow("negative body wait ignored, header used")
            << 429 << QByteArray(R"({"retry-after":-4})") << QByteArray("Retry-After") << QByteArray("2") << Wait(2000ms);
        // Turning 1e308 seconds into milliseconds would overflow a double, so the limit has to
        // hold for such values too: 24 * 3600 * 1000 = 86,400,000 ms.
        QTest::newRow("a huge wait is clamped to a day")
            << 429 << QByteArray(R"({"retry-after":1e308})") << QByteArray() << QByteArray() << Wait(86400000ms);
        QTest::newRow("a text wait is not a number") << 429 << QByteArray(R"({"retry-after":"5"})") << QByteArray()
                                                     << QByteArray() << Wait();
        QTest::newRow("a 429 naming no wait") << 429 << QByteArray("{}") << QByteArray() << QByteArray() << Wait();
        // Body and header both name a wait here, but the status alone rules it out.
        QTest::newRow("not a 429") << 503 << limited << QByteArray("Retry-After") << QByteArray("7") << Wait();
    }
    void readsTheServersWait()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, headerName);
        QFETCH(QByteArray, headerValue);
        QFETCH(Wait, expected);
        HttpException::Headers headers;
        // Rows without a header name test an exception that has no headers at all.
        if (!headerName.isEmpty())
            headers.append({headerName, headerValue});
        const HttpException error(HttpException::Type::BadResponse, QStringLiteral("HTTP status"), {}, status, headers, body);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
        QCOMPARE(RateLimitWait::of(error, now), expected);
    }

    void otherFailuresAskForNoWait()
    {
        const HttpException timeout(HttpException::Type::ReceiveTimeout, QStringLiteral("Receive timeout"));
        // A timeout has no reply to read a wait from. The overload for exception pointers has to
        // cope with foreign exception types and with a null pointer as well.
        QCOMPARE(RateLimitWait::of(timeout), Wait());
        QCOMPARE(RateLimitWait::of(std::make_exception_ptr(std::runtime_error("boom"))), Wait());
        QCOMPARE(RateLimitWait::of(std::exception_ptr()), Wait());
    }
};

// No display is needed; a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestRateLimitWait)
#include "tst_rate_limit_wait.moc"
