/*
 * Checks what the log may keep: a bounded history of records, with credentials masked out of
 * headers, bodies and addresses. The AppLogger cases each build a fresh logger and read back its
 * history, while the masking cases call the CredentialMasking functions directly, with no logger
 * in between. Three of the masking cases are tables that pair an input with the exact result
 * expected, so a row fails both when a secret slips through and when harmless text changes.
 */
#include "core/logger/app_logger.h"
#include "core/logger/credential_masking.h"

// Qt Test runs the private slots as tests, but a slot ending in _data fills the table for the slot
// of the same name without that suffix, which then runs once per row. QFETCH looks a column up by
// name and type, so the two must change together.
class TestAppLogger : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheLastThousandRecords()
    {
        AppLogger logger;
        // The spy has to be attached before the first log call, since it counts just the signals
        // emitted after it connects.
        QSignalSpy added(&logger, &AppLogger::recordAdded);
        // Records 0 to 1004 are five more than the history holds, so 0 to 4 must fall off the
        // front and "5" becomes the oldest. The signal count stays at 1005, because dropping old
        // records must not silence new ones.
        for (int i = 0; i < 1005; ++i)
            logger.log(LogRecord{LogRecord::Kind::HttpRequest, QString::number(i)});
        QCOMPARE(added.size(), 1005);
        const QList<LogRecord> history = logger.history();
        QCOMPARE(history.size(), 1000);
        QCOMPARE(history.first().message, QStringLiteral("5"));
        QCOMPARE(history.last().message, QStringLiteral("1004"));
        // The test sets just kind and message, so a valid time shows that a record gets one
        // without the caller's help.
        QVERIFY(history.last().time.isValid());
    }

    void routeRecords()
    {
        AppLogger logger;
        logger.logRoute(true, QStringLiteral("/messenger"));
        // Arguments go on a second line of the message; the call above passes none and must get no
        // such line.
        logger.logRoute(false, QStringLiteral("/chat"), QStringLiteral("{chatId: 1}"));
        QCOMPARE(logger.history()[0].message, QStringLiteral("Open route named /messenger"));
        QCOMPARE(logger.history()[1].message, QStringLiteral("Close route named /chat\nArguments: {chatId: 1}"));
    }

    void headersAreMasked_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("masked");
        QTest::newRow("authorization") << QByteArray("Authorization") << QByteArray("Basic YTpi") << QByteArray("***");
        QTest::newRow("csrf header") << QByteArray("X-CSRFToken") << QByteArray("tok") << QByteArray("***");
        // Cookie names stay readable and each value is masked on its own, so the log still shows
        // which cookies were sent.
        QTest::newRow("cookie") << QByteArray("Cookie") << QByteArray("django_language=ru; __Host-sessionid=s")
                                << QByteArray("django_language=***; __Host-sessionid=***");
        // One value carries two cookies parted by a newline. In each, just the first name=value
        // pair is secret; Path, HttpOnly and Secure must survive. The lower-case header name must
        // match too.
        QTest::newRow("set-cookie keeps attributes")
            << QByteArray("set-cookie") << QByteArray("sessionid=s; Path=/; HttpOnly\ncsrftoken=c; Secure")
            << QByteArray("sessionid=***; Path=/; HttpOnly\ncsrftoken=***; Secure");
        QTest::newRow("other header") << QByteArray("Content-Type") << QByteArray("text/html") << QByteArray("text/html");
    }
    void headersAreMasked()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, masked);
        QCOMPARE(CredentialMasking::headers({{name, value}}).first().second, masked);
    }

    void bodiesAndUrlsAreMasked()
    {
        // The body has to be split at & before it is percent-decoded. Decoding first would turn
        // p%26w into p&w, and the w would stay in the log as a field of its own.
        QCOMPARE(CredentialMasking::formBody("username=a%40b&password=p%26w"), QStringLiteral("username=a@b&password=***"));
        // The expected keys are in alphabetical order because QJsonObject sorts them, so msg moves
        // ahead of nested.
        QCOMPARE(*CredentialMasking::jsonBody(R"({"api_key":"K","nested":[{"password":"P"}],"msg":""})"),
                 QStringLiteral(R"({"api_key":"***","msg":"","nested":[{"password":"***"}]})"));
        // The secret's name and its value sit in separate attributes here, so looking for
        // name=value pairs alone would miss it.
        QCOMPARE(CredentialMasking::textBody(QStringLiteral(R"(<input type="hidden" name="csrfmiddlewaretoken" value="SECRET">)")),
                 QStringLiteral(R"(<input type="hidden" name="csrfmiddlewaretoken" value="***">)"));
        // The harmless next=%2F must keep its encoding, so the address is not decoded as a whole.
        QCOMPARE(CredentialMasking::url(QUrl(QStringLiteral("https://x/login?desktop_flow_otp=abc&next=%2F"))),
                 QStringLiteral("https://x/login?desktop_flow_otp=***&next=%2F"));
        // Without a secret the address stays as it was, less any user info.
        QCOMPARE(CredentialMasking::url(QUrl(QStringLiteral("https://u:p@x/api/v1/events?queue_id=1%3Aa&last_event_id=-1"))),
                 QStringLiteral("https://x/api/v1/events?queue_id=1%3Aa&last_event_id=-1"));
        QCOMPARE(CredentialMasking::url(QUrl(QStringLiteral("https://u:p@x/api/v1/users/me?api_key=k"))),
                 QStringLiteral("https://x/api/v1/users/me?api_key=***"));
    }

    // Texts with and without a secret's name, in any case and nesting: those
    // without one pass unchanged, every secret is masked.
    void textAndJsonSecretsAreMasked_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no secret, json laid out compact") << QByteArray(R"({ "b": 1, "a": "x y" })")
                                                          << QStringLiteral(R"({"a":"x y","b":1})");
        QTest::newRow("no secret, plain text") << QByteArray("all is well") << QStringLiteral("all is well");
        QTest::newRow("escaped field name") << QByteArray(R"({"events":[{"p\u0061ssword":"P"}]})")
                                            << QStringLiteral(R"({"events":[{"password":"***"}]})");
        QTest::newRow("field name in capitals") << QByteArray(R"([{"TOKEN":"T","id":1}])")
                                                << QStringLiteral(R"([{"TOKEN":"***","id":1}])");
        // The masked value runs up to the space, so the semicolon after abc goes with it.
        QTest::newRow("secret within a text value") << QByteArray(R"({"msg":"API_Key=abc; rest"})")
                                                    << QStringLiteral(R"({"msg":"API_Key=*** rest"})");
        QTest::newRow("plain text secret, mixed case") << QByteArray("PassWord: hunter2 end")
                                                       << QStringLiteral("PassWord: *** end");
    }
    void textAndJsonSecretsAreMasked()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        const std::optional<QString> json = CredentialMasking::jsonBody(body);
        // When jsonBody gives no value the body is masked as plain text, so one table covers both
        // paths.
        QCOMPARE(json.value_or(CredentialMasking::textBody(QString::fromUtf8(body))), logged);
    }

    // The quick look that lets a text through unmasked: it finds a secret's
    // name in any case, within any text, or a JSON escape that may spell one.
    void secretNamesAreFoundInAnyCase_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("mayName");
        QTest::newRow("an event poll's reply") << QByteArray(R"({"events":[{"type":"message","id":5}]})") << false;
        QTest::newRow("an event poll's query") << QByteArray("queue_id=1:a&last_event_id=-1") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a name cut in two") << QByteArray("pass word") << false;
        QTest::newRow("lower case") << QByteArray("password=p") << true;
        QTest::newRow("capitals") << QByteArray(R"({"API_KEY":1})") << true;
        // The Cyrillic letters are multi-byte in UTF-8 and must not upset the search around them.
        QTest::newRow("mixed case within UTF-8 text") << QString::fromUtf8("привет SeCrEt мир").toUtf8() << true;
        QTest::newRow("the last name at the very end") << QByteArray("x csrftoken") << true;
        // An escape counts as a possible name without being decoded: a needless yes costs just a
        // full masking pass, while a wrong no would let the secret through.
        QTest::newRow("a JSON escape") << QByteArray(R"({"p\u0061ss":1})") << true;
        QTest::newRow("a JSON escape in capitals") << QByteArray(R"({"p\U0061ss":1})") << true;
    }
    void secretNamesAreFoundInAnyCase()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, mayName);
        // The view reads the bytes in place without converting them, so text has to outlive the
        // call.
        QCOMPARE(CredentialMasking::mayNameSecret(QLatin1StringView(text)), mayName);
    }

    void addressesWithSecretsInCapitalsAreMasked()
    {
        QCOMPARE(CredentialMasking::url(QUrl(QStringLiteral("https://x/api/v1/users/me?API_KEY=k&a=1"))),
                 QStringLiteral("https://x/api/v1/users/me?API_KEY=***&a=1"));
    }
};

// The moc output is included after the class because Q_OBJECT is used in a source file rather than
// a header.
QTEST_GUILESS_MAIN(TestAppLogger)
#include "tst_app_logger.moc"
