/*
 * Floods the logging code with far more than it may keep and measures each place where records end
 * up: the logger's history, the record sent to listeners, the log file with its predecessor, and
 * the rows of the list model. The first test runs the whole chain, from the logger through the
 * cubit to the file writer, and reads the files after the cubit is gone. The second works on the
 * model alone, with bounds small enough to work out by hand which rows must remain.
 */
#include "core/logger/app_logger.h"
#include "features/logs/desktop_log_file_writer.h"
#include "features/logs/log_history_model.h"
#include "features/logs/logs_cubit.h"
#include "support/task_helpers.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int records = 10000;
// A QString takes two bytes a character, so one such text is 2 MiB in memory.
constexpr qsizetype hugeChars = 1024 * 1024;
// What a cut text may carry beyond its limit: the "[cut: N characters in all]" note.
constexpr qsizetype noteChars = 64;

} // namespace

// However much traffic comes in, the logger's history and the log screen's
// rows keep a bounded number of bytes and the log file stays within its
// rotation.
class TestLogBounds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row makes one field huge and leaves the others small, so a limit missing on a single
    // field cannot hide behind the others.
    void hugeRecordsStayBounded_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("reply body") << QStringLiteral("body");
        QTest::newRow("message") << QStringLiteral("message");
        QTest::newRow("error") << QStringLiteral("error");
        QTest::newRow("header") << QStringLiteral("header");
    }
    void hugeRecordsStayBounded()
    {
        QFETCH(QString, field);
        QTemporaryDir dir;
        // Small enough to force a rotation in all rows: the address alone is at least 32
        // characters, so 10000 records write over 320000 bytes against 262144.
        constexpr qint64 fileCap = 256 * 1024;
        auto logger = std::make_shared<AppLogger>();
        const QString huge(hugeChars, QLatin1Char('x'));
        LogRecord newest;
        // Overwritten by each record, so after the loop it holds page 9999 as listeners got it,
        // with the body and headers that the history's copies lack.
        connect(logger.get(), &AppLogger::recordAdded, this, [&newest](const LogRecord& record) { newest = record; });
        {
            LogsCubit cubit(logger, std::make_unique<DesktopLogFileWriter>(dir.path(), fileCap));
            // Wait for the path before logging: records that come in before the writer has started
            // are not written to the file.
            QVERIFY(runTask(cubit.getLogFilePath()));
            for (int i = 0; i < records; ++i) {
                LogRecord record;
                record.kind = LogRecord::Kind::HttpResponse;
                record.message = QStringLiteral("https://h/api/v1/messages?page=%1").arg(i);
                record.status = 200;
                if (field == QLatin1String("body"))
                    record.body = huge;
                else if (field == QLatin1String("message"))
                    record.message += huge;
                else if (field == QLatin1String("error"))
                    record.errorMessage = huge;
                else
                    record.headers.append({QByteArray("X-Huge"), huge.toLatin1()});
                logger->log(std::move(record));
                // Checked after every record and not just at the end, so a passing overshoot is
                // caught too; the message gives the record's number.
                QVERIFY2(logger->historyBytes() <= AppLogger::historyByteLimit, qPrintable(QString::number(i)));
            }
            // The cubit's writer writes what is queued as it goes.
        }

        const QList<LogRecord> history = logger->history();
        // An empty history would pass the loop below without checking anything, and constLast
        // needs an element.
        QVERIFY(!history.isEmpty());
        QVERIFY(history.size() <= AppLogger::historyLimit);
        qsizetype bytes = 0;
        // The history keeps the lines of the log screen: no headers, no bodies.
        for (const LogRecord& kept : history) {
            QVERIFY(kept.body.isEmpty() && kept.headers.isEmpty());
            QVERIFY(kept.message.size() <= AppLogger::maxTextChars + noteChars);
            QVERIFY(kept.errorMessage.size() <= AppLogger::maxTextChars + noteChars);
            bytes += AppLogger::sizeOf(kept);
        }
        // The logger's byte count must equal a fresh sum over what it kept, so a count that drifts
        // as records come and go shows up here.
        QCOMPARE(logger->historyBytes(), bytes);
        // The newest record is last, and cutting keeps the front of a text: in the message row the
        // address still leads although a million characters followed it.
        QVERIFY(history.constLast().message.startsWith(QStringLiteral("https://h/api/v1/messages?page=%1").arg(records - 1)));
        // The record as logged is cut, and says how long its text was.
        QVERIFY(newest.body.size() <= AppLogger::maxTextChars + noteChars);
        QVERIFY(newest.message.size() <= AppLogger::maxTextChars + noteChars);
        QVERIFY(newest.errorMessage.size() <= AppLogger::maxTextChars + noteChars);
        for (const auto& [name, value] : newest.headers)
            QVERIFY(value.size() <= AppLogger::maxHeaderBytes);
        // Just one of the three texts is huge in a row, so joining them finds the note wherever it
        // is. The header row is left out because its three texts are short and are not cut.
        if (field != QLatin1String("header"))
            QVERIFY((newest.body + newest.message + newest.errorMessage).contains(QStringLiteral("characters in all]")));

        // The file and the one before it stay within the rotation's limit.
        const QFileInfo current(dir.filePath(QString::fromLatin1(DesktopLogFileWriter::fileName)));
        const QFileInfo older(dir.filePath(QString::fromLatin1(DesktopLogFileWriter::fileName) + QStringLiteral(".1")));
        // Both files must exist, otherwise no rotation took place and the size checks would say
        // nothing about it.
        QVERIFY(current.exists() && older.exists());
        QVERIFY2(current.size() <= fileCap, qPrintable(QString::number(current.size())));
        QVERIFY2(older.size() <= fileCap, qPrintable(QString::number(older.size())));
    }

    // The screen's rows, appended one by one or loaded at once: the newest
    // that fit, the oldest dropped from the front, the newest always kept.
    void screenRowsStayBounded_data()
    {
        QTest::addColumn<int>("rowBound");
        QTest::addColumn<qsizetype>("byteBound");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("chars");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("within both") << 50 << qsizetype(1 << 20) << 10 << 10 << false;
        QTest::newRow("past the rows") << 50 << qsizetype(1 << 20) << 200 << 10 << false;
        QTest::newRow("past the bytes") << 1000 << qsizetype(64 * 1024) << 200 << 1000 << false;
        // Each row alone is past 100 bytes, so the model may keep just the newest one.
        QTest::newRow("one row larger than the bytes") << 1000 << qsizetype(100) << 5 << 1000 << false;
        QTest::newRow("loaded past the rows") << 50 << qsizetype(1 << 20) << 200 << 10 << true;
        QTest::newRow("loaded past the bytes") << 1000 << qsizetype(64 * 1024) << 200 << 1000 << true;
        QTest::newRow("the logger's bounds, huge records")
            << int(AppLogger::historyLimit) << AppLogger::historyByteLimit << 3000 << int(AppLogger::maxTextChars)
            << false;
    }
    void screenRowsStayBounded()
    {
        QFETCH(int, rowBound);
        QFETCH(qsizetype, byteBound);
        // Hides the file's constant of the same name: from here on it is the number of records in
        // this data row.
        QFETCH(int, records);
        QFETCH(int, chars);
        QFETCH(bool, loaded);
        LogHistoryModel model({rowBound, byteBound});
        // Created before the first row goes in, so it checks the model's signals and indexes
        // through all the changes below.
        QAbstractItemModelTester tester(&model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsAboutToBeInserted);
        const auto record = [&](int i) {
            LogRecord entry;
            entry.kind = LogRecord::Kind::HttpResponse;
            // The number is padded to five digits, as in "#00042 ", so all messages are equally
            // long. The size per row worked out below depends on that.
            entry.message = QStringLiteral("#%1 ").arg(i, 5, 10, QLatin1Char('0')) + QString(chars, QLatin1Char('x'));
            return entry;
        };
        if (loaded) {
            QList<LogRecord> history;
            for (int i = 0; i < records; ++i)
                history.append(record(i));
            model.load(history);
        } else {
            for (int i = 0; i < records; ++i) {
                const int before = model.rowCount();
                model.append(record(i));
                QVERIFY(model.rowCount() <= rowBound);
                QVERIFY(model.rowCount() == 1 || model.bytes() <= byteBound);
                // Argument 1 is the first inserted row. A full model of 50 must insert at 50 and
                // drop row 0 afterwards; dropping first would report 49.
                QCOMPARE(inserted.constLast().at(1).toInt(), before);
            }
            for (const QList<QVariant>& removal : std::as_const(removed))
                QCOMPARE(removal.at(1).toInt(), 0);
        }
        // The kept rows are the newest, in order, as many as fit.
        const int kept = model.rowCount();
        QVERIFY(kept >= 1);
        const qsizetype perRow = model.bytes() / kept;
        // With 200 records and 50 rows allowed this gives 50. When one row is larger than the byte
        // bound the division gives 0, and max raises it to the one row that is kept.
        QCOMPARE(kept, int(std::max<qsizetype>(1, std::min<qsizetype>({records, rowBound, byteBound / perRow}))));
        for (int row = 0; row < kept; ++row) {
            const QString message = model.index(row).data(LogHistoryModel::MessageRole).toString();
            // With 200 records and 50 kept, row 0 must be #00150 and row 49 must be #00199.
            QVERIFY2(message.startsWith(QStringLiteral("#%1 ").arg(records - kept + row, 5, 10, QLatin1Char('0'))),
                     qPrintable(message.left(8)));
        }
    }
};

QTEST_GUILESS_MAIN(TestLogBounds)
#include "tst_log_bounds.moc"
