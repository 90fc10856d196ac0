// The log file's path for HTTP replies: 10,000 response records with 4 KB
// JSON bodies formatted and appended, against QJsonDocument parsing and
// indented re-serialization of the same bodies appended the same way.

#include "core/logger/log_record.h"
#include "features/logs/desktop_log_file_writer.h"
#include "features/logs/log_record_text.h"
#include "bench_smoke.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRecords = 10000;
// The records take the bodies in turn, so 10,000 records use each of the 16 bodies 625 times.
constexpr int kVariants = 16;

// A compact messages reply of about 4 KB, as the logger keeps it.
QString makeBody(int variant)
{
    QJsonArray messages;
    // Adds one message at a time and serializes the whole reply again, so the size tested is that
    // of the finished text, not an estimate.
    for (int i = 0; messages.size() < 64; ++i) {
        // A variant has at most 64 messages, fewer than the 100 ids set aside for it, so ids do
        // not repeat between variants: variant 3 starts at 1300.
        QJsonObject message{{"id", 1000 + variant * 100 + i},
                            {"content", QStringLiteral("<p>Message %1 of variant %2</p>").arg(i).arg(variant)},
                            {"flags", QJsonArray{"read", "starred"}},
                            {"reactions", QJsonArray{QJsonObject{{"emoji_name", "smile"}, {"user_id", 9}}}},
                            {"sender_full_name", "Ann Lee"},
                            {"stream_id", 5},
                            {"subject", "release"}};
        messages.append(message);
        const QByteArray text = QJsonDocument(QJsonObject{{"messages", messages}, {"result", "success"}})
                                    .toJson(QJsonDocument::Compact);
        if (text.size() >= 4096)
            return QString::fromUtf8(text);
    }
    // Reached only if 64 messages fit in less than 4096 bytes. These are well over 64 bytes
    // apiece, so the return above comes first.
    return {};
}

const std::vector<LogRecord>& records()
{
    // Built on first use and then kept, so both formatters and all rounds work on the same
    // records.
    static const std::vector<LogRecord> list = [] {
        std::vector<LogRecord> out;
        std::vector<QString> bodies;
        for (int v = 0; v < kVariants; ++v)
            bodies.push_back(makeBody(v));
        const QDateTime time = QDateTime::currentDateTime();
        for (int i = 0; i < kRecords; ++i) {
            LogRecord record;
            record.kind = LogRecord::Kind::HttpResponse;
            record.message = QStringLiteral("https://chat.example.org/api/v1/messages?anchor=%1").arg(i);
            // QString shares its data on copy, so the records hold references to 16 texts instead
            // of 10,000 separate ones.
            record.body = bodies[size_t(i % kVariants)];
            record.bodyIsJson = true;
            record.time = time;
            out.push_back(record);
        }
        return out;
    }();
    return list;
}

// The same record text with the body laid out by QJsonDocument (four spaces).
std::optional<QString> formatWithQt(const LogRecord& record)
{
    const QJsonDocument document = QJsonDocument::fromJson(record.body.toUtf8());
    // toJson ends indented output with a newline. Trimming drops it, so the newline added below is
    // the only one before the separator.
    const QString body = QString::fromUtf8(document.toJson(QJsonDocument::Indented)).trimmed();
    return LogRecordText::typeName(record.kind).value_or(QString()) + QLatin1String(" | ")
        + LogRecordText::time(record.time.time()) + QLatin1String(" | ")
        + LogRecordText::normalizeDescription(record.message) + QLatin1String("\nresponse: ") + body
        + QLatin1Char('\n') + QString(LogRecordText::separatorLength, QLatin1Char('-'));
}

// The UI time lies within the total. The rest is the writer's start and whatever is still queued
// when the last record has been handed over.
struct Run {
    double totalSeconds = 0;  // until every record is in the file
    double uiSeconds = 0;     // formatting and queueing on the calling thread
};

Run writeAll(const std::function<std::optional<QString>(const LogRecord&)>& format)
{
    // Declared before the writer, so the directory outlives it. It is removed on return, after the
    // total has been taken.
    QTemporaryDir dir;
    Run run;
    const auto start = std::chrono::steady_clock::now();
    {
        DesktopLogFileWriter writer(dir.path(), qint64(1) << 40);
        bool ready = false;
        // The writer and the flag are parameters, not captures: this lambda object is gone after
        // the statement, while the coroutine may still be suspended and would then read dead
        // captures.
        auto init = [](DesktopLogFileWriter& w, bool& done) -> QCoro::Task<void> {
            co_await w.init();
            done = true;
        }(writer, ready);
        // The coroutine may need the event loop to resume, so events are processed here until it
        // sets the flag.
        while (!ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Taken after the start-up, which therefore counts in the total but not in the UI time.
        const auto uiStart = std::chrono::steady_clock::now();
        for (const LogRecord& record : records()) {
            // A record the formatter gives no text for is left out of the file.
            if (const std::optional<QString> text = format(record))
                writer.append(*text);
        }
        run.uiSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - uiStart).count();
    }  // the writer's end waits for the queue
    run.totalSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// Times the formatting of a single record, without the writer or the file.
void BM_FormatOurs(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LogRecordText::format(records()[0]));
}

void BM_FormatQt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(formatWithQt(records()[0]));
}

BENCHMARK(BM_FormatOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatQt)->Unit(benchmark::kMicrosecond);

// Picks a whole run by its total time, so the UI time returned belongs to that same run and is not
// a median of its own. Five runs give index 2. The list must not be empty.
Run median(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.totalSeconds < b.totalSeconds; });
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    bench_smoke::take(argc, argv);
    QCoreApplication app(argc, argv);
    bench_smoke::initialize(argc, argv);
    if (!bench_smoke::runBenchmarks())
        return 1;

    // Both measured in this run, interleaved, so the ratio compares like with like.
    std::vector<Run> ours;
    std::vector<Run> qt;
    for (int round = 0; round < bench_smoke::pick(5, 1); ++round) {
        ours.push_back(writeAll(LogRecordText::format));
        qt.push_back(writeAll(formatWithQt));
    }
    const Run a = median(ours);
    const Run b = median(qt);
    std::printf("records: %d with %lld-byte JSON bodies\n", kRecords, qlonglong(records()[0].body.size()));
    // A run of 0.5 s gives 20,000 records/s, and 0.2 s on the UI thread gives 20 us per record.
    std::printf("ours: %.0f records/s, UI thread %.1f us per record\n", kRecords / a.totalSeconds,
                a.uiSeconds / kRecords * 1e6);
    std::printf("QJsonDocument: %.0f records/s, UI thread %.1f us per record\n", kRecords / b.totalSeconds,
                b.uiSeconds / kRecords * 1e6);
    // Compares times, not the rates printed above: 0.4 s against 1.0 s prints 0.40, and a figure
    // below 1 means ours was faster.
    std::printf("ratio: %.2f\n", a.totalSeconds / b.totalSeconds);
    return 0;
}
