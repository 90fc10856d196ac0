/*
 * Runs a table of captured exceptions through the two RequestFailure questions and compares both
 * answers with the row. The failures are wrapped as std::exception_ptr without being thrown, so
 * HTTP errors, the program's own errors and foreign exceptions fit in one column. The answers are
 * independent of each other, and the rows cover all four combinations.
 */
#include "core/errors/http_exception.h"
#include "core/errors/request_failure.h"
#include "core/errors/state_error.h"
#include "core/errors/wire_format_error.h"

#include <QtTest>
#include <stdexcept>

// Lets QTest store the pointer in a data column and fetch it back through the meta-type system.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

std::exception_ptr reply(int status)
{
    return std::make_exception_ptr(
        HttpException(HttpException::Type::BadResponse, QStringLiteral("reply"), QUrl(), status));
}

std::exception_ptr http(HttpException::Type type)
{
    return std::make_exception_ptr(HttpException(type, QStringLiteral("request")));
}

} // namespace

// Whether a failed request may have been done by the server, and whether
// asking again may succeed: a send that may have arrived must not be handed
// back for a second send, and a refused draft write must not loop.
class TstRequestFailure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersBothQuestions_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<bool>("mayHaveHappened");
        QTest::addColumn<bool>("worthRetrying");
        // No answer came back, so the server may or may not have acted, and another try may get
        // through.
        QTest::newRow("time-out") << http(HttpException::Type::ReceiveTimeout) << true << true;
        QTest::newRow("connection lost") << http(HttpException::Type::Connection) << true << true;
        QTest::newRow("server error") << reply(500) << true << true;
        QTest::newRow("bad gateway") << reply(502) << true << true;
        // A 429 turns the request away for now: nothing was done, but a later try may succeed. A
        // 400 would be refused again.
        QTest::newRow("too many requests") << reply(429) << false << true;
        QTest::newRow("bad request") << reply(400) << false << false;
        QTest::newRow("not signed in") << reply(401) << false << false;
        // A bad response lacking a status gives no sign of a server error, so both answers are no,
        // unlike for a 500.
        QTest::newRow("reply without a status")
            << std::make_exception_ptr(HttpException(HttpException::Type::BadResponse, QStringLiteral("x")))
            << false << false;
        QTest::newRow("cancelled here") << http(HttpException::Type::Cancelled) << false << false;
        QTest::newRow("refused before sending") << http(HttpException::Type::Rejected) << false << false;
        // An answer did arrive, so the work may be done even though its content could not be read.
        QTest::newRow("unreadable answer")
            << std::make_exception_ptr(WireFormatError(QStringLiteral("no id"))) << true << false;
        QTest::newRow("own fault") << std::make_exception_ptr(StateError(QStringLiteral("closed"))) << false
                                   << false;
        QTest::newRow("foreign exception") << std::make_exception_ptr(std::runtime_error("x")) << false << false;
    }

    void answersBothQuestions()
    {
        QFETCH(std::exception_ptr, failure);
        // QTEST compares with the column of that name in the current row, so the text must match
        // the one given to addColumn.
        QTEST(RequestFailure::mayHaveHappened(failure), "mayHaveHappened");
        QTEST(RequestFailure::worthRetrying(failure), "worthRetrying");
    }
};

QTEST_GUILESS_MAIN(TstRequestFailure)
#include "tst_request_failure.moc"
