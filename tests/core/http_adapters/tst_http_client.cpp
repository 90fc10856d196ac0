/*
 * Drives HttpClient against servers that the tests start themselves, and checks both ends: what
 * the caller gets back and what the server logged as received. Around each case init() starts a
 * new fixture with the echo route and a client pointed at it, and cleanup() takes them down. A
 * case runs the client's coroutine with runTask() when it expects a reply, or with httpFailure()
 * when it wants the HttpException as an optional. Orders to the server to fail, delay, drop or
 * rate-limit have to come before the request they are meant for. Cases that need other client
 * options build a client of their own or replace m_client.
 */
#include "core/http_adapters/http_cancel_token.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_interceptor.h"
#include "support/dev_server_fixture.h"
#include "support/echo_route.h"
#include "support/http_test_helpers.h"
#include "support/scripted_server.h"
#include "support/task_helpers.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Records the hooks it sees; can add a header or reject.
class RecordingInterceptor : public HttpInterceptor {
public:
    // The journal is kept by reference, so several interceptors can write to one list and their
    // relative order shows. It has to stay alive as long as requests run through the interceptor.
    RecordingInterceptor(QStringList& journal, QString name) : m_journal(journal), m_name(std::move(name)) {}
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override
    {
        // Written before the reject check, so an interceptor that rejects still leaves its
        // ":request" entry.
        m_journal << m_name + QStringLiteral(":request");
        if (reject)
            throw HttpException(HttpException::Type::Rejected, QStringLiteral("rejected by ") + m_name);
        // The value is the interceptor's own name, so when two of them set the same header the
        // server's log tells whose value survived.
        if (!addHeader.isEmpty())
            options.setHeader(addHeader, m_name.toUtf8());
        // Having a co_return makes this function a coroutine: the exception thrown above is kept
        // in the task and comes out where the task is awaited, not from the call itself.
        co_return;
    }
    QCoro::Task<void> onResponse(const HttpResponse&) override
    {
        m_journal << m_name + QStringLiteral(":response");
        co_return;
    }
    QCoro::Task<void> onError(const HttpException&) override
    {
        m_journal << m_name + QStringLiteral(":error");
        co_return;
    }
    // Read anew on each request, so a test can switch it on after the interceptor was added to a
    // client.
    bool reject = false;
    QByteArray addHeader;

private:
    QStringList& m_journal;
    QString m_name;
};

// Finds a value in the echo route's list of [key, value] arrays: with [["q","C++"]] the key "q"
// gives "C++". The first match wins. An absent key gives "<missing>", so it cannot be taken for a
// key with an empty value.
QString pairValue(const QJsonArray& pairs, const QString& key)
{
    for (const QJsonValue& pair : pairs) {
        if (pair.toArray().at(0).toString() == key)
            return pair.toArray().at(1).toString();
    }
    return QStringLiteral("<missing>");
}

} // namespace

// Qt Test runs each private slot as a case, with init() and cleanup() around it and around each
// data row. A slot named with "_data" fills the table for the slot it is named after.
class TestHttpClient : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevServerFixture> m_fixture;
    std::unique_ptr<HttpClient> m_client;
    DevServer& server() { return *m_fixture->server; }

private Q_SLOTS:
    void init()
    {
        // A new server for each case or row: its request log starts empty, and failures or delays
        // left over from the case before cannot hit this one.
        m_fixture = std::make_unique<DevServerFixture>();
        addEchoRoutes(server().router());
        m_client = std::make_unique<HttpClient>(HttpClientOptions{m_fixture->url(), 0ms, true});
    }
    void cleanup()
    {
        // The client goes before the server it talks to.
        m_client.reset();
        m_fixture.reset();
    }

    void queryAndFormValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        // Each value holds something with a meaning of its own in URL encoding: "+" can stand for
        // a blank, "&" and "=" split pairs, "%" starts an escape, and the last row adds multi-byte
        // UTF-8 and a blank.
        QTest::newRow("plus") << QStringLiteral("C++");
        QTest::newRow("ampersand and equals") << QStringLiteral("a&b=c");
        QTest::newRow("percent") << QStringLiteral("100%");
        QTest::newRow("cyrillic and blank") << QStringLiteral("Привет мир");
    }
    void queryAndFormValuesRoundTrip()
    {
        QFETCH(QString, value);
        const HttpResponse got = runTask(m_client->get(QStringLiteral("/echo"), {{QStringLiteral("q"), value}}));
        QCOMPARE(pairValue(got.jsonObject().value(QStringLiteral("query")).toArray(), QStringLiteral("q")), value);
        // A bare "+" in a target may be read as a blank, so neither a plus nor a blank may leave
        // as one: "C++" has to travel as "C%2B%2B". This must be checked before the POST below,
        // while the GET is still the last entry in the log.
        QVERIFY(!server().requestLog().last().rawTarget.contains('+'));

        const HttpResponse posted =
            runTask(m_client->post(QStringLiteral("/echo"), HttpBody::form({{QStringLiteral("q"), value}})));
        const QJsonObject echoed = posted.jsonObject();
        QCOMPARE(pairValue(echoed.value(QStringLiteral("form")).toArray(), QStringLiteral("q")), value);
        // form() announces this type unless told not to; the next case passes false to leave the
        // header out.
        QCOMPARE(echoed.value(QStringLiteral("content_type")).toString(),
                 QStringLiteral("application/x-www-form-urlencoded"));
    }

    void bodiesOfEveryKindArriveAsSent()
    {
        // JSON
        const HttpResponse json = runTask(
            m_client->post(QStringLiteral("/echo"), HttpBody::json(QJsonObject{{QStringLiteral("topic"), QStringLiteral("C++")}})));
        // Compared as text, so the JSON has to be sent in compact form, without blanks or line
        // breaks.
        QCOMPARE(json.jsonObject().value(QStringLiteral("body")).toString(), QStringLiteral(R"({"topic":"C++"})"));
        QCOMPARE(json.jsonObject().value(QStringLiteral("content_type")).toString(), QStringLiteral("application/json"));

        // A form without a Content-Type header, repeated keys kept in order.
        runTask(m_client->post(QStringLiteral("/echo"),
                               HttpBody::form({{QStringLiteral("event_types"), QStringLiteral("message")},
                                               {QStringLiteral("event_types"), QStringLiteral("realm_user")}},
                                              false)));
        // Taken from the server's log and not from the echo reply, because the log holds the raw
        // body: the repeated key has to show up twice, in the order given.
        const DevServer::LoggedRequest formRequest = server().requestLog().last();
        QVERIFY(formRequest.header("Content-Type").isEmpty());
        QCOMPARE(formRequest.body, QByteArray("event_types=message&event_types=realm_user"));

        // Multipart: a field, a file from disk and a file from bytes.
        QTemporaryFile file;
        // A QTemporaryFile has no name until it is opened, and fileName() is needed for the upload
        // below.
        QVERIFY(file.open());
        file.write(QByteArray(150'000, 'x'));
        // The upload gets just the path, so bytes still in this object's write buffer would be
        // missing from what is read back.
        file.flush();
        qint64 lastSent = 0;
        // Stands for "never reported". Qt uses -1 for an unknown total, so -2 cannot be mistaken
        // for a real report.
        qint64 lastTotal = -2;
        HttpRequestOptions options;
        // Captures locals by reference; the request is run to its end within this slot, while they
        // still exist.
        options.onSendProgress = [&](qint64 sent, qint64 total) {
            lastSent = sent;
            lastTotal = total;
        };
        const HttpResponse multipart = runTask(m_client->post(
            QStringLiteral("/echo"),
            HttpBody::multipart({HttpMultipartPart::field(QStringLiteral("note"), QStringLiteral("Привет")),
                                 HttpMultipartPart::fileFromPath(QStringLiteral("file"), file.fileName(),
                                                                 QStringLiteral("notes.txt"), "text/plain"),
                                 HttpMultipartPart::fileFromBytes(QStringLiteral("file"), "PNG", QStringLiteral("a b.png"),
                                                                  "image/png")}),
            options));
        const QJsonObject echoed = multipart.jsonObject();
        QCOMPARE(pairValue(echoed.value(QStringLiteral("form")).toArray(), QStringLiteral("note")), QStringLiteral("Привет"));
        const QJsonArray files = echoed.value(QStringLiteral("files")).toArray();
        // Both files use the field name "file", and neither may replace the other. Their order is
        // kept as well, which the index checks below rely on.
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0].toObject().value(QStringLiteral("file_name")).toString(), QStringLiteral("notes.txt"));
        QCOMPARE(files[0].toObject().value(QStringLiteral("size")).toInt(), 150'000);
        QCOMPARE(files[1].toObject().value(QStringLiteral("file_name")).toString(), QStringLiteral("a b.png"));
        QCOMPARE(files[1].toObject().value(QStringLiteral("content_type")).toString(), QStringLiteral("image/png"));
        // The total counts the whole multipart body, with boundaries, part headers and the other
        // parts, so it has to exceed the 150,000 bytes of the file alone. The last report must
        // then have reached that total.
        QVERIFY2(lastTotal > 150'000, qPrintable(QStringLiteral("%1 of %2").arg(lastSent).arg(lastTotal)));
        QCOMPARE(lastSent, lastTotal);
    }

    void headAndPatchWithRawBodyToAbsoluteUrls()
    {
        HttpClient plain;  // no base URL, no interceptors
        // The path argument is a full URL here, and without a base URL it has to be used as it
        // stands.
        const HttpResponse head = runTask(plain.head(m_fixture->url() + QStringLiteral("/echo")));
        QCOMPARE(head.statusCode, 200);
        QVERIFY(head.body.isEmpty());
        // A reply to HEAD announces the length of a body that never follows. The client must not
        // take that for a body cut short.
        QVERIFY(head.header("Content-Length").toInt() > 0);

        // The length is given because the data starts with a zero byte: built from the bare
        // literal, the array would end there and be empty. Three escapes, a blank and "binary"
        // make 10 bytes.
        const QByteArray chunk("\x00\x01\xff binary", 10);
        const HttpResponse patch = runTask(plain.patch(m_fixture->url() + QStringLiteral("/echo"),
                                                       HttpBody::bytes(chunk, "application/offset+octet-stream")));
        QCOMPARE(patch.jsonObject().value(QStringLiteral("method")).toString(), QStringLiteral("PATCH"));
        QCOMPARE(server().requestLog().last().body, chunk);
        QCOMPARE(server().requestLog().last().header("Content-Type"), QByteArray("application/offset+octet-stream"));
    }

    void statusOutsideSuccessCarriesTheReply()
    {
        server().failNext(QStringLiteral("/echo"), 1, 400,
                          {{QStringLiteral("result"), QStringLiteral("error")},
                           {QStringLiteral("msg"), QStringLiteral("Bad narrow")},
                           {QStringLiteral("code"), QStringLiteral("BAD_NARROW")}});
        const auto failure = httpFailure(m_client->get(QStringLiteral("/echo")));
        // A failed QVERIFY leaves the slot, so the dereferences below are reached only when there
        // is an exception to look at.
        QVERIFY(failure);
        QCOMPARE(failure->type(), HttpException::Type::BadResponse);
        QCOMPARE(failure->status(), 400);
        QCOMPARE(failure->header("content-type"), QByteArray("application/json"));
        QVERIFY(failure->body().contains("BAD_NARROW"));
        QVERIFY(failure->request());
        // The exception carries the request with the path as the caller gave it, not the resolved
        // URL.
        QCOMPARE(failure->request()->path, QStringLiteral("/echo"));

        // A caller may widen what counts as success.
        server().failNext(QStringLiteral("/echo"), 1, 302);
        HttpRequestOptions options;
        // 302 is below 400, so this reply is returned to the caller instead of being thrown as
        // BadResponse.
        options.validateStatus = [](int status) { return status < 400; };
        QCOMPARE(runTask(m_client->get(QStringLiteral("/echo"), {}, options)).statusCode, 302);
    }

    void timeoutCancelAndDropAreToldApart()
    {
        server().delayNext(QStringLiteral("/echo"), 1, 2s);
        HttpRequestOptions timed;
        // A tenth of the 2 s the server holds the reply back, so the timeout fires well before an
        // answer could arrive.
        timed.receiveTimeout = 200ms;
        auto failure = httpFailure(m_client->get(QStringLiteral("/echo"), {}, timed));
        QVERIFY(failure);
        QCOMPARE(failure->type(), HttpException::Type::ReceiveTimeout);

        server().delayNext(QStringLiteral("/echo"), 1, 2s);
        HttpRequestOptions cancellable;
        cancellable.cancelToken = std::make_shared<HttpCancelToken>();
        // The timer fires from the event loop while the request below is waiting. The lambda's
        // copy of the shared pointer keeps the token alive until then.
        QTimer::singleShot(100ms, cancellable.cancelToken.get(), [token = cancellable.cancelToken] {
            token->cancel(QStringLiteral("left the chat"));
        });
        failure = httpFailure(m_client->get(QStringLiteral("/echo"), {}, cancellable));
        QVERIFY(failure);
        QCOMPARE(failure->type(), HttpException::Type::Cancelled);
        QCOMPARE(failure->message(), QStringLiteral("left the chat"));

        // A token cancelled before the request: nothing is sent.
        const qsizetype before = server().requestLog().size();
        // The same options are used again: a token stays cancelled once cancel() was called.
        failure = httpFailure(m_client->get(QStringLiteral("/echo"), {}, cancellable));
        QCOMPARE(failure->type(), HttpException::Type::Cancelled);
        QCOMPARE(server().requestLog().size(), before);

        // Qt resends an idempotent request once when a kept-alive connection
        // closes, so every attempt is dropped.
        server().dropNext(QStringLiteral("/echo"), 3);
        failure = httpFailure(m_client->get(QStringLiteral("/echo")));
        QVERIFY(failure);
        QCOMPARE(failure->type(), HttpException::Type::Connection);
    }

    // A connection that ends before the announced length is no answer, kept
    // in memory or streamed to a sink alike: a slow or failing host never
    // passes a part of a body (a part of a download) off as the whole.
    void aBodyCutShortIsAConnectionFailure_data()
    {
        QTest::addColumn<bool>("streamed");
        QTest::newRow("buffered") << false;
        QTest::newRow("streamed") << true;
    }
    void aBodyCutShortIsAConnectionFailure()
    {
        QFETCH(bool, streamed);
        ScriptedServer host;
        // Announces 4096 bytes but has 1000 to give, so 3096 never come.
        host.answer("/cut", {200, {{"Content-Length", "4096"}}, QByteArray(1000, 'x'), false});
        host.answer("/whole", {200, {}, QByteArray(1000, 'x')});
        HttpClient client(HttpClientOptions{host.origin(), 0ms, false});
        QByteArray sunk;
        HttpRequestOptions options;
        // With onReceiveData set, the body goes to the sink piece by piece, and the final check
        // looks there and not at the response's body.
        if (streamed)
            options.onReceiveData = [&sunk](const QByteArray& bytes) { sunk += bytes; };

        const auto failure = httpFailure(client.get(QStringLiteral("/cut"), {}, options));
        QVERIFY(failure);
        QCOMPARE(failure->type(), HttpException::Type::Connection);

        // The sink may already hold bytes that came before the cut. They must not be counted with
        // the second reply, which is compared with exactly 1000 bytes.
        sunk.clear();
        const HttpResponse whole = runTask(client.get(QStringLiteral("/whole"), {}, options));
        QCOMPARE(whole.statusCode, 200);
        QCOMPARE(streamed ? sunk : whole.body, QByteArray(1000, 'x'));
    }

    void aRateLimitIsWaitedOutAndTheRequestSentOnce_data()
    {
        QTest::addColumn<int>("limitedReplies");
        QTest::addColumn<double>("retryAfter");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("requestsSent");
        // The columns are the number of 429 replies, the wait they ask for in seconds, whether the
        // caller gets a reply, and how many requests reach the server. Two 429s still mean two
        // requests: the second one goes to the caller instead of starting another wait.
        QTest::newRow("one 429: waited, sent again") << 1 << 0.3 << true << 2;
        QTest::newRow("429 twice: sent again once only") << 2 << 0.2 << false << 2;
        QTest::newRow("wait above the cap: fails at once") << 1 << 5.0 << false << 1;
    }
    void aRateLimitIsWaitedOutAndTheRequestSentOnce()
    {
        QFETCH(int, limitedReplies);
        QFETCH(double, retryAfter);
        QFETCH(bool, succeeds);
        QFETCH(int, requestsSent);
        // The fourth value caps the wait at 1 s: 0.3 s and 0.2 s fit below it and are waited out,
        // 5 s does not.
        m_client = std::make_unique<HttpClient>(HttpClientOptions{m_fixture->url(), 0ms, true, 1s});
        QStringList journal;
        // The journal is local while m_client lives on until cleanup(), so no request may go
        // through this client once the slot has returned.
        m_client->addInterceptor(std::make_shared<RecordingInterceptor>(journal, QStringLiteral("hook")));
        server().rateLimitNext(QStringLiteral("/echo"), limitedReplies, retryAfter);

        QElapsedTimer clock;
        clock.start();
        std::optional<HttpException> failure;
        try {
            runTask(m_client->post(QStringLiteral("/echo"), HttpBody::form({{QStringLiteral("content"), QStringLiteral("hi")}})));
        } catch (const HttpException& error) {
            failure = error;
        }
        // Read before the checks below, so that it covers the request alone.
        const qint64 elapsed = clock.elapsed();

        QCOMPARE(int(server().requestsTo(QStringLiteral("/echo")).size()), requestsSent);
        QCOMPARE(!failure, succeeds);
        // Only the last outcome reaches the hooks.
        QCOMPARE(journal.size(), 2);
        if (requestsSent == 2) {
            const auto log = server().requestsTo(QStringLiteral("/echo"));
            // Measured between arrivals at the server: a wait of 0.3 s has to show a gap of at
            // least 280 ms, as 20 ms are allowed for timer and clock rounding.
            QVERIFY2(log[0].arrivedAt.msecsTo(log[1].arrivedAt) >= qint64(retryAfter * 1000) - 20,
                     qPrintable(QString::number(log[0].arrivedAt.msecsTo(log[1].arrivedAt))));
            // The form body has to be sent again in full, not left empty because the first attempt
            // used it up.
            QCOMPARE(log[1].body, log[0].body);
        } else {
            // Not waited out: well before the wait asked for, however busy the machine.
            QVERIFY2(elapsed < qint64(retryAfter * 1000) / 2, qPrintable(QString::number(elapsed)));
        }
        if (failure) {
            QCOMPARE(failure->status(), 429);
            QVERIFY(failure->body().contains("API usage exceeded rate limit"));
        }
    }

    void aCancelEndsTheRateLimitWait()
    {
        // This client keeps its default cap, and 30 s has to lie within it. Otherwise the 429
        // would be passed on at once and there would be no wait to cancel.
        server().rateLimitNext(QStringLiteral("/echo"), 1, 30.0);
        HttpRequestOptions cancellable;
        cancellable.cancelToken = std::make_shared<HttpCancelToken>();
        QTimer::singleShot(100ms, cancellable.cancelToken.get(), [token = cancellable.cancelToken] {
            token->cancel(QStringLiteral("closed"));
        });
        QElapsedTimer clock;
        clock.start();
        const auto failure = httpFailure(m_client->get(QStringLiteral("/echo"), {}, cancellable));
        QVERIFY(failure);
        QCOMPARE(failure->type(), HttpException::Type::Cancelled);
        // Far above the 100 ms after which the token is cancelled and far below the 30 s asked
        // for, so a slow machine does not fail the case.
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(int(server().requestsTo(QStringLiteral("/echo")).size()), 1);
    }

    void interceptorsRunInOrderAndARejectionSkipsErrorHooks()
    {
        QStringList journal;
        auto first = std::make_shared<RecordingInterceptor>(journal, QStringLiteral("first"));
        auto second = std::make_shared<RecordingInterceptor>(journal, QStringLiteral("second"));
        first->addHeader = "X-Step";
        second->addHeader = "X-Step";  // the later one wins
        m_client->addInterceptor(first);
        m_client->addInterceptor(second);

        runTask(m_client->get(QStringLiteral("/echo")));
        // The response hooks run in the order the interceptors were added, the same as the request
        // hooks, not in reverse.
        QCOMPARE(journal, (QStringList{"first:request", "second:request", "first:response", "second:response"}));
        QCOMPARE(server().requestLog().last().header("X-Step"), QByteArray("second"));

        journal.clear();
        server().failNext(QStringLiteral("/echo"), 1, 500);
        QVERIFY(httpFailure(m_client->get(QStringLiteral("/echo"))));
        QCOMPARE(journal, (QStringList{"first:request", "second:request", "first:error", "second:error"}));

        journal.clear();
        // Takes effect at once, as the client holds the same object through its shared pointer.
        first->reject = true;
        const qsizetype before = server().requestLog().size();
        const auto failure = httpFailure(m_client->get(QStringLiteral("/echo")));
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("rejected by first"));
        // A throw from a request hook goes straight to the caller: the second interceptor is not
        // asked, and no error hook runs, not even the first one's own.
        QCOMPARE(journal, QStringList{"first:request"});
        QCOMPARE(server().requestLog().size(), before);
    }

    void cookiesAreNeverStoredNorAdded()
    {
        // Mounted at the root because this client's base URL is the bare origin, with no API path.
        server().router().add("GET", QStringLiteral("/set-cookie"), devserver::Access::Public,
                              [](const devserver::ExchangePtr& exchange) {
                                  auto response = devserver::Response::success();
                                  response.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("sessionid=abc; Path=/")));
                                  exchange->respond(response);
                              },
                              devserver::Mount::Root);
        runTask(m_client->get(QStringLiteral("/set-cookie")));
        // Qt's default cookie jar would return the cookie just received to the same host on this
        // request.
        runTask(m_client->get(QStringLiteral("/echo")));
        QVERIFY(server().requestLog().last().header("Cookie").isEmpty());

        HttpRequestOptions options;
        options.headers = {{"Cookie", "a=1; b=2"}};
        runTask(m_client->get(QStringLiteral("/echo"), {}, options));
        // A Cookie header given by the caller goes out unchanged.
        QCOMPARE(server().requestLog().last().header("Cookie"), QByteArray("a=1; b=2"));
    }
};

// Runs the cases under a QCoreApplication, which gives them an event loop without a display. The
// .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
