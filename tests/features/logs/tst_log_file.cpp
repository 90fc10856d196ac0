/*
 * Follows a log record from its text form to the bytes on disk. The first tests compare the
 * formatter's output with exact strings, the next ones use the desktop writer directly on a
 * temporary folder, and the last two put a cubit between the logger and a writer. A writer has to
 * finish init before append has any effect, so the tests wait for init or for the cubit's path
 * first. Writing is queued, so file contents are either polled or read after the writer has been
 * destroyed, which waits for the queue.
 */
#include "core/logger/app_logger.h"
#include "core/logger/credential_masking.h"
#include "features/logs/desktop_log_file_writer.h"
#include "features/logs/log_record_text.h"
#include "features/logs/logs_cubit.h"
#include "support/task_helpers.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Lets the type be a column of test data. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString separator(61, QLatin1Char('-'));

// The default time is the one the shared head in recordText_data spells out; change both together.
LogRecord record(LogRecord::Kind kind, QString message, QString body = {}, bool json = false,
                 QTime time = QTime(9, 5, 7, 42))
{
    LogRecord r;
    r.kind = kind;
    r.message = std::move(message);
    r.body = std::move(body);
    r.bodyIsJson = json;
    r.time = QDateTime(QDate(2026, 3, 1), time);
    return r;
}

// A file that cannot be opened reads as empty, so the QTRY checks can poll while it does not exist
// yet.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A writer whose start-up ends only when the test says so.
class HeldWriter : public QObject, public LogFileWriter {
    Q_OBJECT
public:
    QCoro::Task<void> init() override
    {
        // Start-up hangs here until the signal comes. A signal emitted before this wait has begun
        // is lost, so the test must start init first.
        co_await qCoro(this, &HeldWriter::released);
        m_path = QStringLiteral("/held/halvory_logs");
    }
    void append(const QString& text) override
    {
        // Without a path the text is dropped and not kept for later, so a record that comes too
        // early leaves no trace in written.
        if (m_path)
            written << text;
    }
    std::optional<QString> filePath() const override { return m_path; }

    QStringList written;

Q_SIGNALS:
    void released();

private:
    std::optional<QString> m_path;
};

} // namespace

class TestLogFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordText_data()
    {
        QTest::addColumn<LogRecord>("record");
        QTest::addColumn<std::optional<QString>>("text");
        using K = LogRecord::Kind;
        // 9:05:07.042 comes out with the hour and the milliseconds unpadded, but minutes and
        // seconds in two digits.
        const QString head = QStringLiteral(" | 9:05:07 42ms | ");
        auto text = [&](const QString& type, const QString& rest) {
            return std::optional<QString>(type + head + rest + QLatin1Char('\n') + separator);
        };

        QTest::newRow("route push") << record(K::Route, "Open route named /messenger")
                                    << text("route", "Open route named /messenger");
        QTest::newRow("route pop") << record(K::Route, "Close route named /messenger")
                                   << text("route", "Close route named /messenger");
        QTest::newRow("arguments on the same line")
            << record(K::Route, "Open route named /chat\nArguments: {chatId: 5}")
            << text("route", "Open route named /chat Arguments: {chatId: 5}");
        // Any run of white space, the Unicode line separator included, becomes one space, and the
        // ends are trimmed. That keeps a message on one line, which aBurstKeepsItsOrder relies on
        // when it counts lines.
        QTest::newRow("line feed, line separator and runs")
            << record(K::HttpRequest, QString::fromUtf8("  a\n\u2028 b\t\tc \r\n"))
            << text("http-request", "a b c");
        // Brackets, commas and an escaped quote inside strings must not break the line, and empty
        // objects and arrays stay closed on one line.
        QTest::newRow("nested object body")
            << record(K::HttpResponse, "https://h/api/v1/users/me",
                      "{\"a\":{\"b\":[1,\"x, y: {z}\"],\"c\":{}},\"d\":[],\"e\":\"q\\\"}\"}", true)
            << text("http-response", "https://h/api/v1/users/me\nresponse: {\n"
                                     "  \"a\": {\n    \"b\": [\n      1,\n      \"x, y: {z}\"\n    ],\n"
                                     "    \"c\": {}\n  },\n  \"d\": [],\n  \"e\": \"q\\\"}\"\n}");
        QTest::newRow("array body") << record(K::HttpResponse, "https://h/x", R"([{"a":1},[2]])", true)
                                    << text("http-response",
                                            "https://h/x\nresponse: [\n  {\n    \"a\": 1\n  },\n  [\n    2\n  ]\n]");
        QTest::newRow("text body verbatim") << record(K::HttpResponse, "https://h/x", "plain\n  text ")
                                            << text("http-response", "https://h/x\nresponse: plain\n  text ");
        // An empty body leaves out the whole "response:" line, not just its text.
        QTest::newRow("empty text body") << record(K::HttpResponse, "https://h/x", "")
                                         << text("http-response", "https://h/x");
        QTest::newRow("error with a reply") << record(K::HttpError, "https://h/x", R"({"msg":"no"})", true)
                                            << text("http-error", "https://h/x");
        // The body is left out although kind and JSON flag match the rows above that print theirs.
        QTest::newRow("sign-in reply") << record(K::HttpResponse, "https://h/api/v1/fetch_api_key",
                                                 R"({"api_key":"***"})", true)
                                       << text("http-response", "https://h/api/v1/fetch_api_key");
        QTest::newRow("midnight") << record(K::Route, "m", {}, false, QTime(0, 0))
                                  << std::optional<QString>("route | 0:00:00 0ms | m\n" + separator);
        QTest::newRow("evening") << record(K::Route, "m", {}, false, QTime(23, 59, 59, 999))
                                 << std::optional<QString>("route | 23:59:59 999ms | m\n" + separator);
        // A kind outside the enum gives no text at all, which differs from an empty text; so does
        // a message that is blank once trimmed.
        QTest::newRow("unknown kind") << record(static_cast<K>(99), "m") << std::optional<QString>();
        QTest::newRow("blank message") << record(K::Route, " \n\u2028 ") << std::optional<QString>();
        // The address is masked before it goes into the record: user and password are gone and the
        // key's value is starred, while the harmless parameter stays. The formatter then prints it
        // as it is.
        QTest::newRow("user info dropped")
            << record(K::HttpRequest, CredentialMasking::url(QUrl("https://u:p@h/x?api_key=k&a=1")))
            << text("http-request", "https://h/x?api_key=***&a=1");
    }
    void recordText()
    {
        QFETCH(LogRecord, record);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(LogRecordText::format(record), text);
    }

    // Our layout is Qt's indented one with half the indentation.
    void indentationAgreesWithQt()
    {
        // The keys are already in alphabetical order, the order in which QJsonDocument writes
        // them, so sorting cannot make the two results differ.
        const QByteArray compact =
            "{\"drafts\":[{\"content\":\"a\\nb\",\"id\":7,\"to\":[1,2],\"topic\":\"t\"}],"
            "\"msg\":\"\",\"result\":\"success\"}";
        QString qt = QString::fromUtf8(QJsonDocument::fromJson(compact).toJson(QJsonDocument::Indented)).trimmed();
        // Matches groups of four spaces at the start of a line only, so spaces inside values are
        // left alone. Eight leading spaces become four.
        static const QRegularExpression leading(QStringLiteral("^((?:    )+)"), QRegularExpression::MultilineOption);
        QString halved;
        qsizetype last = 0;
        for (auto it = leading.globalMatch(qt); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            halved += qt.mid(last, m.capturedStart() - last) + QString(m.capturedLength() / 2, QLatin1Char(' '));
            last = m.capturedEnd();
        }
        // The text after the last indented line, here the closing brace, still has to be copied.
        halved += qt.mid(last);
        QCOMPARE(LogRecordText::indentJson(QString::fromUtf8(compact)), halved);
    }

    void fileIsOwnerOnlyAndComesBack()
    {
        QTemporaryDir dir;
        DesktopLogFileWriter writer(dir.filePath("nested/logs"));
        runTask(writer.init());
        const QString path = writer.filePath().value_or(QString());
        QCOMPARE(path, dir.filePath("nested/logs/halvory_logs"));
        QVERIFY(QFile::exists(path));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ExeGroup;
        // Masks out the owner's bits, so the check is that neither the group nor others have any
        // access.
        QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(path).permissions() & QFileDevice::WriteOwner);

        writer.append("one");
        // Wait for this line before removing the file: a write still in the queue could otherwise
        // land in the new file.
        QTRY_COMPARE(readAll(path), QStringLiteral("one\n"));
        QVERIFY(QFile::remove(path));
        writer.append(QString::fromUtf8("two ☺"));
        QTRY_COMPARE(readAll(path), QString::fromUtf8("two ☺\n"));
        // The file made anew after the removal needs the same narrow permissions as the first one.
        QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    }

    void anExistingFileIsAppendedTo()
    {
        QTemporaryDir dir;
        {
            QFile file(dir.filePath("halvory_logs"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier\n");
        }
        {
            DesktopLogFileWriter writer(dir.path());
            runTask(writer.init());
            writer.append("later");
        }
        // The writer's end waits for what was queued.
        QCOMPARE(readAll(dir.filePath("halvory_logs")), QStringLiteral("earlier\nlater\n"));
    }

    void anUnwritableFolderGivesNoPath()
    {
        QTemporaryDir dir;
        // A plain file where the folder should be makes creating it fail for any user, even one
        // whom permission bits would not stop.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DesktopLogFileWriter writer(dir.filePath("file/logs"));
        runTask(writer.init());
        QCOMPARE(writer.filePath(), std::optional<QString>());
        writer.append("lost");  // nothing, and no crash

        LogsCubit cubit(std::make_shared<AppLogger>(),
                        std::make_unique<DesktopLogFileWriter>(dir.filePath("file/logs")));
        // Through the cubit the failed start-up must still end the task, with no path, instead of
        // leaving the caller waiting.
        QCOMPARE(runTask(cubit.getLogFilePath()), std::optional<QString>());
    }

    void rotatesPastTheLimit()
    {
        QTemporaryDir dir;
        constexpr qint64 cap = 4096;
        {
            DesktopLogFileWriter writer(dir.path(), cap);
            runTask(writer.init());
            // A record is 11 + 90 characters and a line feed, 102 bytes, so 4096 bytes hold at
            // most 40. Two files keep at most 80 of the 100, so the first records must be gone.
            for (int i = 0; i < 100; ++i)
                writer.append(QStringLiteral("record %1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(90, 'x'));
        }
        const QString current = readAll(dir.filePath("halvory_logs"));
        const QString older = readAll(dir.filePath("halvory_logs.1"));
        QVERIFY(QFileInfo(dir.filePath("halvory_logs")).size() <= cap);
        QVERIFY(QFileInfo(dir.filePath("halvory_logs.1")).size() <= cap);
        QVERIFY(current.endsWith(QStringLiteral("record 099 ") + QString(90, 'x') + '\n'));
        // The older file is the one just before the current, whole records only;
        // anything before it is gone.
        const int firstCurrent = current.mid(7, 3).toInt();
        QVERIFY(older.endsWith(QStringLiteral("record %1 ").arg(firstCurrent - 1, 3, 10, QLatin1Char('0'))
                               + QString(90, 'x') + '\n'));
        QVERIFY(!older.contains(QStringLiteral("record 000")));
        QVERIFY(older.startsWith(QStringLiteral("record ")));
    }

    void aBurstKeepsItsOrder()
    {
        QTemporaryDir dir;
        auto logger = std::make_shared<AppLogger>();
        LogsCubit cubit(logger, std::make_unique<DesktopLogFileWriter>(dir.path()));
        const std::optional<QString> path = runTask(cubit.getLogFilePath());
        QVERIFY(path);
        for (int i = 0; i < 1000; ++i)
            logger->log(record(LogRecord::Kind::HttpRequest, QStringLiteral("https://h/%1").arg(i)));
        // Each record ends with one separator line, so a thousand of them means the queue has been
        // written out.
        QTRY_COMPARE(readAll(*path).count(separator), 1000);
        const QStringList lines = readAll(*path).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2000);
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(lines[2 * i], QStringLiteral("http-request | 9:05:07 42ms | https://h/%1").arg(i));
    }

    void recordsBeforeTheStartUpEndsAreNotWritten()
    {
        auto logger = std::make_shared<AppLogger>();
        auto owned = std::make_unique<HeldWriter>();
        // The cubit takes over the writer; this plain pointer stays valid for as long as the cubit
        // lives.
        HeldWriter* writer = owned.get();
        LogsCubit cubit(logger, std::move(owned));
        logger->logRoute(true, QStringLiteral("/early"));
        QVERIFY(!cubit.isReady());
        // Asked for before the release, so that init is already waiting when the signal is
        // emitted.
        QCoro::Task<std::optional<QString>> path = cubit.getLogFilePath();
        Q_EMIT writer->released();
        QCOMPARE(runTask(std::move(path)), std::optional<QString>("/held/halvory_logs"));
        logger->logRoute(false, QStringLiteral("/late"));
        // One entry, not two: the early record is not made up for once the writer is ready.
        QCOMPARE(writer->written.size(), 1);
        QVERIFY(writer->written.first().contains(QStringLiteral("Close route named /late")));
        QVERIFY(cubit.state() == LogsInitial{});
    }
};

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_log_file.moc"
