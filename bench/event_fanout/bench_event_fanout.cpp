// One events reply of 10,000 mixed events read and delivered through the hub
// to five subscribers, against bare JSON parsing of the same bytes.
#include "core/utils/json_reader.h"
#include "data/real_time_events/dto/events_by_queue_id_response_dto.h"
#include "domain/auth/usecases/get_csrftoken_use_case.h"
#include "domain/auth/usecases/get_session_id_use_case.h"
#include "domain/auth/usecases/get_token_use_case.h"
#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"
#include "domain/organizations/usecases/update_stream_settings_use_case.h"
#include "domain/real_time_events/usecases/delete_queue_use_case.h"
#include "domain/real_time_events/usecases/get_events_by_queue_id_use_case.h"
#include "domain/real_time_events/usecases/register_queue_use_case.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"
#include "services/real_time/real_time_connection_factory.h"
#include "bench_smoke.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The size is asked for afresh on each call: reply() fixes it in its bytes once, while main()
// multiplies it by five for its check, so the answer must stay the same for the whole run.
int eventCount()
{
    return bench_smoke::pick(10'000, 200);
}

// The remainders make senders and topics recur while the message id stays unique: i = 41 gives id
// 1041, sender 101 named Reviewer 1, recipient 21 and topic release 5. The sender's id and name
// share one remainder, so they stay in step.
QJsonObject messageEvent(int i)
{
    QJsonObject message{{"id", 1000 + i}, {"sender_id", 100 + i % 40},
                        {"content", QStringLiteral("<p>Build %1 is green; <strong>ship it</strong> after review.</p>").arg(i)},
                        {"content_type", "text/html"}, {"recipient_id", 20 + i % 4}, {"timestamp", 1700000000 + i},
                        {"client", "website"}, {"subject", QStringLiteral("release %1").arg(i % 9)},
                        {"topic_links", QJsonArray()}, {"is_me_message", false}, {"reactions", QJsonArray()},
                        {"submessages", QJsonArray()}, {"sender_full_name", QStringLiteral("Reviewer %1").arg(i % 40)},
                        {"sender_email", "user@example.org"}, {"sender_realm_str", "zulip"}, {"type", "stream"},
                        {"display_recipient", "engineering"}, {"stream_id", 5}, {"avatar_url", QJsonValue()}};
    return {{"type", "message"}, {"message", message}, {"flags", QJsonArray{"read"}}};
}

// Ten consecutive numbers give three messages and one each of seven other kinds, so 10,000 events
// hold 3,000 messages and 1,000 of each other kind. A kind added here needs its subscribers in Rig
// too, or the total checked in main() falls short.
QJsonObject eventOf(int i)
{
    switch (i % 10) {
    case 0:
    case 1:
    case 2: return messageEvent(i);
    // The ids named here never belong to a message of this reply: i = 3 names 1003 and 1004, while
    // the ids from messageEvent() end in 0, 1 or 2.
    case 3: return {{"type", "update_message_flags"}, {"op", "add"}, {"operation", "add"}, {"flag", "read"},
                    {"messages", QJsonArray{1000 + i, 1001 + i}}, {"all", false}};
    case 4: return {{"type", "reaction"}, {"op", "add"}, {"user_id", 10}, {"message_id", 1000 + i},
                    {"emoji_name", "tada"}, {"emoji_code", "1f389"}, {"reaction_type", "unicode_emoji"}};
    case 5: return {{"type", "typing"}, {"op", "start"}, {"message_type", "direct"},
                    {"sender", QJsonObject{{"user_id", 10}, {"email", "a@example.org"}}},
                    {"recipients", QJsonArray{QJsonObject{{"user_id", 11}, {"email", "b@example.org"}}}}};
    case 6: return {{"type", "presence"}, {"user_id", 10}, {"email", "a@example.org"}, {"server_timestamp", 1656958539.6},
                    {"presence", QJsonObject{{"website", QJsonObject{{"status", "active"}, {"timestamp", 1656958539}}}}}};
    case 7: return {{"type", "update_message"}, {"message_id", 1000 + i}, {"content", "edited"},
                    {"rendered_content", "<p>edited</p>"}, {"user_id", 10}, {"message_ids", QJsonArray{1000 + i}}};
    case 8: return {{"type", "delete_message"}, {"message_id", 1000 + i}, {"message_type", "stream"},
                    {"stream_id", 5}, {"topic", "release"}};
    default: return {{"type", "user_topic"}, {"stream_id", 5}, {"topic_name", "release"}, {"visibility_policy", 1},
                     {"last_updated", 1681727350}};
    }
}

const QByteArray& reply()
{
    // Built on the first call and kept from then on, so every measurement parses identical bytes
    // and the returned reference stays valid.
    static const QByteArray body = [] {
        QJsonArray events;
        for (int i = 0; i < eventCount(); ++i) {
            QJsonObject event = eventOf(i);
            // The event's own id counts up from 0 and sits beside the message object, which has an
            // id of its own: event 41 carries message 1041.
            event.insert("id", i);
            events.append(event);
        }
        return QJsonDocument(QJsonObject{{"result", "success"}, {"msg", ""}, {"queue_id", "q"}, {"events", events}})
            .toJson(QJsonDocument::Compact);
    }();
    return body;
}

// A queue that registers at once and whose long poll never answers.
struct IdleRepository : RealTimeEventsRepository {
    QCoro::Task<RegisterQueueEntity> registerQueue(RegisterQueueRequestBodyEntity) override
    {
        co_return RegisterQueueEntity{QStringLiteral("q"), -1, {}, {}, {}, {}};
    }
    QCoro::Task<EventsByQueueIdResponseEntity> getEventsByQueueId(EventsByQueueIdRequestBodyEntity) override
    {
        // The timer holds the coroutine suspended for a day, so the poll brings no events of its
        // own into the timings or the count; those come from readAndDeliver().
        co_await QCoro::sleepFor(std::chrono::hours(24));
        co_return EventsByQueueIdResponseEntity{};
    }
    QCoro::Task<void> deleteQueue(QString, std::shared_ptr<HttpCancelToken>) override { co_return; }
};

// The three use cases share one repository, and the QString argument is ignored, so any
// organization gets the same idle queue.
struct IdleFactory : RealTimeConnectionFactory {
    std::shared_ptr<IdleRepository> repository = std::make_shared<IdleRepository>();
    std::shared_ptr<RegisterQueueUseCase> createRegisterQueueUseCase(const QString&) override
    {
        return std::make_shared<RegisterQueueUseCase>(repository);
    }
    std::shared_ptr<GetEventsByQueueIdUseCase> createGetEventsByQueueIdUseCase(const QString&) override
    {
        return std::make_shared<GetEventsByQueueIdUseCase>(repository);
    }
    std::shared_ptr<DeleteQueueUseCase> createDeleteQueueUseCase(const QString&) override
    {
        return std::make_shared<DeleteQueueUseCase>(repository);
    }
};

// The base gets a null repository, so the override must finish the call without falling back on
// the base. Its co_return makes the body a coroutine, which gives the caller a finished task.
struct NoWrite : UpdateOrganizationMeetingUrlUseCase {
    NoWrite() : UpdateOrganizationMeetingUrlUseCase(nullptr) {}
    QCoro::Task<void> operator()(std::optional<QString>, qint64) const override { co_return; }
};

struct NoLimits : UpdateStreamSettingsUseCase {
    NoLimits() : UpdateStreamSettingsUseCase(nullptr) {}
    QCoro::Task<void> operator()(qint64, qint64, qint64) const override { co_return; }
};

// The hub opens a connection only for an organization with stored credentials.
struct StoredToken : GetTokenUseCase {
    StoredToken() : GetTokenUseCase(nullptr) {}
    QCoro::Task<std::optional<QString>> operator()(QString) const override
    {
        // The answer is the same for any argument and never nullopt, so addConnection() in Rig
        // finds credentials.
        co_return QStringLiteral("bench@example.org:key");
    }
};

struct NoCsrftoken : GetCsrftokenUseCase {
    NoCsrftoken() : GetCsrftokenUseCase(nullptr) {}
    QCoro::Task<std::optional<QString>> operator()(QString) const override { co_return std::nullopt; }
};

struct NoSessionId : GetSessionIdUseCase {
    NoSessionId() : GetSessionIdUseCase(nullptr) {}
    QCoro::Task<std::optional<QString>> operator()(QString) const override { co_return std::nullopt; }
};

struct Rig {
    Rig()
        : hub(nullptr, std::make_shared<StoredToken>(), std::make_shared<NoCsrftoken>(), std::make_shared<NoSessionId>(),
              std::make_shared<IdleFactory>(), std::make_shared<NoWrite>(), std::make_shared<NoLimits>())
    {
        (void)hub.addConnection(1, QStringLiteral("http://bench.invalid"));
        connection = hub.connection(1);
        if (!connection) {
            std::fprintf(stderr, "the hub opened no connection for the bench's organization\n");
            std::exit(1);
        }
        // Qt does not merge repeated connections to a lambda, so five rounds over eight signals
        // make forty connections. Each adds the event's organization id, which is 1 here, so one
        // event raises seen by 5. The lambdas hold this, so the Rig must stay at its address.
        for (int i = 0; i < 5; ++i) {
            QObject::connect(&hub, &MultiPollingService::messageEvent, [this](const MessageEventPtr& e) { seen += e->organizationId; });
            QObject::connect(&hub, &MultiPollingService::messageFlagsEvent, [this](const UpdateMessageFlagsEventPtr& e) { seen += e->organizationId; });
            QObject::connect(&hub, &MultiPollingService::reactionEvent, [this](const ReactionEventPtr& e) { seen += e->organizationId; });
            QObject::connect(&hub, &MultiPollingService::typingEvent, [this](const TypingEventPtr& e) { seen += e->organizationId; });
            QObject::connect(&hub, &MultiPollingService::presenceEvent, [this](const PresenceEventPtr& e) { seen += e->organizationId; });
            QObject::connect(&hub, &MultiPollingService::updateMessageEvent, [this](const UpdateMessageEventPtr& e) { seen += e->organizationId; });
            QObject::connect(&hub, &MultiPollingService::deleteMessageEvent, [this](const DeleteMessageEventPtr& e) { seen += e->organizationId; });
            QObject::connect(&hub, &MultiPollingService::userTopicEvent, [this](const UserTopicEventPtr& e) { seen += e->organizationId; });
        }
    }

    // Takes the whole path from bytes to subscribers: strict parsing, conversion to the DTO, then
    // delivery through the connection. Each call delivers the same event ids again, so the count
    // in main() also depends on repeated ids not being dropped.
    void readAndDeliver()
    {
        connection->deliver(EventsByQueueIdResponseDto::fromJson(JsonReader::parseObject(reply())));
    }

    MultiPollingService hub;
    // Declared after the hub, so this reference is released before the hub is destroyed.
    std::shared_ptr<RealTimeConnection> connection;
    qint64 seen = 0;
};

// The Rig is built on the first call, not at program start, because its idle poll needs a timer
// and so the QCoreApplication that main() creates.
Rig& rig()
{
    static Rig instance;
    return instance;
}

// The baseline stops at Qt's own document; DoNotOptimize keeps the otherwise unused result from
// being optimized away.
void BM_BareParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(reply()));
}

void BM_ReadAndDeliver(benchmark::State& state)
{
    for (auto _ : state)
        rig().readAndDeliver();
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndDeliver)->Unit(benchmark::kMillisecond);

// Sorting and taking the middle keeps one slow round from moving the figure: 21 rounds give index
// 10, with ten times on either side, and one round gives index 0. An even count takes the upper of
// the two middle times; rounds must be at least 1.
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
    bench_smoke::take(argc, argv);
    QCoreApplication app(argc, argv);
    bench_smoke::initialize(argc, argv);
    if (!bench_smoke::runBenchmarks())
        return 1;

    // The benchmark rounds have already added to the sum, so it starts again from zero for exactly
    // one delivery: 10,000 events must give 50,000, and 200 must give 1,000.
    rig().seen = 0;
    rig().readAndDeliver();
    // Every event but the unread ones reaches all five subscribers, stamped with id 1.
    if (rig().seen != qint64(eventCount()) * 5) {
        std::fprintf(stderr, "delivered %lld of %d stamped events\n", static_cast<long long>(rig().seen),
                     eventCount() * 5);
        return 1;
    }
    // The delivery above has already built the reply and the Rig, so no round here pays for
    // setting them up.
    const double bare = medianSeconds(bench_smoke::pick(21, 1), [] { benchmark::DoNotOptimize(QJsonDocument::fromJson(reply())); });
    const double read = medianSeconds(bench_smoke::pick(21, 1), [] { rig().readAndDeliver(); });
    // Stops before delivery, so the gap between this time and the full one is roughly what the hub
    // and its subscribers cost.
    const double readOnly = medianSeconds(bench_smoke::pick(11, 1), [] {
        benchmark::DoNotOptimize(EventsByQueueIdResponseDto::fromJson(JsonReader::parseObject(reply())));
    });
    std::printf("read only: %.2f ms\n", readOnly * 1e3);
    std::printf("reply: %.2f MB, %d events, 5 subscribers\n", double(reply().size()) / 1e6, eventCount());
    std::printf("bare parse: %.2f ms\nread and deliver: %.2f ms\n", bare * 1e3, read * 1e3);
    // Both medians start from the same bytes, so 20 ms bare and 50 ms in full would print 2.50.
    std::printf("ratio: %.2f\n", read / bare);
    return 0;
}
