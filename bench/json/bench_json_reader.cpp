// Strict reading of a large reply: the cost the data layer pays for every
// history page, so it must stay a small share of a page's round trip.
#include "core/utils/json_reader.h"
#include "core/utils/ordered_json.h"
#include "bench_smoke.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {

// Senders repeat after 17 messages, so message 20 has sender 1003, while ids and timestamps rise
// by one each time.
QByteArray makeReply(int messages)
{
    QJsonArray list;
    for (int i = 0; i < messages; ++i) {
        list.append(QJsonObject{{"id", i},
                                {"sender_id", 1000 + i % 17},
                                {"content", QString("<p>Message number %1 with some text</p>").arg(i)},
                                {"subject", "general"},
                                {"timestamp", 1700000000 + i},
                                {"flags", QJsonArray{"read"}}});
    }
    return QJsonDocument(QJsonObject{{"msg", ""}, {"result", "success"}, {"messages", list}}).toJson(QJsonDocument::Compact);
}

// Holds three of the six fields in each message; the others still cost parsing time but are not
// read out.
struct Row {
    qint64 id;
    qint64 senderId;
    QString content;
};

void BM_ReadHistoryPage(benchmark::State& state)
{
    // Made outside the loop, so building the reply is not timed; parsing and filling the rows are.
    const QByteArray body = makeReply(int(state.range(0)));
    for (auto _ : state) {
        const JsonReader reader(JsonReader::parseObject(body));
        const auto rows = reader.requireObjectList<Row>("messages", [](const JsonReader& r) {
            return Row{r.requireInt("id"), r.requireInt("sender_id"), r.requireString("content")};
        });
        benchmark::DoNotOptimize(rows);
    }
    // Counts messages, not pages: ten iterations over 100 messages make 1,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ReadHistoryPage)->Arg(100)->Arg(1000);

void BM_WriteOrderedJson(benchmark::State& state)
{
    // Building the hundred objects is timed together with writing them out.
    for (auto _ : state) {
        OrderedJson list = OrderedJson::array();
        for (int i = 0; i < 100; ++i)
            list.append(OrderedJson::object({{"operator", "channel"}, {"operand", qint64(i)}}));
        benchmark::DoNotOptimize(list.toCompactJson());
    }
}
BENCHMARK(BM_WriteOrderedJson);

} // namespace

int main(int argc, char** argv)
{
    bench_smoke::initialize(argc, argv);
    // Runs after initialize() has taken the flags it knows; a leftover argument, such as a
    // misspelt flag, ends the run with 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    return bench_smoke::runBenchmarks() ? 0 : 1;
}
