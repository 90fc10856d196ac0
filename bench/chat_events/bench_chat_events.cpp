// Real-time events through the messenger holder and its chat list model, one
// at a time, against one bare stable sort of a copy of the chats: an event
// that hid a full sort, recount or rebuild of the list would cost at least
// that sort; the target is a quarter of it.
#include "core/config/app_constants.h"
#include "features/messenger/chat_fold.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_indexes.h"
#include "services/real_time/multi_polling_service.h"
#include "bench_smoke.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 selfId = 1;
constexpr qint64 selected = 1;
constexpr int pins = 15;

// Loaded messages, and events per organization.
int messageCount()
{
    // Keep both sizes at or above the chat counts passed to run and the 600 of busyChannelState:
    // startState gives each chat one message first, and a chat without a message would get no row
    // from the fold.
    return bench_smoke::pick(26000, 2000);
}

int eventCount()
{
    return bench_smoke::pick(1000, 50);
}

struct BenchHolder : MessengerCubit {
    explicit BenchHolder(std::shared_ptr<MultiPollingService> hub)
        : MessengerCubit([&] {
              MessengerCubitDependencies deps;
              deps.hub = std::move(hub);
              return deps;
          }())
    {
    }
    void put(const MessengerState& next) { publish(next); }
    // startState leaves the folders' unread sets empty. bulkRead compares their sizes, so it
    // publishes through this method rather than put.
    void putCounted(const MessengerState& next) { publishCounted(next); }
};

// Chats 1..chats: 70 % channels (the first tenth with loaded topics), then direct chats.
struct Shape {
    int chats = 0;
    int folders = 0;
    // Integer arithmetic: 10,000 chats make 1 to 7,000 channels and the rest direct. startState
    // repeats the same expression for its subscriptions, so change both together or some channels
    // lose theirs.
    bool isChannel(qint64 chatId) const { return chatId <= chats * 7 / 10; }
    // A tenth lies inside the 70 % of channels, so these ids are all channels. It must stay above
    // zero, because streamFor draws a random number below it; the smallest shape passed to
    // streamFor, 200 chats, gives 20.
    qint64 topicChannels() const { return chats / 10; }
};

MessageEntity messageFor(qint64 id, qint64 chatId, const Shape& shape, qint64 timestamp, bool unread, int topic)
{
    MessageEntity message;
    message.id = id;
    message.senderId = 10 + id % 50;
    message.senderFullName = QStringLiteral("Colleague %1").arg(message.senderId);
    message.content = QStringLiteral("<p>Build %1 is green: <strong>all checks passed</strong>, see the notes.</p>")
                          .arg(id);
    message.timestamp = timestamp;
    message.recipientId = chatId;
    message.flags = unread ? QList<QString>{} : QList<QString>{QStringLiteral("read")};
    if (shape.isChannel(chatId)) {
        message.type = MessageType::stream;
        message.streamId = chatId;
        message.subject = QStringLiteral("topic %1").arg(topic);
        message.displayRecipient = StreamDisplayRecipient{QStringLiteral("channel %1").arg(chatId)};
    } else {
        message.type = MessageType::private_;
        message.displayRecipient = DirectMessageRecipients{
            {{selfId, QStringLiteral("me@example.org"), QStringLiteral("Me")},
             {message.senderId, QStringLiteral("c@example.org"), message.senderFullName}}};
    }
    return message;
}

MessengerState startState(const Shape& shape, QRandomGenerator& random)
{
    MessengerState state;
    UserEntity self;
    self.userId = selfId;
    state.selfUser = self;
    for (int i = 0; i < messageCount(); ++i) {
        // The first messages go to chats 1, 2, 3 and so on, one each, and the rest at random: with
        // 10,000 chats, messages 0 to 9,999 cover them all and the other 16,000 are spread.
        const qint64 chatId = i < shape.chats ? i + 1 : 1 + random.bounded(shape.chats);
        // Ids start at 1000 and times rise by 7 seconds, so a higher id is also a later message.
        // About 5 % are unread, and topics 0 to 19 match the names given to the loaded topics
        // below.
        state.messages.append(std::make_shared<const MessageEntity>(
            messageFor(1000 + i, chatId, shape, 1700000000 + i * 7, random.bounded(100) < 5, random.bounded(20))));
    }
    for (qint64 id = 1; id <= shape.chats * 7 / 10; ++id) {
        SubscriptionEntity subscription;
        subscription.streamId = id;
        subscription.color = QStringLiteral("#76ce90");
        // Channels 9, 18, 27 and so on are muted. Channel 1 is not, which bulkRead relies on when
        // it expects the folder's count to drop.
        subscription.isMuted = id % 9 == 0;
        state.subscribedChannels.append(subscription);
    }
    MessengerIndexes indexes;
    indexes.sync(MessengerState::initial(), state);
    ChatFold fold({}, {}, indexes, state.subscribedChannels, selfId);
    fold.fold(state.messages);
    state.chats = fold.takeChats();
    state.unreadMessages = fold.takeUnread();
    for (ChatEntity& chat : state.chats) {
        if (chat.type != ChatType::channel || chat.chatId > shape.topicChannels())
            continue;
        QList<TopicEntity> topics;
        for (int t = 0; t < 20; ++t) {
            TopicEntity topic = TopicEntity::newTopic(QStringLiteral("topic %1").arg(t));
            topic.maxId = 1000 + t;
            topics.append(topic);
        }
        chat.topics = topics;
    }
    for (int p = 0; p < pins; ++p) {
        PinnedChatEntity pin;
        pin.id = QStringLiteral("item-%1").arg(p);
        pin.chatId = 1 + random.bounded(shape.chats);
        pin.orderIndex = p;
        state.pinnedChats.append(pin);
    }
    state.chats = ChatOrder::sorted(state.chats, state.pinnedChats, {});
    FolderEntity all;
    all.uuid = QStringLiteral("all");
    all.systemType = FolderSystemType::all;
    // Stays first in the list: bulkRead reads the folder counts from the first folder.
    state.folders.append(all);
    // Counting from 1 allows for the folder already added, so 50 folders means that one and 49
    // others. Each of them draws a twentieth of the chats, 500 of 10,000.
    for (int f = 1; f < shape.folders; ++f) {
        FolderEntity folder;
        folder.uuid = QStringLiteral("folder-%1").arg(f);
        folder.systemType = FolderSystemType::created;
        for (int m = 0; m < shape.chats / 20; ++m)
            folder.folderItems.insert(1 + random.bounded(shape.chats));
        state.folders.append(folder);
    }
    return state;
}

// Each event is built beforehand and kept as a function that only emits it, so that the timed part
// of run holds no construction of entities.
struct Stream {
    QList<std::function<void(MultiPollingService&)>> selectedEvents;
    QList<std::function<void(MultiPollingService&)>> otherEvents;
};

// 1,000 events of the selected organization (mostly messages, 30 % of them
// into channels with loaded topics, 5 % new chats; flags, edits, deletions)
// and 1,000 of four others.
Stream streamFor(const Shape& shape, const MessengerState& start, QRandomGenerator& random)
{
    Stream stream;
    // Loaded ids end at 999 + messageCount(), and the number is raised before use: after 26,000
    // messages the last loaded id is 26999 and the first new one 27001.
    qint64 nextId = 1000 + messageCount();
    // One step past the newest loaded message, so every message event is newer than all loaded
    // ones.
    qint64 clock = 1700000000 + qint64(messageCount()) * 7;
    qint64 newChat = shape.chats + 1;
    QList<qint64> loaded;
    for (const MessagePtr& message : start.messages)
        loaded.append(message->id);
    for (int org = 0; org < 2; ++org) {
        auto& into = org == 0 ? stream.selectedEvents : stream.otherEvents;
        for (int i = 0; i < eventCount(); ++i) {
            const qint64 organizationId = org == 0 ? selected : 2 + i % 4;
            // One draw out of 100 picks the kind: 0 to 69 a message, 70 to 84 a flag change, 85 to
            // 92 an edit, 93 to 99 a deletion.
            const int kind = random.bounded(100);
            if (kind < 70) {
                qint64 chatId;
                const int where = random.bounded(100);
                if (where < 30)
                    chatId = 1 + random.bounded(int(shape.topicChannels()));
                else if (where < 35)
                    chatId = newChat++;
                else
                    chatId = 1 + random.bounded(shape.chats);
                auto e = std::make_shared<MessageEventEntity>();
                e->organizationId = organizationId;
                e->message = messageFor(++nextId, chatId, shape, clock += 3, random.bounded(3) > 0,
                                        random.bounded(20));
                if (chatId > shape.chats) {
                    e->message.type = MessageType::private_;
                    e->message.streamId.reset();
                    e->message.displayRecipient = DirectMessageRecipients{
                        {{selfId, QStringLiteral("me@example.org"), QStringLiteral("Me")},
                         {e->message.senderId, QStringLiteral("n@example.org"), QStringLiteral("Newcomer")}}};
                }
                e->flags = e->message.flags.value_or(QList<QString>());
                loaded.append(e->message.id);
                // The lambda holds the shared pointer by value, which keeps the event alive until
                // the stream is destroyed.
                into.append([e](MultiPollingService& hub) { Q_EMIT hub.messageEvent(e); });
            } else if (kind < 85) {
                auto e = std::make_shared<UpdateMessageFlagsEventEntity>();
                e->organizationId = organizationId;
                e->flag = random.bounded(4) == 0 ? MessageFlag::starred : MessageFlag::read;
                e->op = random.bounded(4) == 0 ? UpdateMessageFlagsOp::remove : UpdateMessageFlagsOp::add;
                e->messages = {loaded[random.bounded(int(loaded.size()))]};
                into.append([e](MultiPollingService& hub) { Q_EMIT hub.messageFlagsEvent(e); });
            } else if (kind < 93) {
                auto e = std::make_shared<UpdateMessageEventEntity>();
                e->organizationId = organizationId;
                e->messageId = loaded[random.bounded(int(loaded.size()))];
                e->renderedContent = QStringLiteral("<p>edited %1</p>").arg(i);
                into.append([e](MultiPollingService& hub) { Q_EMIT hub.updateMessageEvent(e); });
            } else {
                auto e = std::make_shared<DeleteMessageEventEntity>();
                e->organizationId = organizationId;
                // takeAt also removes the id, so no event built after this one names a deleted
                // message.
                e->messageId = loaded.takeAt(random.bounded(int(loaded.size())));
                into.append([e](MultiPollingService& hub) { Q_EMIT hub.deleteMessageEvent(e); });
            }
        }
    }
    return stream;
}

struct Figures {
    double meanMs = 0;
    double p99Ms = 0;
    double signalsPerEvent = 0;
};

// Takes the times by value because it sorts them. They are in seconds and must not be empty, since
// the mean divides by their number and the p99 indexes into them.
Figures figuresOf(std::vector<double> times, qint64 signalCount)
{
    Figures f;
    double sum = 0;
    for (double t : times)
        sum += t;
    f.meanMs = sum / double(times.size()) * 1e3;
    std::sort(times.begin(), times.end());
    // For 1,000 times this is index 990, for 50 it is 49, the last one; the factor below 1 keeps
    // the index in range.
    f.p99Ms = times[size_t(double(times.size()) * 0.99)] * 1e3;
    f.signalsPerEvent = double(signalCount) / double(times.size());
    return f;
}

// The list's comparison of unpinned chats as written, both preferences on.
bool partBefore(const ChatEntity& a, const ChatEntity& b)
{
    // Type and muting decide only when both chats have unread messages: an unread direct chat then
    // goes before an unread channel, and an unmuted channel before a muted one. With one side
    // read, the later last message wins.
    const bool bothUnread = !a.unreadMessages.isEmpty() && !b.unreadMessages.isEmpty();
    const bool aChannel = a.type == ChatType::channel;
    const bool bChannel = b.type == ChatType::channel;
    if (bothUnread && aChannel != bChannel)
        return !aChannel;
    if (bothUnread && aChannel && bChannel && a.isMuted != b.isMuted)
        return !a.isMuted;
    return a.lastMessageDate > b.lastMessageDate;
}

double sortSeconds(const QList<ChatEntity>& chats)
{
    std::vector<double> times;
    for (int round = 0; round < 11; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // Each round copies the list again inside the timing, so every sort starts from the same
        // order and the figure includes the copy.
        std::vector<ChatEntity> copy(chats.cbegin(), chats.cend());
        std::stable_sort(copy.begin(), copy.end(), partBefore);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs the stream; returns the selected organization's mean event in seconds.
double run(const Shape& shape, double* sortTime)
{
    // A fixed seed, shared by startState and then streamFor, gives the same chats and events on
    // every run; adding a draw to either changes all that follow.
    QRandomGenerator random(26);
    auto hub = std::make_shared<MultiPollingService>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    BenchHolder holder(hub);
    holder.put(startState(shape, random));
    ChatListModel& model = *holder.chatList();
    qint64 signalCount = 0;
    const auto count = [&signalCount] { ++signalCount; };
    QObject::connect(&model, &QAbstractItemModel::dataChanged, count);
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, count);
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, count);
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, count);
    QObject::connect(&model, &QAbstractItemModel::modelReset, count);
    // Unfold a few channels with loaded topics, as a user would.
    for (qint64 chatId = 1; chatId <= 5; ++chatId)
        model.toggleExpanded(double(chatId));

    const Stream stream = streamFor(shape, holder.state(), random);
    std::vector<double> selectedTimes;
    std::vector<double> otherTimes;
    qint64 selectedSignals = 0;
    qint64 otherSignals = 0;
    for (int i = 0; i < eventCount(); ++i) {
        // The two organizations take turns, so drift in machine speed or in the growing list
        // touches both figures alike.
        for (int org = 0; org < 2; ++org) {
            const auto& event = org == 0 ? stream.selectedEvents[i] : stream.otherEvents[i];
            signalCount = 0;
            const auto start = std::chrono::steady_clock::now();
            // The emit is the whole timed work: it covers whatever the holder and its model do
            // before the call returns.
            event(*hub);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            (org == 0 ? selectedTimes : otherTimes).push_back(seconds);
            (org == 0 ? selectedSignals : otherSignals) += signalCount;
        }
    }
    const Figures mine = figuresOf(selectedTimes, selectedSignals);
    const Figures others = figuresOf(otherTimes, otherSignals);
    std::printf("%d chats / %d folders, selected organization: mean %.3f ms, p99 %.3f ms, %.2f model signals per event\n",
                shape.chats, shape.folders, mine.meanMs, mine.p99Ms, mine.signalsPerEvent);
    std::printf("%d chats / %d folders, other organizations: mean %.4f ms, p99 %.4f ms, %.2f model signals per event\n",
                shape.chats, shape.folders, others.meanMs, others.p99Ms, others.signalsPerEvent);
    // Only the caller that wants the ratio passes a pointer. The sort runs on the chats as the
    // events left them, new ones included.
    if (sortTime) {
        *sortTime = sortSeconds(holder.state().chats);
        std::printf("one stable sort of a copy of the %lld chats: %.3f ms\n",
                    static_cast<long long>(holder.state().chats.size()), *sortTime * 1e3);
    }
    // Figures are in milliseconds; main divides this by the sort time, which is in seconds.
    return mine.meanMs / 1e3;
}

// 20,000 unread messages over 600 chats, a fifth of them in one busy
// channel with its topics loaded, and 40 folders.
MessengerState busyChannelState()
{
    const Shape shape{600, 40};
    QRandomGenerator random(5);
    MessengerState state = startState(shape, random);
    QList<MessagePtr> unread;
    for (int i = 0; i < bench_smoke::pick(20000, 1000); ++i) {
        // Every fifth message goes to channel 1, 4,000 of 20,000; the others go round chats 2 to
        // 600: i = 6 gives chat 8, i = 599 gives chat 2.
        const qint64 chatId = i % 5 == 0 ? 1 : 2 + i % (shape.chats - 1);
        // Ids from 100000 and times from 1800000000 lie above those of startState, so the two sets
        // cannot clash.
        unread.append(std::make_shared<const MessageEntity>(
            messageFor(100000 + i, chatId, shape, 1800000000 + i, true, i % 20)));
    }
    state.messages.append(unread);
    // The unread sets as a fold of every message gives them.
    MessengerState folding = state;
    // Cleared in the copy only: the fold then counts from the messages alone, while state keeps
    // its sorted rows, pins and loaded topics and takes over just the unread sets.
    folding.chats.clear();
    folding.unreadMessages.clear();
    MessengerIndexes indexes;
    indexes.sync(MessengerState::initial(), folding);
    ChatFold fold({}, {}, indexes, folding.subscribedChannels, selfId);
    fold.fold(folding.messages);
    const QList<ChatEntity> chats = fold.takeChats();
    for (ChatEntity& chat : state.chats) {
        for (const ChatEntity& folded : chats) {
            if (folded.chatId == chat.chatId)
                chat.unreadMessages = folded.unreadMessages;
        }
        if (chat.topics) {
            for (TopicEntity& topic : *chat.topics) {
                for (const MessagePtr& message : std::as_const(unread)) {
                    if (message->recipientId == chat.chatId && message->subject == topic.topicName)
                        topic.unreadMessages.insert(message->id);
                }
            }
        }
    }
    state.unreadMessages = fold.takeUnread();
    return state;
}

// One read mark naming every unread message of the busy channel (a user
// marking it read), through the holder: the median of five. False when the
// mark left the counts wrong.
bool bulkRead()
{
    // Built once and left unchanged; each round publishes it into a fresh holder, because a mark
    // that has been applied leaves nothing to mark a second time.
    const MessengerState start = busyChannelState();
    QList<qint64> channelUnread;
    for (const MessagePtr& message : start.unreadMessages) {
        if (message->recipientId == 1)
            channelUnread.append(message->id);
    }
    std::vector<double> times;
    bool counted = true;
    for (int round = 0; round < bench_smoke::pick(5, 1); ++round) {
        auto hub = std::make_shared<MultiPollingService>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        BenchHolder holder(hub);
        holder.putCounted(start);
        // The folders leave muted channels out; the busy channel is not muted.
        const qsizetype folderBefore = holder.state().folders.constFirst().unreadMessages.size();
        auto e = std::make_shared<UpdateMessageFlagsEventEntity>();
        e->organizationId = selected;
        e->flag = MessageFlag::read;
        e->op = UpdateMessageFlagsOp::add;
        e->messages = channelUnread;
        const auto begin = std::chrono::steady_clock::now();
        Q_EMIT hub->messageFlagsEvent(e);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        const MessengerState& after = holder.state();
        // Each id in the mark is unread at the start, so both the unread list and the first folder
        // must shrink by exactly the length of the mark.
        if (after.unreadMessages.size() != start.unreadMessages.size() - channelUnread.size()
            || after.folders.constFirst().unreadMessages.size() != folderBefore - channelUnread.size()) {
            std::fprintf(stderr, "the read mark left the unread list or the folders' counts at the wrong size\n");
            counted = false;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("a read mark of %lld of %lld unread messages: %.2f ms\n", static_cast<long long>(channelUnread.size()),
                static_cast<long long>(start.unreadMessages.size()), times[times.size() / 2] * 1e3);
    return counted;
}

} // namespace

int main(int argc, char** argv)
{
    bench_smoke::take(argc, argv);
    QCoreApplication app(argc, argv);
    AppConstants::setSelectedOrganizationId(selected);
    run({bench_smoke::pick(2000, 200), bench_smoke::pick(20, 5)}, nullptr);
    double sort = 0;
    const double mean = run({bench_smoke::pick(10000, 500), bench_smoke::pick(50, 5)}, &sort);
    // Wrong counts end the program before the ratio is printed, so a fast but wrong result gives
    // no figure.
    if (!bulkRead())
        return 1;
    // A mean event of 0.5 ms against a sort of 4 ms prints 0.125, which is within the target of a
    // quarter.
    std::printf("ratio: %.3f\n", mean / sort);
    return 0;
}
