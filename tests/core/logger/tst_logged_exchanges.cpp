/*
 * Checks what LoggerHttpInterceptor puts into an AppLogger for failed and for answered requests.
 * Errors are handed straight to onError, while replies take the whole path: a scripted server
 * answers, HttpClient runs the exchange with the interceptor attached, and the logger's
 * recordAdded signal brings the finished record back to the test. The table slots supply bodies
 * and descriptions with known secrets planted in them, and the checks look for those secrets in
 * the record.
 */
#include "core/errors/http_exception.h"
#include "core/http_adapters/http_client.h"
#include "core/logger/app_logger.h"
#include "core/logger/logger_http_interceptor.h"
#include "support/scripted_server.h"
#include "support/task_helpers.h"

#include <QtTest>

namespace {

// These values are also spelled out in the bodies and in the checks below, so a change here has to
// be made there too.
constexpr auto secretKey = "k3y-of-me";
constexpr auto secretPassword = "pa55-of-me";

} // namespace

// What the log keeps of an exchange: error descriptions with their URLs
// masked (no password of the address, no key of its query), and bodies cut
// to the record's share, so an ordinary history page neither fills the file
// nor stays whole in memory.
class TstLoggedExchanges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void errorTextsKeepNoSecret_data()
    {
        // In the descriptions %1 stands for the key and %2 for the password, filled in by the
        // test. The last row has no %2, so it tries the key alone.
        QTest::addColumn<QString>("description");
        QTest::newRow("transfer error") << QStringLiteral("Error transferring https://me:%2@chat.example.org/api/v1/x"
                                                          "?api_key=%1&a=b - server replied: Bad Gateway");
        QTest::newRow("invalid address") << QStringLiteral("Invalid request URL: http://h.example/p?password=%2&api_key=%1");
        QTest::newRow("address at the end") << QStringLiteral("Host unreachable: https://h.example/?token=%1");
    }

    void errorTextsKeepNoSecret()
    {
        QFETCH(QString, description);
        auto logger = std::make_shared<AppLogger>();
        LoggerHttpInterceptor interceptor(logger);
        runTask(interceptor.onError(HttpException(HttpException::Type::Connection,
                                                  description.arg(QLatin1String(secretKey), QLatin1String(secretPassword)))));
        QCOMPARE(logger->historySize(), 1);
        const QString logged = logger->history().constFirst().errorMessage;
        QVERIFY2(!logged.contains(QLatin1String(secretKey)) && !logged.contains(QLatin1String(secretPassword)),
                 qPrintable(logged));
        // The host must still be there, otherwise an interceptor that dropped the whole
        // description would pass the check above.
        QVERIFY2(logged.contains(QLatin1String("h.example")) || logged.contains(QLatin1String("chat.example.org")),
                 qPrintable(logged));
    }

    void bodiesAreCut_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("cut");
        // The key stands at the very start, in the part that survives the cut, so cutting alone
        // cannot hide it. The 2000 messages bring the body to about 73,000 bytes.
        QByteArray messages = R"({"result":"success","api_key":"k3y-of-me","messages":[)";
        for (int i = 0; i < 2000; ++i)
            messages += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"content":"<p>hello</p>"})";
        messages += "]}";
        QTest::newRow("history page") << messages << QByteArray("application/json") << true;
        QTest::newRow("long text") << QByteArray(20000, 'a') << QByteArray("text/plain") << true;
        // Too long to be parsed for the log: secrets are masked in the start it keeps.
        QByteArray huge = "{\"result\":\"success\",\"token\":123456789,\"nested\":{\"Password\":\"pa55-of-me\"},"
                          "\"content\":\"{\\\"api_key\\\":\\\"k3y-of-me\\\",\\\"password\\\":\\\"pa55-of-me\\\"}\","
                          "\"messages\":[";
        // The ids stop at 19999, so none of them can be mistaken for the numeric token 123456789
        // that the test looks for.
        for (int i = 0; i < 20000; ++i)
            huge += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"content":"<p>hello</p>"})";
        huge += "]}";
        QTest::newRow("huge page") << huge << QByteArray("application/json") << true;
        // The cut falls inside a secret.
        QByteArray cutSecret = QByteArray("{\"pad\":\"") + QByteArray(4096 - 64 - 26, 'p') + "\",\"api_key\":\"k3y-of-me";
        // The padding is 4096 - 64 - 26 = 4006 characters, so the value of api_key starts at
        // offset 8 + 4006 + 13 = 4027 and runs on for 9 + 70000 more. A cut at 4032, for example,
        // would leave k3y-o with no closing quote to mark where the secret ends.
        cutSecret += QByteArray(70000, 'x') + "\"}";
        QTest::newRow("cut inside a secret") << cutSecret << QByteArray("application/json") << true;
        // The counterpart to the rows above: a short body must not carry the cut note.
        QTest::newRow("short reply") << QByteArray(R"({"result":"success","msg":""})") << QByteArray("application/json")
                                     << false;
    }

    void bodiesAreCut()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(bool, cut);
        const LogRecord reply = loggedReply(body, type);
        // Not even the start of a secret the cut ends in.
        QVERIFY2(!reply.body.contains(QLatin1String("k3y")) && !reply.body.contains(QLatin1String("pa55"))
                     && !reply.body.contains(QLatin1String("123456789")),
                 qPrintable(reply.body.left(400)));
        // The extra 64 characters leave room for the note that starts with "[cut: ", which comes
        // on top of the kept text.
        QVERIFY(reply.body.size() < LoggerHttpInterceptor::maxLoggedBodyChars + 64);
        QCOMPARE(reply.body.contains(QLatin1String("[cut: ")), cut);
    }

    // A reply that names no secret is logged as it came, unparsed; one that
    // names one in any case or spelling is masked.
    void repliesKeepNoSecret_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        // The odd spacing is the point of this row: parsing and writing the JSON again would lay
        // it out compactly and lose it.
        QTest::newRow("no secret") << QByteArray(R"({ "result": "success", "events": [{"id": 1}] })")
                                   << QStringLiteral(R"({ "result": "success", "events": [{"id": 1}] })");
        QTest::newRow("name in capitals") << QByteArray(R"({"events":[{"API_KEY":"k3y-of-me"}]})")
                                          << QStringLiteral(R"({"events":[{"API_KEY":"***"}]})");
        // The expected name is written without its escape, which shows that this body did go
        // through the parser.
        QTest::newRow("escaped name") << QByteArray(R"({"p\u0061ssword":"pa55-of-me"})")
                                      << QStringLiteral(R"({"password":"***"})");
        QTest::newRow("name within a value") << QByteArray(R"({"msg":"api_key=k3y-of-me"})")
                                             << QStringLiteral(R"({"msg":"api_key=***"})");
    }

    void repliesKeepNoSecret()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        const LogRecord reply = loggedReply(body, "application/json");
        QCOMPARE(reply.body, logged);
        // The flag must hold for the unparsed body as well as for the masked ones.
        QVERIFY(reply.bodyIsJson);
    }

private:
    // The record of the reply to one exchange that answers `body`.
    LogRecord loggedReply(const QByteArray& body, const QByteArray& type)
    {
        ScriptedServer server;
        // The client's base address ends in /api/v1 and the request adds /messages, which together
        // must give this path.
        server.answer("/api/v1/messages", {200, {{"Content-Type", type}}, body, true});
        auto logger = std::make_shared<AppLogger>();
        HttpClient client(HttpClientOptions{server.origin() + "/api/v1", {}, true});
        client.addInterceptor(std::make_shared<LoggerHttpInterceptor>(logger));
        QList<LogRecord> logged;
        // Connected before the request is sent, so that the request's own record is caught as well
        // as the reply's.
        connect(logger.get(), &AppLogger::recordAdded, this, [&logged](const LogRecord& record) { logged << record; });
        // A failing QCOMPARE does a bare return, which would not compile in a function that
        // returns a LogRecord, hence the lambdas. The comparison itself shows that the caller gets
        // the whole body, however much the log masks or cuts.
        [&] { QCOMPARE(runTask(client.get(QStringLiteral("/messages"))).body, body); }();
        [&] { QCOMPARE(logged.size(), 2); }();
        // A failure above leaves just its lambda, so the size is tested again here; constLast must
        // not be called on an empty list. The test is already marked as failed by then, and the
        // empty record merely lets it finish.
        if (logged.size() != 2)
            return {};
        [&] { QCOMPARE(logged.constLast().kind, LogRecord::Kind::HttpResponse); }();
        // The request is logged first and the reply second, so the last record is the one wanted.
        return logged.constLast();
    }
};

QTEST_GUILESS_MAIN(TstLoggedExchanges)
#include "tst_logged_exchanges.moc"
