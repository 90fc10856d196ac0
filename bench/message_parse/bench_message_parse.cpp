// Reading a history page of 1,000 realistic messages into entities, against
// bare JSON parsing of the same bytes: the strict readers and the entity
// conversion must cost at most as much again as parsing itself.
#include "core/http_adapters/http_response.h"
#include "data/messages/dto/messages_response_dto.h"
#include "domain/messages/entities/messages_response_entity.h"
#include "bench_smoke.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// About 1 KB of rendered HTML: paragraphs, a mention, emoji, a link and code.
QString contentOf(int i)
{
    // The first arg() fills each %1 with the message number, the second each %2 with a user id
    // from 100 to 139. The quotes and line breaks in the text are escaped in the JSON, so parsing
    // has to unescape them as well.
    return QStringLiteral(
               "<p>Status update %1 from the <strong>release</strong> team: "
               "<span class=\"user-mention\" data-user-id=\"%2\">@Reviewer %2</span> please look at "
               "<a href=\"https://git.example.org/halvory/merge_requests/%1\">merge request %1</a> "
               "before the evening build. <span aria-label=\"rocket\" class=\"emoji emoji-1f680\" role=\"img\" "
               "title=\"rocket\">:rocket:</span></p>\n<blockquote>\n<p>The migration keeps every folder and pinned chat; "
               "nothing is lost when the old table is renamed and copied.</p>\n</blockquote>\n"
               "<div class=\"codehilite\" data-code-language=\"C++\"><pre><span></span><code>auto page = co_await "
               "useCase.call(request);\nfor (const auto&amp; message : page.messages) render(message);\n</code></pre></div>\n"
               "<p>Numbers for run %1: 120 ms median, 310 ms at the 99th percentile, 0 failures over 4,000 requests. "
               "Thanks everyone who reviewed the flaky test fixes this week!</p>")
        .arg(i)
        .arg(100 + i % 40);
}

// All values follow from the index, so each run of the program measures the same bytes. The
// different remainders mix direct and channel messages, with and without reactions, so that the
// readers go through their several branches.
QByteArray makeReply(int count)
{
    QJsonArray messages;
    for (int i = 0; i < count; ++i) {
        // Every fifth message is direct, 200 of the 1,000. This decides the recipient id, the
        // subject, the type and the form of display_recipient below.
        const bool direct = i % 5 == 0;
        QJsonArray reactions;
        // Every third message has one to four reactions: message 3 gets 1 + 3 = 4, message 12 gets
        // 1 + 0 = 1. The user ids count up from 100, so no user reacts twice to the same message.
        if (i % 3 == 0) {
            for (int r = 0; r < 1 + i % 4; ++r) {
                reactions.append(QJsonObject{{"emoji_name", r % 2 ? "tada" : "+1"}, {"emoji_code", r % 2 ? "1f389" : "1f44d"},
                                             {"reaction_type", "unicode_emoji"}, {"user_id", 100 + r},
                                             {"user", QJsonObject{{"id", 100 + r}, {"email", "user@example.org"},
                                                                  {"full_name", "Some User"}, {"is_mirror_dummy", false}}}});
            }
        }
        // The ids run from 1000 to 1999, and the timestamps lie 37 seconds apart, the last at
        // 1,700,036,963, which still fits an int.
        QJsonObject message{{"id", 1000 + i},
                            {"sender_id", 100 + i % 40},
                            {"content", contentOf(i)},
                            {"content_type", "text/html"},
                            {"recipient_id", direct ? 900 : 20 + i % 4},
                            {"timestamp", 1700000000 + i * 37},
                            {"client", "website"},
                            {"subject", direct ? "" : QStringLiteral("release %1").arg(i % 9)},
                            {"topic_links", QJsonArray()},
                            {"is_me_message", false},
                            {"reactions", reactions},
                            {"submessages", QJsonArray()},
                            {"flags", i % 4 ? QJsonArray{"read"} : QJsonArray{"read", "mentioned"}},
                            {"sender_full_name", QStringLiteral("Reviewer %1").arg(100 + i % 40)},
                            {"sender_email", QStringLiteral("user%1@example.org").arg(100 + i % 40)},
                            {"sender_realm_str", "zulip"},
                            {"type", direct ? "private" : "stream"},
                            {"avatar_url", QStringLiteral("/avatar/%1").arg(100 + i % 40)}};
        // The same key holds an array of users for a direct message and a plain channel name
        // otherwise, and stream_id exists only in the second case. The reader has to accept both
        // shapes.
        if (direct) {
            message.insert("display_recipient",
                           QJsonArray{QJsonObject{{"id", 100}, {"email", "a@example.org"}, {"full_name", "Ann"}, {"is_mirror_dummy", false}},
                                      QJsonObject{{"id", 101}, {"email", "b@example.org"}, {"full_name", "Bob"}, {"is_mirror_dummy", false}}});
        } else {
            message.insert("display_recipient", "engineering");
            message.insert("stream_id", 5);
        }
        messages.append(message);
    }
    // The LL suffix makes the anchor exactly a qint64. A plain literal would be a long on 64-bit
    // Linux, which fits no QJsonValue constructor exactly and would make the call ambiguous.
    return QJsonDocument(QJsonObject{{"result", "success"}, {"msg", ""}, {"anchor", 10000000000000000LL},
                                     {"found_anchor", false}, {"found_oldest", false}, {"found_newest", true},
                                     {"history_limited", false}, {"messages", messages}})
        .toJson(QJsonDocument::Compact);
}

// Built on the first call and kept until the program ends, so both measurements read one and the
// same buffer and callers may hold the reference.
const QByteArray& reply()
{
    static const QByteArray body = makeReply(1000);
    return body;
}

// Each call fills a new HttpResponse, so no parsed result carries over from the call before. The
// time therefore includes parsing, and the bare parse can be set against it directly.
MessagesResponseEntity readReply(const QByteArray& body)
{
    HttpResponse response;
    response.body = body;
    return MessagesResponseDto::fromJson(response.jsonObject()).toEntity();
}

// The baseline: Qt's parser alone, with the document thrown away. DoNotOptimize keeps the compiler
// from dropping the unused result.
void BM_BareParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(reply()));
    // The iteration count is widened to 64 bits before the multiplication; with replies of this
    // size a 32-bit product would overflow after a few thousand iterations.
    state.SetBytesProcessed(int64_t(state.iterations()) * reply().size());
}

void BM_ReadIntoEntities(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readReply(reply()));
    state.SetBytesProcessed(int64_t(state.iterations()) * reply().size());
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoEntities)->Unit(benchmark::kMillisecond);

// Median time of `rounds` runs of `work`, in seconds.
template <typename F>
double medianSeconds(int rounds, F work)
{
    // `rounds` must be at least 1, because the median is read from this list without a check for
    // an empty one.
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The time covers whatever `work` does, so `work` itself has to keep its result from being
        // optimized away.
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 31 rounds this is index 15, the true middle; a few rounds disturbed by other processes
    // do not move it much.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    bench_smoke::initialize(argc, argv);
    if (!bench_smoke::runBenchmarks())
        return 1;

    // Both measured in this run, interleaved, so the ratio compares like with like.
    const double megabytes = double(reply().size()) / 1e6;
    // The size taken just above has already built the reply, so the first round does not pay for
    // generating it.
    const double bare = medianSeconds(bench_smoke::pick(31, 1), [] { benchmark::DoNotOptimize(QJsonDocument::fromJson(reply())); });
    const double read = medianSeconds(bench_smoke::pick(31, 1), [] { benchmark::DoNotOptimize(readReply(reply())); });
    // A reader that dropped messages would look fast, so the figures are printed only when the
    // full count comes back. The number must match the one given to makeReply().
    if (readReply(reply()).messages.size() != 1000) {
        std::fprintf(stderr, "the reply did not read back 1000 messages\n");
        return 1;
    }
    std::printf("reply: %.2f MB, 1000 messages\n", megabytes);
    std::printf("bare parse: %.2f ms per reply, %.1f MB/s\n", bare * 1e3, megabytes / bare);
    std::printf("read into entities: %.2f ms per reply, %.1f MB/s\n", read * 1e3, megabytes / read);
    // Both times include parsing: 1.00 would mean that the readers cost nothing, and 2.00 that
    // they cost as much again as the parser.
    std::printf("ratio: %.2f\n", read / bare);
    return 0;
}
