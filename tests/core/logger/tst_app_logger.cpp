#include "core/logger/app_logger.h"
#include "core/logger/credential_masking.h"

class TestAppLogger : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheLastThousandRecords()
    {
        AppLogger logger;
        QSignalSpy added(&logger, &AppLogger::recordAdded);
        for (int i = 0; i < 1005; ++i)
            logger.log(LogRecord{LogRecord::Kind::HttpRequest, QString::number(i)});
        QCOMPARE(added.size(), 1005);
        const QList<LogRecord> history = logger.history();
        QCOMPARE(history.size(), 1000);
        QCOMPARE(history.first().message, QStringLiteral("5"));
        QCOMPARE(history.last().message, QStringLiteral("1004"));
        QVERIFY(history.last().time.isValid());
    }

    void routeRecords()
    {
        AppLogger logger;
        logger.logRoute(true, QStringLiteral("/messenger"));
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
        QTest::newRow("cookie") << QByteArray("Cookie") << QByteArray("django_language=ru; __Host-sessionid=s")
                                << QByteArray("django_language=***; __Host-sessionid=***");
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
        QCOMPARE(CredentialMasking::formBody("username=a%40b&password=p%26w"), QStringLiteral("username=a@b&password=***"));
        QCOMPARE(*CredentialMasking::jsonBody(R"({"api_key":"K","nested":[{"password":"P"}],"msg":""})"),
                 QStringLiteral(R"({"api_key":"***","msg":"","nested":[{"password":"***"}]})"));
        QCOMPARE(CredentialMasking::textBody(QStringLiteral(R"(<input type="hidden" name="csrfmiddlewaretoken" value="SECRET">)")),
                 QStringLiteral(R"(<input type="hidden" name="csrfmiddlewaretoken" value="***">)"));
        QCOMPARE(CredentialMasking::url(QUrl(QStringLiteral("https://x/login?desktop_flow_otp=abc&next=%2F"))),
                 QStringLiteral("https://x/login?desktop_flow_otp=***&next=%2F"));
    }
};

QTEST_GUILESS_MAIN(TestAppLogger)
#include "tst_app_logger.moc"
