// A 10,000-message conversation in the message list's model, then 1,000
// mixed updates as the conversation holder makes them (new message,
// reaction, read flag, edit, delete, older page of 25), each handed to the
// model with a listener reading the changed rows. The ratio compares that
// with the holder's own work on the same updates, in the same run; the
// model must convert only new and edited messages.
#include "features/messages/message_list_model.h"
#include "bench_smoke.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Used both to build the page and to raise the expected conversion count, so the two stay in step.
constexpr int pageSize = 25;

int conversationSize()
{
    return bench_smoke::pick(10000, 500);
}

// The six kinds of update take turns by step number, so 1,000 steps hold 167 each of the first
// four kinds and 166 each of deletes and older pages. The holder then expects 167 + 167 + 166 * 25
// = 4,484 conversions.
int updateCount()
{
    return bench_smoke::pick(1000, 30);
}

// Everything but the timestamp follows from the id, so two runs build identical messages. Senders
// are 10 to 16, which includes the user 10 that run() sets as the model's own.
MessageEntity messageFor(qint64 id, qint64 timestamp)
{
    MessageEntity m;
    m.id = id;
    m.senderId = 10 + id % 7;
    m.senderFullName = QStringLiteral("Colleague %1").arg(m.senderId);
    m.avatarUrl = QStringLiteral("/avatar/%1").arg(m.senderId);
    m.content = QStringLiteral("<p>Build %1 is <strong>green</strong>, see <a href=\"https://ci.example.org/%1\">run %1</a>."
                               " Review the migration notes before the deploy.</p>").arg(id);
    // Forty consecutive ids share a topic and five topics take turns: 1,000,000 to 1,000,039 give
    // topic 0, and 1,000,040 starts topic 1.
    m.subject = QStringLiteral("topic %1").arg(id / 40 % 5);
    m.timestamp = timestamp;
    m.flags = QList<QString>{QStringLiteral("read")};
    return m;
}

// Message ids 1,000,000 + i, oldest first, a message a minute.
QList<MessageEntity> conversation()
{
    QList<MessageEntity> messages;
    messages.reserve(conversationSize());
    for (int i = 0; i < conversationSize(); ++i)
        messages.append(messageFor(1000000 + i, 1700000000 + qint64(i) * 60));
    return messages;
}

// What the holder does: a new list value per update, as its state is.
struct Holder {
    QList<MessageEntity> messages;
    // The two counters start on either side of the conversation's ids and move away from it, so an
    // id is never used twice, not even after a delete, and ids keep rising from the first row to
    // the last.
    qint64 nextNew = 2000000;
    qint64 nextOld = 999999;
    int converting = 0;  // messages the model must convert for these updates

    void apply(int step, QRandomGenerator& random)
    {
        // The copy shares its data with `messages` until the first write below, which then copies
        // the list. That copy is part of the holder's work being timed.
        QList<MessageEntity> next = messages;
        // Drawn on each step, also by the kinds that do not use it, so the random sequence depends
        // only on the list's size. The list cannot run empty, since six steps add 26 messages and
        // remove one.
        const qsizetype at = qsizetype(random.bounded(int(next.size())));
        switch (step % 6) {
        case 0:
            next.append(messageFor(nextNew++, next.last().timestamp + 30));
            ++converting;
            break;
        // A reaction leaves the content as it was, so it is not counted as a conversion; the same
        // holds for the flags below.
        case 1:
            next[at].reactions.append(ReactionEntity(QStringLiteral("thumbs_up"), QStringLiteral("1f44d"),
                                                     ReactionType::unicode, 5 + step % 3));
            break;
        case 2:
            next[at].flags = QList<QString>{QStringLiteral("read"), QStringLiteral("starred")};
            break;
        case 3:
            next[at].content += QStringLiteral("<p>(edited %1)</p>").arg(step);
            ++converting;
            break;
        case 4:
            next.removeAt(at);
            break;
        // The first timestamp stays fixed while the page is built, because `next` changes only
        // afterwards. Prepending puts the oldest message first: the first page runs from id
        // 999,975, 25 minutes before the old first message, to 999,999, one minute before it.
        default: {
            QList<MessageEntity> page;
            for (int i = 0; i < pageSize; ++i)
                page.prepend(messageFor(nextOld--, next.first().timestamp - 60 * (i + 1)));
            next = page + next;
            converting += pageSize;
            break;
        }
        }
        messages = std::move(next);
    }
};

// Reads every changed or inserted row's roles and body, as the views would.
struct Listener {
    // The lambdas hold `this`, so the listener must stay at its address for as long as the model
    // emits. Model and listener live on one thread, so the reads run inside setMessages and count
    // towards its time.
    explicit Listener(MessageListModel& model) : model(model)
    {
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             for (int row = from.row(); row <= to.row(); ++row)
                                 read(row, roles);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this](const QModelIndex&, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 read(row, {});
                         });
    }
    void read(int row, const QList<int>& roles)
    {
        const QModelIndex index = model.index(row);
        // An empty role list means that all roles may have changed, which is also what an
        // insertion passes. The loop relies on the role values being contiguous between these two
        // names.
        if (roles.isEmpty()) {
            for (int role = MessageListModel::MessageIdRole; role <= MessageListModel::MarkerUnreadCountRole; ++role)
                benchmark::DoNotOptimize(model.data(index, role));
        } else {
            for (int role : roles)
                benchmark::DoNotOptimize(model.data(index, role));
        }
        // The row's body, as its blocks are shown.
        const qint64 id = qint64(model.data(index, MessageListModel::MessageIdRole).toDouble());
        if (const MessageListRow* shown = model.rowOf(id))
            benchmark::DoNotOptimize(shown->body->document());
        ++rowsRead;
    }
    MessageListModel& model;
    qint64 rowsRead = 0;
};

struct Run {
    double seconds = 0;
    qint64 conversions = 0;
    int expected = 0;
    qint64 rowsRead = 0;
};

// Without the model the listener stays connected but hears nothing, so only the holder's work
// falls between the two clock readings.
Run run(const QList<MessageEntity>& start, bool withModel)
{
    // The fixed seed gives both variants and all rounds the same rows to change, without which
    // their times could not be compared.
    QRandomGenerator random(29);
    Holder holder{start};
    MessageListModel model;
    model.setMyUserId(10);
    Listener listener(model);
    if (withModel)
        model.setMessages(holder.messages);
    // Taken after the first load, so the conversions of the initial conversation are left out of
    // the difference.
    const qint64 before = model.conversions();
    const auto begin = std::chrono::steady_clock::now();
    for (int step = 0; step < updateCount(); ++step) {
        holder.apply(step, random);
        if (withModel)
            model.setMessages(holder.messages);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return {seconds, model.conversions() - before, holder.converting, listener.rowsRead};
}

void BM_BuildConversation(benchmark::State& state)
{
    const QList<MessageEntity> start = conversation();
    for (auto _ : state) {
        MessageListModel model;
        model.setMessages(start);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench_smoke::take(argc, argv);
    QCoreApplication app(argc, argv);
    bench_smoke::initialize(argc, argv);
    // Registered here and not with the BENCHMARK macro, which would evaluate the iteration count
    // before main() has handed the arguments to bench_smoke.
    benchmark::RegisterBenchmark("BM_BuildConversation", BM_BuildConversation)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(bench_smoke::pick(3, 1));
    if (!bench_smoke::runBenchmarks())
        return 1;

    const QList<MessageEntity> start = conversation();
    std::vector<double> holderOnly;
    std::vector<double> withModel;
    // Overwritten by each round; its counts can stand for all rounds because each one replays the
    // same updates.
    Run last;
    // Interleaved, so both sides see the same machine state.
    const int rounds = qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROUNDS")
                                                                         : bench_smoke::pick(3, 1);
    // There is at least one round, as the medians below need: a BENCH_ROUNDS that is unset, not a
    // number, zero or negative falls back to the default.
    for (int round = 0; round < rounds; ++round) {
        holderOnly.push_back(run(start, false).seconds);
        last = run(start, true);
        withModel.push_back(last.seconds);
    }
    std::sort(holderOnly.begin(), holderOnly.end());
    std::sort(withModel.begin(), withModel.end());
    const double holder = holderOnly[holderOnly.size() / 2];
    const double model = withModel[withModel.size() / 2];
    std::printf("holder alone: %.2f us per update\n", holder * 1e6 / updateCount());
    std::printf("holder + model + listener: %.2f us per update (%lld rows read)\n", model * 1e6 / updateCount(),
                static_cast<long long>(last.rowsRead));
    std::printf("conversions: %lld for %d new or edited messages\n", static_cast<long long>(last.conversions),
                last.expected);
    // Too few conversions fail the run as well as too many, since a missed edit would leave an old
    // body on show.
    if (last.conversions != last.expected) {
        std::fprintf(stderr, "converted %lld messages, expected %d\n", static_cast<long long>(last.conversions),
                     last.expected);
        return 1;
    }
    // The upper figure includes the holder's own work, so 1.000 would mean that the model and
    // listener add nothing.
    std::printf("ratio: %.3f\n", model / holder);
    return 0;
}
