/*
 * Checks how an error body becomes a ServerExceptionDto and then a ServerExceptionEntity, both of
 * which can be thrown. Literal bodies are read with fromBody, then compared field by field,
 * written back as compact text, or expected to fail with an exact message. The tests share no
 * state.
 */
#include "data/common/dto/response_dto.h"
#include "data/common/dto/server_exception_dto.h"
#include "support/task_helpers.h"

#include <QtTest>

class TestServerException : public QObject {
    Q_OBJECT

private slots:
    void optionalKeysStayAbsentAndAreNotWrittenBack()
    {
        const auto dto = ServerExceptionDto::fromBody(
            R"({"msg":"Channel already exists","result":"error","code":"CHANNEL_ALREADY_EXISTS"})");
        QCOMPARE(dto.msg, QString("Channel already exists"));
        QCOMPARE(dto.result, QString("error"));
        QCOMPARE(dto.code, std::optional<QString>("CHANNEL_ALREADY_EXISTS"));
        // Keys that are not in the body have no value, and the text written below leaves them out
        // instead of writing null.
        QCOMPARE(dto.varName, std::nullopt);
        QCOMPARE(dto.parameters, std::nullopt);
        QCOMPARE(dto.retryAfter, std::nullopt);
        QCOMPARE(dto.toJson().toCompactJson(),
                 QByteArray(R"({"msg":"Channel already exists","result":"error","code":"CHANNEL_ALREADY_EXISTS"})"));
    }

    void everyKeyWrittenBackInOrder()
    {
        // The input lists the keys in reverse, so the expected output order has to come from the
        // writer and cannot be copied from the body.
        const auto dto = ServerExceptionDto::fromBody(
            R"({"retry-after":0.5,"parameters":"p","var_name":"topic","code":"BAD_REQUEST","result":"error","msg":"m"})");
        QCOMPARE(dto.toJson().toCompactJson(),
                 QByteArray(R"({"msg":"m","result":"error","code":"BAD_REQUEST","var_name":"topic","parameters":"p","retry-after":0.5})"));
    }

    void retryAfterIsFloatingPoint()
    {
        // The body holds a whole number, while the row above uses 0.5; both must end up as a
        // double.
        const auto dto = ServerExceptionDto::fromBody(R"({"msg":"slow down","result":"error","retry-after":3})");
        QCOMPARE(dto.retryAfter, std::optional<double>(3.0));
        const QJsonValue written = dto.toJson().toJsonValue().toObject().value("retry-after");
        QVERIFY(written.isDouble());
        QCOMPARE(written.toDouble(), 3.0);
    }

    void toEntityKeepsMessageAndCode()
    {
        const auto entity = ServerExceptionDto::fromBody(R"({"msg":"m","result":"error","code":"X"})").toEntity();
        QCOMPARE(entity.msg, QString("m"));
        QCOMPARE(entity.code, std::optional<QString>("X"));
        // The text behind what() is UTF-8 and equals the server's message, so generic handlers
        // show the same words.
        QCOMPARE(QString::fromUtf8(entity.what()), QString("m"));
        // Both travel as errors.
        QVERIFY_THROWS_EXCEPTION(ServerExceptionEntity, throw entity);
        // The record is caught through AppError, so a handler for that base type also covers it.
        QVERIFY_THROWS_EXCEPTION(AppError, throw ServerExceptionDto("m", "error"));
    }

    void badBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("no msg") << QByteArray(R"({"result":"error"})")
                                << "Missing required key \"msg\" (expected a string)";
        QTest::newRow("msg not text") << QByteArray(R"({"msg":1,"result":"error"})")
                                      << "Key \"msg\" holds a number, expected a string";
        QTest::newRow("retry-after text") << QByteArray(R"({"msg":"","result":"error","retry-after":"3"})")
                                          << "Key \"retry-after\" holds a string, expected a number";
        QTest::newRow("code not text") << QByteArray(R"({"msg":"","result":"error","code":5})")
                                       << "Key \"code\" holds a number, expected a string";
        // This is valid JSON, so it gets past the parser and fails on the type of the root.
        QTest::newRow("not an object") << QByteArray(R"(["msg"])") << "Expected a JSON object, found an array";
        // Not JSON at all: the parser stops before any key is looked at, and Qt's own error text
        // follows the prefix.
        QTest::newRow("html page") << QByteArray("<h1>Bad Gateway</h1>") << "Malformed JSON: illegal number";
    }

    void badBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QCOMPARE(thrownMessage([&] { ServerExceptionDto::fromBody(body); }), message);
    }

    void emptyMessageEnvelopeDecodes()
    {
        // A required key has to be present, but its text may be empty, as it is in successful
        // replies.
        const auto envelope = ResponseDto::readEnvelope(JsonReader(JsonReader::parseObject(R"({"msg":"","result":"success"})")));
        QCOMPARE(envelope.msg, QString());
        QCOMPARE(envelope.result, QString("success"));
    }
};

QTEST_GUILESS_MAIN(TestServerException)
#include "tst_server_exception.moc"
