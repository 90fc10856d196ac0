// Folding loaded messages into chat rows, as the first page and every older
// page do, against a bare pass over the same messages (one hash look-up per
// message, one set insert per unread id): a fold that scans the rows for
// each message would be many times slower than this bound.
#include "features/messenger/chat_fold.h"
#include "features/messenger/messenger_indexes.h"
#include "bench_smoke.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// 300 characters of rendered HTML.
QString contentOf(int i)
{
    // The number is padded to six digits, so build 42 reads 000042 and the text has the same
    // length for each message.
    QString html = QStringLiteral("<p>Build %1 is green: <strong>all checks passed</strong> on the release branch, "
                                  "see <a href=\"https://ci.example.org/runs/%1\">run %1</a>. Please review the "
                                  "migration notes and the folder changes before the evening deploy, thanks!</p>")
                       .arg(i, 6, 10, QLatin1Char('0'));
    // The last argument lets this cut as well as pad, so the result is exactly 300 characters
    // either way.
    html = html.leftJustified(300, QLatin1Char(' '), true);
    return html;
}

// Chat ids 1..chats: the first 70 % channels, then 25 % direct chats, then groups.
MessagePtr messageFor(int i, qint64 chatId, int chats, bool unread)
{
    MessageEntity message;
    message.id = 1000 + i;
    message.senderId = 10 + i % 50;
    message.senderFullName = QStringLiteral("Colleague %1").arg(message.senderId);
    message.avatarUrl = QStringLiteral("/avatar/%1").arg(message.senderId);
    message.content = contentOf(i);
    message.timestamp = 1700000000 + i * 7;
    message.recipientId = chatId;
    message.flags = unread ? QList<QString>{} : QList<QString>{QStringLiteral("read")};
    // With 2,000 chats, ids 1 to 1400 are channels, 1401 to 1900 direct chats and 1901 to 2000
    // groups.
    if (chatId <= chats * 7 / 10) {
        message.type = MessageType::stream;
        message.streamId = chatId;
        message.subject = QStringLiteral("topic %1").arg(i % 12);
        message.displayRecipient = StreamDisplayRecipient{QStringLiteral("channel %1").arg(chatId)};
    } else {
        message.type = MessageType::private_;
        QList<RecipientEntity> recipients{{1, QStringLiteral("me@example.org"), QStringLiteral("Me")},
                                          {message.senderId, QStringLiteral("c@example.org"), message.senderFullName}};
        // The third recipient makes the message a group's; id 99 lies outside the senders' 10 to
        // 59, so it never doubles one of them.
        if (chatId > chats * 95 / 100)
            recipients.append({99, QStringLiteral("x@example.org"), QStringLiteral("Third Person")});
        message.displayRecipient = DirectMessageRecipients{recipients};
    }
    return std::make_shared<const MessageEntity>(message);
}

struct Workload {
    QList<MessagePtr> messages;
    QList<SubscriptionEntity> subscriptions;
    int chats = 0;
};

const Workload& workload(int messages, int chats)
{
    // Workloads are built once per size and kept, so repeated benchmark runs do not pay for them.
    // QHash may move its values when it grows: use the returned reference only until the next call
    // with a new size.
    static QHash<QPair<int, int>, Workload> made;
    Workload& load = made[qMakePair(messages, chats)];
    // An empty message list marks an entry the hash has just created, so messages must be above
    // zero.
    if (load.messages.isEmpty()) {
        // Seeded anew for each size, so a workload does not depend on which others were built
        // before it.
        QRandomGenerator random(4242);
        load.chats = chats;
        for (int i = 0; i < messages; ++i) {
            // Every chat gets a message, the rest spread at random.
            const qint64 chatId = i < chats ? i + 1 : 1 + qint64(random.bounded(chats));
            load.messages.append(messageFor(i, chatId, chats, random.bounded(100) < 5));
        }
        for (qint64 id = 1; id <= chats * 7 / 10; ++id) {
            SubscriptionEntity subscription;
            subscription.streamId = id;
            subscription.color = QStringLiteral("#76ce90");
            load.subscriptions.append(subscription);
        }
    }
    return load;
}

qsizetype fold(const Workload& load)
{
    // Starts from fresh, empty indexes and no rows each time, so every call does the whole fold.
    // The returned sum gives the caller a value that depends on the work.
    MessengerIndexes indexes;
    ChatFold fold({}, {}, indexes, load.subscriptions, 1);
    fold.fold(load.messages);
    return fold.chats().size() + fold.unread().size();
}

// One look-up of the message's chat, one insert per unread id.
qsizetype barePass(const Workload& load, const QHash<qint64, qsizetype>& rows)
{
    QSet<qint64> unread;
    qsizetype found = 0;
    for (const MessagePtr& message : load.messages) {
        // Adds 1 when the chat is known; -1 stands for a missing one because 0 is a real row, that
        // of chat 1.
        found += rows.value(message->recipientId, -1) >= 0;
        if (message->isUnread())
            unread.insert(message->id);
    }
    return found + unread.size();
}

QHash<qint64, qsizetype> rowsOf(const Workload& load)
{
    QHash<qint64, qsizetype> rows;
    for (qint64 id = 1; id <= load.chats; ++id)
        rows.insert(id, id - 1);
    return rows;
}

void BM_Fold(benchmark::State& state)
{
    const Workload& load = workload(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fold(load));
    // Counts messages rather than folds, so sizes of 1,000 and 26,000 can be compared by their
    // rate.
    state.SetItemsProcessed(int64_t(state.iterations()) * load.messages.size());
}

void BM_BarePass(benchmark::State& state)
{
    const Workload& load = workload(int(state.range(0)), int(state.range(1)));
    const QHash<qint64, qsizetype> rows = rowsOf(load);
    for (auto _ : state)
        benchmark::DoNotOptimize(barePass(load, rows));
    state.SetItemsProcessed(int64_t(state.iterations()) * load.messages.size());
}

// Each pair is messages, then chats. 26,000 messages run with both 2,000 and 10,000 chats, which
// shows whether the cost follows the number of rows.
BENCHMARK(BM_Fold)->Args({1000, 200})->Args({6000, 2000})->Args({26000, 10000})->Args({26000, 2000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePass)->Args({26000, 2000})->Unit(benchmark::kMillisecond);

// rounds must be at least 1, as the median is read from the sorted times: 31 rounds give index 15.
template <typename F>
double medianSeconds(int rounds, F work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    bench_smoke::initialize(argc, argv);
    if (!bench_smoke::runBenchmarks())
        return 1;

    const Workload& load = workload(26000, 2000);
    const QHash<qint64, qsizetype> rows = rowsOf(load);
    {
        // A fold that drops or splits chats would make the ratio meaningless. Each of the 2,000
        // chats has a message in this workload, so any other number of rows ends the program with
        // a failure.
        MessengerIndexes indexes;
        ChatFold check({}, {}, indexes, load.subscriptions, 1);
        check.fold(load.messages);
        if (check.chats().size() != 2000) {
            std::fprintf(stderr, "the fold made %lld chats, not 2000\n", static_cast<long long>(check.chats().size()));
            return 1;
        }
    }
    // Both measured in this run, interleaved, so the ratio compares like with like.
    const double bare = medianSeconds(bench_smoke::pick(31, 1), [&] { benchmark::DoNotOptimize(barePass(load, rows)); });
    const double folded = medianSeconds(bench_smoke::pick(31, 1), [&] { benchmark::DoNotOptimize(fold(load)); });
    std::printf("bare pass: %.3f ms for 26000 messages\n", bare * 1e3);
    std::printf("fold into 2000 chats: %.3f ms for 26000 messages\n", folded * 1e3);
    // How many bare passes one fold costs: 6 ms against 2 ms prints 3.00.
    std::printf("ratio: %.2f\n", folded / bare);
    return 0;
}
