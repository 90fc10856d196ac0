/*
 * Fills a server with a generated organization: people, channels, chats, a year of messages, the
 * demo user's flags, folders and drafts. seed() builds these in a fixed order, because each step
 * picks from lists made by earlier ones; message placement comes before topics, whose number
 * depends on it. One generator, started from the given seed value, drives the random choices made
 * here, so adding, removing or moving a draw changes everything generated after it. Times are
 * relative to the moment of seeding. The returned object records the ids, channels and chats that
 * were made.
 */
#include "devserver/large/large_organization.h"

#include "devserver/demo/demo_assets.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/extension_store.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <vector>

namespace devserver {

namespace {

constexpr qint64 yearSeconds = 365LL * 24 * 3600;

// The shown form may be Cyrillic and is decoded as UTF-8; the latin form must stay ASCII, as it is
// read as Latin-1 into the address.
struct Name {
    const char* shown;
    const char* latin;  // for the address
};

constexpr Name firstNames[] = {
    {"Oliver", "oliver"},   {"Sophie", "sophie"},  {"James", "james"},     {"Emma", "emma"},
    {"Liam", "liam"},       {"Ava", "ava"},        {"Noah", "noah"},       {"Mia", "mia"},
    {"Lucas", "lucas"},     {"Chloe", "chloe"},    {"Ethan", "ethan"},     {"Grace", "grace"},
    {"Анна", "anna"},       {"Дмитрий", "dmitry"}, {"Мария", "maria"},     {"Иван", "ivan"},
    {"Ольга", "olga"},      {"Сергей", "sergey"},  {"Елена", "elena"},     {"Павел", "pavel"},
};

constexpr Name lastNames[] = {
    {"Bennett", "bennett"},  {"Turner", "turner"},     {"Carter", "carter"},    {"Hughes", "hughes"},
    {"Walker", "walker"},    {"Price", "price"},       {"Morgan", "morgan"},    {"Foster", "foster"},
    {"Reed", "reed"},        {"Ellis", "ellis"},       {"Смирнов", "smirnov"},  {"Козлов", "kozlov"},
    {"Иванов", "ivanov"},    {"Попов", "popov"},       {"Соколов", "sokolov"},  {"Волков", "volkov"},
};

constexpr const char* timezones[] = {"UTC", "Europe/London", "Europe/Moscow", "America/New_York",
                                     "Asia/Yekaterinburg", "Australia/Sydney", "Asia/Tokyo"};

// Combined with the 50 words of channelThings, these 40 give 2000 distinct channel names before a
// number has to be added.
constexpr const char* channelAreas[] = {
    "team", "proj", "ops", "sales", "design", "infra", "data", "mobile", "web", "qa",
    "support", "hr", "legal", "finance", "market", "growth", "sec", "platform", "api", "docs",
    "research", "product", "events", "office", "partners", "billing", "search", "ml", "release", "ux",
    "команда", "проект", "склад", "продажи", "дизайн", "данные", "поддержка", "финансы", "офис", "релизы",
};

constexpr const char* channelThings[] = {
    "atlas", "beacon", "comet", "delta", "ember", "falcon", "garnet", "harbor", "iris", "juniper",
    "kite", "lumen", "meadow", "nimbus", "orbit", "pine", "quartz", "raven", "summit", "tundra",
    "umber", "vertex", "willow", "xenon", "yarrow", "zephyr", "anchor", "birch", "cedar", "dune",
    "echo", "fjord", "glade", "heron", "island", "jasper", "kestrel", "lagoon", "maple", "north",
    "onyx", "prairie", "quill", "ridge", "sierra", "timber", "upland", "valley", "wharf", "yonder",
};

// 30 adjectives by 30 nouns make a pool of 900 topic names. Changing either table's size affects
// the stride used when topics are named.
constexpr const char* topicAdjectives[] = {
    "weekly", "urgent", "new", "old", "shared", "quarterly", "broken", "fast", "draft", "final",
    "mobile", "nightly", "public", "internal", "legacy", "next", "open", "small", "big", "early",
    "срочный", "новый", "общий", "старый", "ночной", "быстрый", "главный", "тихий", "первый", "последний",
};

constexpr const char* topicNouns[] = {
    "release", "review", "sync", "backlog", "incident", "budget", "roadmap", "migration", "report", "launch",
    "hiring", "onboarding", "build", "outage", "dashboard", "contract", "survey", "refactor", "demo", "plan",
    "релиз", "отчёт", "созвон", "бюджет", "план", "запуск", "дизайн", "тест", "обзор", "ремонт",
};

// No phrase may start with "@**": the flag pass in seed() recognizes a mention by that prefix
// alone.
constexpr const char* phrases[] = {
    "Quick sync at three?",
    "Pushed the fix, please take a look.",
    "The build is green again :tada:",
    "Can someone review my change when you have a minute?",
    "Updated the roadmap, comments welcome.",
    "Nice work on the release! :rocket:",
    "I'll be offline for an hour, back soon.",
    "Thanks, that helped a lot :+1:",
    "The numbers for last week are in the **shared sheet**.",
    "Moved the meeting to Thursday, same time.",
    "Does anyone know who owns the `billing` service?",
    "Deploy finished without errors.",
    "I opened a ticket for the flaky test.",
    "Let's keep this thread for the decision only.",
    "Customer reported the same issue again, details below.",
    "Here is the summary:\n- scope agreed\n- dates moved by a week\n- owners assigned",
    "Кто-нибудь видел новые макеты?",
    "Созвон через пять минут.",
    "Отправила правки, посмотрите, пожалуйста.",
    "Сборка снова зелёная :tada:",
    "Обновил документацию по релизу.",
    "Давайте обсудим это завтра утром.",
    "Готово, можно проверять :+1:",
    "Цифры за неделю в общей таблице.",
};

struct EmojiSeed {
    const char* name;
    const char* code;
};

constexpr EmojiSeed emoji[] = {{"+1", "1f44d"}, {"tada", "1f389"}, {"heart", "2764"},
                               {"eyes", "1f440"}, {"rocket", "1f680"}, {"fire", "1f525"}};

constexpr const char* folderTitles[] = {
    "Work", "Люди", "Releases", "Support", "Design", "Ops", "Sales", "Data", "Mobile", "Web",
    "Платформа", "Finance", "Hiring", "Partners", "Docs", "Research", "Events", "Security", "Growth", "Infra",
};

// Takes the array by reference, so the length is known at compile time and passing a plain pointer
// fails to compile.
template <typename T, size_t N>
constexpr int count(const T (&)[N])
{
    return int(N);
}

// Rounds to the nearest whole number but never below 1, so no part of a small organization
// vanishes: 30 at 0.01 is 0.3, which becomes 1.
int scale(int figure, double factor)
{
    return std::max(1, int(std::lround(figure * factor)));
}

// Every text in the history is one of these, shared by the messages that use it.
struct TextPool {
    QStringList plain;
    QStringList mentioning;  // each mentions the demo user
};

// Builds a fixed pool up front. QString shares its data between copies, so a long history costs
// little text memory.
TextPool makeTexts(QRandomGenerator& random, const QString& demoName)
{
    TextPool pool;
    for (int i = 0; i < 256; ++i) {
        QString text = QString::fromUtf8(phrases[random.bounded(count(phrases))]);
        // Every third text joins two phrases, which varies the message lengths.
        if (i % 3 == 0)
            text += QLatin1Char(' ') + QString::fromUtf8(phrases[random.bounded(count(phrases))]);
        pool.plain << text;
    }
    for (int i = 0; i < 16; ++i)
        pool.mentioning << QStringLiteral("@**%1** %2").arg(demoName, QString::fromUtf8(phrases[random.bounded(count(phrases))]));
    return pool;
}

// Builds the id from the seeded generator instead of QUuid::createUuid(), so the same sequence of
// draws gives the same ids.
QString uuid(QRandomGenerator& random)
{
    const quint64 high = random.generate64();
    const quint64 low = random.generate64();
    const QUuid id(uint(high >> 32), ushort(high >> 16), ushort(high), uchar(low >> 56), uchar(low >> 48),
                   uchar(low >> 40), uchar(low >> 32), uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low));
    return id.toString(QUuid::WithoutBraces);
}

// Where each message goes: a channel (its index) or a direct chat (-1 - its index).
std::vector<int> placeMessages(const LargeSizes& sizes, const QList<LargeOrganization::ChannelInfo>& channels,
                               int chatCount, QRandomGenerator& random)
{
    // Channels by a long-tailed weight in a random order; the user's own
    // channels are busier; the busiest one gets its exact share below.
    std::vector<double> cumulative;
    // Running sums of the channel weights; a random point below the total then selects a channel
    // by binary search.
    cumulative.reserve(size_t(channels.size()));
    std::vector<int> rank(size_t(channels.size()));
    for (int i = 0; i < int(rank.size()); ++i)
        rank[size_t(i)] = i;
    // Separates how busy a channel is from its index. std::shuffle may order things differently in
    // another standard library, even with the same seed.
    std::shuffle(rank.begin(), rank.end(), random);
    double total = 0;
    for (int i = 0; i < channels.size(); ++i) {
        // Rank 0 weighs 1/10 and rank 90 weighs 1/100, tripled for a subscribed channel. Channel 0
        // weighs nothing, so with two or more channels the weighted draw can't add to its exact
        // share.
        const double weight = i == 0 ? 0 : (channels.at(i).subscribed ? 3.0 : 1.0) / (rank[size_t(i)] + 10.0);
        total += weight;
        cumulative.push_back(total);
    }
    std::vector<int> places(size_t(sizes.messages));
    const qint64 busiest = std::min(sizes.busiestChannelMessages, sizes.messages);
    for (qint64 i = 0; i < sizes.messages; ++i) {
        // True exactly `busiest` times, spread evenly over the history. With 10 messages and a
        // share of 4, it holds for i = 2, 4, 7 and 9.
        if ((i + 1) * busiest / sizes.messages > i * busiest / sizes.messages) {
            places[size_t(i)] = 0;
        } else if (chatCount > 0 && random.bounded(10) == 0) {
            // One in ten of the remaining messages. The offset of -1 keeps chat 0 apart from
            // channel 0: chat 0 is stored as -1 and chat 4 as -5.
            places[size_t(i)] = -1 - int(random.bounded(chatCount));
        } else {
            const double at = random.generateDouble() * total;
            // Finds the first sum above the point: with sums 0, 0.3 and 0.4, a point at 0.35
            // selects channel 2.
            places[size_t(i)] = int(std::upper_bound(cumulative.begin(), cumulative.end(), at) - cumulative.begin());
            // Covers a point that reaches the total, where upper_bound returns the end. With a
            // single channel the total is 0 and this always applies.
            places[size_t(i)] = std::min(places[size_t(i)], int(channels.size()) - 1);
        }
    }
    return places;
}

} // namespace

// Shrinks the default sizes while keeping them consistent with each other, since seed() relies on
// those relations.
LargeSizes LargeSizes::scaled(double factor)
{
    LargeSizes sizes;
    // Factors of 1 and above give the defaults; this never enlarges.
    if (factor >= 1)
        return sizes;
    // Leaves at least three colleagues beside the demo user, so that chats have people to draw
    // from.
    sizes.users = std::max(4, scale(sizes.users, factor));
    // A second channel is needed to take the messages that aren't part of channel 0's share.
    sizes.channels = std::max(2, scale(sizes.channels, factor));
    sizes.subscribed = std::min(sizes.channels, scale(sizes.subscribed, factor));
    sizes.maxTopics = scale(sizes.maxTopics, factor);
    sizes.messages = scale(sizes.messages, factor);
    sizes.unread = scale(sizes.unread, factor);
    sizes.busiestChannelMessages = scale(sizes.busiestChannelMessages, factor);
    // Each direct chat needs a different colleague. A higher figure would leave the retry loop in
    // seed() without an end.
    sizes.directChats = std::min(sizes.users - 1, scale(sizes.directChats, factor));
    sizes.groupChats = scale(sizes.groupChats, factor);
    sizes.folders = scale(sizes.folders, factor);
    sizes.drafts = scale(sizes.drafts, factor);
    return sizes;
}

// Needs at least one colleague and one channel, because lists are indexed with bounded(size) and
// channel 0 is used unconditionally. The sizes from LargeSizes::scaled() meet this.
LargeOrganization LargeOrganization::seed(DevServer& server, const QString& email, const QString& password,
                                          const LargeSizes& sizes, quint32 seedValue)
{
    Organization& organization = server.organization();
    ChatStore& chat = organization.chat;
    QRandomGenerator random(seedValue);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    LargeOrganization large;
    organization.realmName = QStringLiteral("Halvory Large");
    organization.realmDescription = QStringLiteral("A large organization of the Halvory development server.");

    // People.
    large.m_demoUserId = server.seedDemo(email, password).id;
    const QString demoName = organization.userById(large.m_demoUserId)->fullName;
    // Starts at 1 because the demo user counts as one of sizes.users.
    for (int i = 1; i < sizes.users; ++i) {
        const Name& first = firstNames[random.bounded(count(firstNames))];
        const Name& last = lastNames[random.bounded(count(lastNames))];
        // The running number keeps addresses unique when the same pair of names is drawn twice.
        const QString address = QStringLiteral("%1.%2.%3@large.halvory.local")
                                    .arg(QLatin1String(first.latin), QLatin1String(last.latin))
                                    .arg(i);
        // The first match wins: 4850 is a multiple of both 50 and 97 and gets 200.
        const int role = i % 50 == 0 ? 200 : i % 97 == 0 ? 600 : 400;
        const qint64 id = organization
                              .addUser(address, QString::fromUtf8(first.shown) + QLatin1Char(' ') + QString::fromUtf8(last.shown),
                                       Organization::randomToken(32), role)
                              .id;
        large.m_colleagues << id;
        UserProfile& profile = chat.profile(id);
        profile.timezone = QString::fromLatin1(timezones[random.bounded(count(timezones))]);
        // Between one and two years ago, so everyone joined before the first message, which is
        // less than a year old.
        profile.dateJoined = QDateTime::fromSecsSinceEpoch(now - yearSeconds - qint64(random.bounded(yearSeconds)), Qt::UTC)
                                 .toString(Qt::ISODate)
                                 .replace(QLatin1Char('Z'), QStringLiteral("+00:00"));
        // 0 to 14 is active and 15 to 29 idle. The other 70 percent get no status here, which the
        // presence endpoints treat as no data.
        const int seen = random.bounded(100);
        if (seen < 30) {
            profile.presenceStatus = seen < 15 ? QStringLiteral("active") : QStringLiteral("idle");
            profile.presenceTimestamp = now - random.bounded(3600);
        }
    }
    chat.profile(large.m_demoUserId).presenceStatus = QStringLiteral("active");
    chat.profile(large.m_demoUserId).presenceTimestamp = now;

    // Member lists shared by many channels, with and without the demo user.
    QList<QList<qint64>> memberSets;
    for (int i = 0; i < 24; ++i) {
        QList<qint64> members;
        // Between 20 and 199 draws, capped by the number of colleagues. Draws may repeat, so the
        // finished set can be smaller.
        const int size = std::min(int(large.m_colleagues.size()), 20 + int(random.bounded(180)));
        for (int k = 0; k < size; ++k)
            members << large.m_colleagues.at(random.bounded(large.m_colleagues.size()));
        // std::unique removes only neighbouring duplicates, so the list has to be sorted first.
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        memberSets << members;
    }

    // Channels: "general" first and subscribed; the other subscriptions at random.
    std::vector<int> order(size_t(std::max(0, sizes.channels - 1)));
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), random);
    std::vector<bool> subscribed(size_t(sizes.channels), false);
    subscribed[0] = true;
    // One less than sizes.subscribed, as "general" already counts: a figure of 30 takes the first
    // 29 of the shuffled order.
    for (int i = 0; i < sizes.subscribed - 1 && i < int(order.size()); ++i)
        subscribed[size_t(order[size_t(i)])] = true;
    const int things = count(channelThings);
    for (int i = 0; i < sizes.channels; ++i) {
        // The thing changes fastest: i = 1 is "team-atlas", i = 50 "team-yonder" and i = 51
        // "proj-atlas". From i = 2001 the pairs repeat, so the index is appended:
        // "team-atlas2001".
        const QString name = i == 0 ? QStringLiteral("general")
                                    : QStringLiteral("%1-%2").arg(QString::fromUtf8(channelAreas[(i - 1) / things % count(channelAreas)]),
                                                                  QString::fromUtf8(channelThings[(i - 1) % things]))
                                          + (i - 1 >= things * count(channelAreas) ? QString::number(i) : QString());
        Channel& channel = chat.addChannel(name, QStringLiteral("Everything about **%1**.").arg(name));
        // One day before the history begins, so no message is older than its channel.
        channel.dateCreated = now - yearSeconds - 86400;
        ChannelInfo info;
        info.streamId = channel.id;
        info.subscribed = subscribed[size_t(i)];
        info.members = memberSets.at(random.bounded(memberSets.size()));
        if (info.subscribed) {
            // The list is a copy-on-write copy, so adding the demo user here doesn't change the
            // shared set that other channels use. Sorting again restores the order of ids.
            info.members << large.m_demoUserId;
            std::sort(info.members.begin(), info.members.end());
        }
        chat.channelState.setMembers(channel.id, info.members);
        if (info.subscribed && random.bounded(20) == 0)
            chat.channelState.settings(large.m_demoUserId, channel.id).isMuted = true;
        if (info.subscribed && random.bounded(60) == 0)
            chat.channelState.settings(large.m_demoUserId, channel.id).pinToTop = true;
        large.m_channels << info;
    }
    large.m_busiestChannelId = large.m_channels.constFirst().streamId;

    // Direct and group chats of the demo user.
    for (int i = 0; i < sizes.directChats + sizes.groupChats; ++i) {
        QList<qint64> participants{large.m_demoUserId};
        // One other person for a direct chat, two to five for a group.
        const int others = i < sizes.directChats ? 1 : 2 + int(random.bounded(4));
        while (participants.size() < others + 1)
            participants << large.m_colleagues.at(random.bounded(large.m_colleagues.size()));
        // Sorting makes the duplicate test independent of the order in which people were drawn. A
        // group where someone was drawn twice shrinks, and may even come down to two people.
        std::sort(participants.begin(), participants.end());
        participants.erase(std::unique(participants.begin(), participants.end()), participants.end());
        if (participants.size() < 2 || large.m_directChats.contains(participants)) {
            --i;
            continue;
        }
        large.m_directChats << participants;
    }

    // Where the messages go, and from that each channel's topics.
    const std::vector<int> places = placeMessages(sizes, large.m_channels, int(large.m_directChats.size()), random);
    // Counts channel messages only; negative places are direct chats.
    std::vector<int> perChannel(size_t(sizes.channels), 0);
    for (int place : places) {
        if (place >= 0)
            ++perChannel[size_t(place)];
    }
    const int adjectives = count(topicAdjectives);
    const int nouns = count(topicNouns);
    for (int i = 0; i < sizes.channels; ++i) {
        // About one topic per 12 messages: 120 messages give 10 topics and 5 messages give 1. The
        // minimum matters because each channel message picks from this list.
        const int topics = i == 0 ? sizes.maxTopics : std::clamp(perChannel[size_t(i)] / 12, 1, sizes.maxTopics);
        // A random start in the pool gives channels different first topics.
        const int offset = int(random.bounded(adjectives * nouns));
        QStringList& names = large.m_channels[i].topics;
        for (int k = 0; k < topics; ++k) {
            // A stride coprime to the pool's size keeps the names of one channel apart.
            const int at = (offset + k * 7) % (adjectives * nouns);
            // The position splits into two indices: 65 has remainder 5 and quotient 2 when divided
            // by 30, giving "quarterly sync".
            QString topic = QString::fromUtf8(topicAdjectives[at % adjectives]) + QLatin1Char(' ')
                          + QString::fromUtf8(topicNouns[at / adjectives]);
            // After 900 topics the stride has visited the whole pool and starts over, so the
            // counter is added to keep names unique.
            if (k >= adjectives * nouns)
                topic += QLatin1Char(' ') + QString::number(k);
            names << topic;
        }
    }

    // The history, oldest first, evenly over the year.
    const TextPool texts = makeTexts(random, demoName);
    QList<QList<Reaction>> reactionSets;
    // A few ready-made reaction lists, each with one to three entries, are shared by the messages.
    for (int i = 0; i < 12; ++i) {
        QList<Reaction> reactions;
        for (int k = 0, n = 1 + int(random.bounded(3)); k < n; ++k) {
            const EmojiSeed& pick = emoji[random.bounded(count(emoji))];
            reactions << Reaction{QString::fromLatin1(pick.name), QString::fromLatin1(pick.code),
                                  QStringLiteral("unicode_emoji"), large.m_colleagues.at(random.bounded(large.m_colleagues.size()))};
        }
        reactionSets << reactions;
    }
    const qint64 start = now - yearSeconds;
    // Leaves spare room for messages added after the seeding, before the list has to grow.
    chat.reserveMessages(sizes.messages + 4096);
    for (qint64 i = 0; i < sizes.messages; ++i) {
        const int place = places[size_t(i)];
        ChatMessage message;
        // Never decreases with i, which keeps the history in time order. The last message falls at
        // start + yearSeconds - 60, one minute before now.
        message.timestamp = start + (i + 1) * (yearSeconds - 60) / sizes.messages;
        const bool mention = random.bounded(40) == 0;
        if (place >= 0) {
            const ChannelInfo& info = large.m_channels.at(place);
            message.isStream = true;
            message.streamId = info.streamId;
            // Newer topics are busier: most messages fall in the first names.
            const double skew = random.generateDouble();
            // Squaring pulls the draw towards 0: a value of 0.5 becomes 0.25, so half of the
            // messages land in the first quarter of the topics.
            message.topic = info.topics.at(std::min(int(info.topics.size()) - 1, int(skew * skew * info.topics.size())));
            // Gives the demo user some messages of their own in subscribed channels, on top of
            // those from the ordinary draw, where they are one member among many.
            const bool own = info.subscribed && random.bounded(50) == 0;
            message.senderId = own ? large.m_demoUserId : info.members.at(random.bounded(info.members.size()));
        } else {
            // Reverses the encoding from placeMessages: -1 is chat 0 and -5 is chat 4.
            const QList<qint64>& participants = large.m_directChats.at(-1 - place);
            message.isStream = false;
            message.participants = participants;
            message.senderId = participants.at(random.bounded(participants.size()));
        }
        // The demo user never mentions themselves; a mention drawn for their own message turns
        // into a plain text.
        message.raw = mention && message.senderId != large.m_demoUserId
                          ? texts.mentioning.at(random.bounded(texts.mentioning.size()))
                          : texts.plain.at(random.bounded(texts.plain.size()));
        if (random.bounded(15) == 0)
            message.reactions = reactionSets.at(random.bounded(reactionSets.size()));
        chat.addSeededMessage(std::move(message));
    }

    // Flags of the demo user, newest first: the unread ones among the
    // colleagues' messages in the user's chats, the rest read. Other users'
    // flags are left out: only the demo user signs in.
    QSet<qint64> subscribedIds;
    for (const ChannelInfo& info : std::as_const(large.m_channels)) {
        if (info.subscribed)
            subscribedIds.insert(info.streamId);
    }
    const qint64 me = large.m_demoUserId;
    // The flag maps are built once and assigned to many messages, which share the data through
    // Qt's implicit sharing. A message with no "read" entry for the user is unread, so the empty
    // map serves for unread messages.
    const QHash<qint64, QSet<QString>> read{{me, {QStringLiteral("read")}}};
    const QHash<qint64, QSet<QString>> readMentioned{{me, {QStringLiteral("read"), QStringLiteral("mentioned")}}};
    const QHash<qint64, QSet<QString>> unreadMentioned{{me, {QStringLiteral("mentioned")}}};
    const QHash<qint64, QSet<QString>> starred{{me, {QStringLiteral("read"), QStringLiteral("starred")}}};
    const QHash<qint64, QSet<QString>> unread;
    int unreadLeft = sizes.unread;
    QList<ChatMessage>& messages = chat.messages();
    // Going backwards puts the unread messages at the recent end. The one-in-two chance mixes them
    // with read ones: 100 unread are spread over roughly the latest 200 candidates.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        const bool mine = it->isStream ? subscribedIds.contains(it->streamId) : it->participants.contains(me);
        const bool mentioned = it->raw.startsWith(QLatin1String("@**"));
        // The user's own messages and those in channels they don't follow never become unread. If
        // candidates run out, fewer than sizes.unread are marked.
        if (mine && it->senderId != me && unreadLeft > 0 && random.bounded(2) == 0) {
            --unreadLeft;
            it->flags = mentioned ? unreadMentioned : unread;
        } else if (mine && random.bounded(500) == 0) {
            it->flags = starred;
        } else {
            it->flags = mentioned ? readMentioned : read;
        }
    }

    // Folders with a few pins, and the system folder as a client made it.
    ExtensionStore& extensions = ExtensionStore::of(server);
    QList<qint64> chatIds;
    // Points into large.m_channels and is used again for the drafts below, so that list must not
    // grow or detach until then. The loop goes through std::as_const for the same reason.
    QList<const ChannelInfo*> mine;
    for (const ChannelInfo& info : std::as_const(large.m_channels)) {
        if (info.subscribed) {
            // Folder items refer to chats by recipient id, which covers channels and direct chats
            // alike, so both kinds can go into one list.
            chatIds << chat.channel(info.streamId)->recipientId;
            mine << &info;
        }
    }
    // Direct recipient ids are read from the stored messages, so a chat that received no message
    // can't appear in a folder.
    QSet<qint64> directIds;
    for (const ChatMessage& message : std::as_const(messages)) {
        if (!message.isStream && !directIds.contains(message.recipientId)) {
            directIds.insert(message.recipientId);
            chatIds << message.recipientId;
        }
    }
    for (int i = 0; i < sizes.folders; ++i) {
        // Titles repeat after 20 folders with a number added: index 20 becomes "Work 2".
        const QString title = QString::fromUtf8(folderTitles[i % count(folderTitles)])
                            + (i >= count(folderTitles) ? QStringLiteral(" %1").arg(i / count(folderTitles) + 1) : QString());
        // The top byte stays at FF while the lower 24 bits are random, so only the colour varies
        // and not its opacity.
        const QString folder =
            extensions.addFolder(me, title, 0xFF000000 | random.bounded(0x1000000), QStringLiteral("created"), uuid(random)).uuid;
        // 5 to 25 items with at most 3 pins, so there are always enough items to pin.
        const int items = 5 + int(random.bounded(21));
        const int pins = int(random.bounded(4));
        for (int k = 0; k < items; ++k) {
            // The first items are the pinned ones, and k is their pin position. Chats are drawn
            // with repeats and the call may return null, hence the test before the timestamps are
            // set.
            ExtensionStore::Item* item = extensions.addItem(folder, chatIds.at(random.bounded(chatIds.size())),
                                                            k < pins ? std::optional<qint64>(k) : std::nullopt, false,
                                                            uuid(random));
            if (item && k < pins)
                item->pinnedAt = item->updatedAt = extensions.now();
        }
    }
    const QString all = extensions.addFolder(me, QStringLiteral("All"), 0xFFFF8438, QStringLiteral("all"), uuid(random)).uuid;
    for (int k = 0; k < 3 && k < chatIds.size(); ++k) {
        // Steps of 7 take the pins from different parts of the list: with 20 chats, these are
        // entries 0, 7 and 14.
        if (ExtensionStore::Item* item = extensions.addItem(all, chatIds.at(k * 7 % chatIds.size()), k, false, uuid(random)))
            item->pinnedAt = item->updatedAt = extensions.now();
    }

    // Drafts the demo user left.
    QList<Draft>& drafts = chat.channelState.drafts(me);
    for (int i = 0; i < sizes.drafts; ++i) {
        // Between one minute and about 30 days ago.
        const double when = double(now - 60 - random.bounded(30 * 24 * 3600));
        const QString text = texts.plain.at(random.bounded(texts.plain.size()));
        // Every third draft, at i = 2, 5, 8 and so on, goes to a direct or group chat if there is
        // one.
        if (i % 3 == 2 && !large.m_directChats.isEmpty()) {
            const QList<qint64>& participants = large.m_directChats.at(random.bounded(large.m_directChats.size()));
            QList<qint64> to = participants;
            // A private draft lists only the other people; the stored participants include the
            // demo user.
            to.removeAll(me);
            drafts.append(Draft{chat.channelState.nextDraftId(), QStringLiteral("private"), to, QString(), text, when});
        } else {
            // Never an empty list, as "general" is always subscribed.
            const ChannelInfo& info = *mine.at(random.bounded(mine.size()));
            drafts.append(Draft{chat.channelState.nextDraftId(), QStringLiteral("stream"), {info.streamId},
                                info.topics.at(random.bounded(info.topics.size())), text, when});
        }
    }

    // The path is taken from realmIcon at this moment. The route is public, so the icon loads
    // without signing in.
    server.router().add(
        "GET", organization.realmIcon, Access::Public,
        [](const ExchangePtr& exchange) { exchange->respond(Response::text(200, demo::realmIconPng(), "image/png")); },
        Mount::Root);
    return large;
}

} // namespace devserver
