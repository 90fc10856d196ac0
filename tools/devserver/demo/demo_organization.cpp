/*
 * Fills a development server's stores with one demo user and six colleagues, then gives them
 * channels, messages, uploads, drafts, folders and service entries. The tables in the unnamed
 * namespace hold no ids: they name people and channels by the positions in Cast and ChannelIndex,
 * and seed() turns those positions into real ids through its cast and channelIds lists. The order
 * inside seed() matters, because messages need users, channels and upload paths, and the folders
 * need the recipient ids that the messages bring. Message and upload times are counted back from a
 * single reading of the clock, so the history is equally fresh on each start.
 */
#include "devserver/demo/demo_organization.h"
#include "devserver/demo/demo_showcase.h"

#include "devserver/demo/demo_assets.h"
#include "devserver/demo/demo_calls.h"
#include "devserver/demo/demo_media.h"
#include "devserver/demo/demo_profile_fields.h"
#include "devserver/demo/demo_messenger_rows.h"
#include "devserver/demo/demo_pages.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/extension_store.h"
#include "devserver/endpoints/upload_store.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

namespace devserver {

namespace {

constexpr int minutesPerDay = 24 * 60;

// Minutes before now.
constexpr int ago(int days, int hours, int minutes)
{
    // A larger result means an older moment: ago(3, 3, 50) is 3 * 1440 + 180 + 50 = 4550 minutes.
    return days * minutesPerDay + hours * 60 + minutes;
}

// One row of the people table. The const char* fields are later read as Latin-1, so they must stay
// ASCII; the name is a QString because it may be Cyrillic.
struct Colleague {
    // Also the key by which seed() finds a user who already exists.
    const char* email;
    QString fullName;
    int role;
    const char* timezone;
    bool speaksRussian;
    const char* presence;  // "" when never seen
    // Ignored when presence is empty; the stored timestamp is then 0.
    int presenceMinutesAgo;
};

// Index 0 of every cast list below is the demo user.
enum Cast { Me, Anna, Oliver, Dmitry, Sophie, Maria, James };

// The rows must keep the order of Cast from Anna on: row 0 becomes cast position 1, since position
// 0 is the demo user. Swapping two rows without the enum would put messages, reactions and uploads
// under the wrong names.
QList<Colleague> colleagueSeeds()
{
    return {
        {"anna.smirnova@halvory.local", QStringLiteral("Анна Смирнова"), 200, "Europe/Moscow", true, "active", 1},
        {"oliver.bennett@halvory.local", QStringLiteral("Oliver Bennett"), 400, "Europe/London", false, "active", 3},
        {"dmitry.kozlov@halvory.local", QStringLiteral("Дмитрий Козлов"), 300, "Europe/Moscow", true, "active", 2},
        {"sophie.turner@halvory.local", QStringLiteral("Sophie Turner"), 400, "America/New_York", false, "idle", 25},
        {"maria.ivanova@halvory.local", QStringLiteral("Мария Иванова"), 400, "Asia/Yekaterinburg", true, "idle",
         minutesPerDay},
        {"james.carter@halvory.local", QStringLiteral("James Carter"), 600, "Australia/Sydney", false, "", 0},
    };
}

// A channel and the topics reported for it in DemoOrganization::channels(). The topics are not
// created from this list; a topic comes into use through the messages that name it.
struct ChannelSeed {
    QString name;
    QString description;
    QStringList topics;
};

// The first three values are positions in channelSeeds() and so in channelIds. DirectChat is -1,
// which is no valid position, so it has to be tested before a value is used as an index.
enum ChannelIndex { General, Engineering, Design, DirectChat = -1 };

// Row order must match ChannelIndex. The topic names are spelled again in history() and in the
// visibility policies of seed(), so a rename has to be made in each of these places.
QList<ChannelSeed> channelSeeds()
{
    return {
        {QStringLiteral("general"), QStringLiteral("Announcements and everyday talk for the whole team."),
         {QStringLiteral("welcome"), QStringLiteral("office life"), QStringLiteral("новости команды")}},
        {QStringLiteral("engineering"), QStringLiteral("Builds, releases and code review."),
         {QStringLiteral("release 2.4"), QStringLiteral("code review"), QStringLiteral("CI flakes")}},
        {QStringLiteral("дизайн"), QStringLiteral("Макеты, иконки и всё, что касается интерфейса."),
         {QStringLiteral("новая палитра"), QStringLiteral("иконки"), QStringLiteral("mobile layout")}},
    };
}

// Bits that can be joined with |, and both concern the demo user alone: Unread withholds that
// user's "read" flag, Starred adds a "starred" one.
enum Mark : unsigned { Plain = 0, Unread = 1, Starred = 2 };

// The emoji name needs an entry in emojiCode(), otherwise the reaction is stored with an empty
// code.
struct ReactionSeed {
    const char* emoji;
    Cast by;
};

// One message of the history. "{me}" becomes a mention of the demo user,
// "{image}", "{file}", "{photo}", "{clip}", "{portrait}" and "{pdf}" links to
// the uploaded attachments.
struct Line {
    int minutesAgo;
    Cast sender;
    // Decides which of the next two fields counts: topic is read for a channel, chat for
    // DirectChat.
    int channel;          // ChannelIndex, or DirectChat
    QString topic;        // channel messages
    // The order is free, because chatKey() sorts the ids, but the sender and the demo user must be
    // listed like anyone else.
    QList<Cast> chat;     // direct chats: every participant
    QString text;
    // The defaults let a row end after its text. A row with reactions must still write its marks,
    // which is why Plain appears in some of them.
    unsigned marks = Plain;
    QList<ReactionSeed> reactions = {};
};

// The conversation table. Its times are offsets rather than dates, and seed() sorts the rows by
// age, so a new row may stand anywhere. An upload placeholder should be posted by the person
// seed() names as its uploader, for example {image} by Maria.
QList<Line> history()
{
    // These participant lists are repeated in the folder part of seed(). A direct chat put into a
    // folder there needs at least one message here with exactly the same people, or its recipient
    // id cannot be found.
    const QList<Cast> withAnna{Me, Anna};
    const QList<Cast> withSophie{Me, Sophie};
    const QList<Cast> withOliver{Me, Oliver};
    const QList<Cast> party{Me, Anna, Oliver, Dmitry};
    const QString welcome = QStringLiteral("welcome");
    const QString office = QStringLiteral("office life");
    const QString news = QStringLiteral("новости команды");
    const QString release = QStringLiteral("release 2.4");
    const QString review = QStringLiteral("code review");
    const QString flakes = QStringLiteral("CI flakes");
    const QString palette = QStringLiteral("новая палитра");
    const QString icons = QStringLiteral("иконки");
    const QString mobile = QStringLiteral("mobile layout");
    return {
        {ago(4, 6, 10), Anna, General, welcome, {},
         QStringLiteral("Всем привет! Добро пожаловать в наше новое пространство для общения :smile:"), Plain,
         {{"heart", Oliver}, {"tada", Dmitry}}},
        {ago(4, 6, 2), Oliver, General, welcome, {},
         QStringLiteral("Welcome everyone! Glad to have all of us in one place."), Plain, {{"+1", Anna}}},
        {ago(4, 5, 40), James, General, welcome, {},
         QStringLiteral("Hi all, I'm James, joining as a contractor for the next two months. "
                        "Looking forward to working with you!"),
         Plain, {{"tada", Anna}, {"tada", Sophie}, {"+1", Me}}},
        {ago(4, 5, 31), Me, General, welcome, {},
         QStringLiteral("Welcome aboard, James! Ping me if you need access to anything.")},
        {ago(3, 9, 15), Dmitry, Engineering, release, {},
         QStringLiteral("Собрал кандидат **2.4-rc1**, артефакты в CI. Прошу потестировать до четверга.")},
        {ago(3, 9, 2), Oliver, Engineering, release, {},
         QStringLiteral("Thanks Dmitry! I'll start on the release notes today.")},
        {ago(3, 8, 30), Sophie, Engineering, review, {},
         QStringLiteral("Could someone take a look at the upload retry change? It's small, I promise :laughing:")},
        {ago(3, 8, 12), Me, Engineering, review, {},
         QStringLiteral("On it. Left two comments, looks good otherwise."), Plain, {{"+1", Sophie}}},
        {ago(3, 7, 45), Sophie, Engineering, review, {}, QStringLiteral("Fixed both, thanks!")},
        {ago(3, 4, 0), Maria, Design, palette, {},
         QStringLiteral("Показываю первый вариант новой палитры: тёплые оттенки для светлой темы, "
                        "холодные для тёмной.")},
        {ago(3, 3, 50), Maria, Design, palette, {}, QStringLiteral("{image}"), Starred,
         {{"fire", Anna}, {"heart", Sophie}, {"eyes", Me}}},
        {ago(3, 3, 40), Maria, Design, palette, {}, QStringLiteral("The full-size mockup: {photo}")},
        {ago(3, 3, 35), Maria, Design, icons, {}, QStringLiteral("A short walkthrough of the new icons: {clip}")},
        {ago(3, 3, 32), Sophie, Design, mobile, {}, QStringLiteral("Recorded on the phone, portrait: {portrait}")},
        {ago(3, 3, 30), Anna, Design, palette, {},
         QStringLiteral("Очень красиво! Давайте обсудим на созвоне в пятницу.")},
        {ago(2, 10, 0), Anna, General, news, {},
         QStringLiteral("Напоминаю: в пятницу командный обед в 13:00 :tada:"), Plain,
         {{"+1", Oliver}, {"+1", Dmitry}, {"+1", Maria}}},
        {ago(2, 9, 40), Oliver, General, office, {},
         QStringLiteral("The coffee machine on the third floor is fixed. Rejoice!"), Plain,
         {{"laughing", Dmitry}, {"tada", Me}}},
        {ago(2, 9, 0), Dmitry, Engineering, flakes, {},
         QStringLiteral("Тест загрузки файлов снова падает примерно в одном случае из двадцати. Разбираюсь.")},
        {ago(2, 8, 45), Oliver, Engineering, flakes, {},
         QStringLiteral("Might be the timeout on the resumable upload, I saw the same locally with a slow disk.")},
        {ago(2, 8, 20), Dmitry, Engineering, flakes, {},
         QStringLiteral("Похоже на то. {me}, можешь глянуть логи, когда будет минутка?"), Starred},
        {ago(2, 6, 30), Dmitry, Engineering, release, {}, QStringLiteral("Release checklist: {pdf}")},
        {ago(2, 6, 0), Oliver, Engineering, release, {},
         QStringLiteral("Meeting notes from today's planning: {file}"), Plain, {{"+1", Anna}}},
        {ago(2, 5, 30), Me, DirectChat, {}, withAnna, QStringLiteral("Анна, привет! Ты успела посмотреть макеты Марии?")},
        {ago(2, 5, 10), Anna, DirectChat, {}, withAnna,
         QStringLiteral("Да, мне очень нравится. Предлагаю взять их за основу.")},
        {ago(1, 11, 0), Sophie, DirectChat, {}, withSophie,
         QStringLiteral("Hey! Do you have a minute to talk about the onboarding doc?")},
        {ago(1, 10, 48), Me, DirectChat, {}, withSophie, QStringLiteral("Sure, let's do it after lunch.")},
        {ago(1, 10, 30), Sophie, DirectChat, {}, withSophie, QStringLiteral("Perfect, thanks! :smile:"), Plain,
         {{"+1", Me}}},
        {ago(1, 9, 0), Maria, Design, icons, {},
         QStringLiteral("Обновила набор иконок для панели папок, посмотрите, пожалуйста.")},
        {ago(1, 8, 40), Sophie, Design, mobile, {},
         QStringLiteral("On narrow screens the folder rail could collapse into a drawer. Thoughts?")},
        {ago(1, 8, 20), Maria, Design, mobile, {}, QStringLiteral("Согласна, так будет аккуратнее. Нарисую вариант.")},
        {ago(1, 7, 0), Anna, DirectChat, {}, party, QStringLiteral("Команда, в субботу отмечаем релиз! Кто в деле? :tada:"),
         Plain, {{"tada", Oliver}, {"tada", Dmitry}}},
        {ago(1, 6, 50), Oliver, DirectChat, {}, party, QStringLiteral("Count me in!")},
        {ago(1, 6, 45), Dmitry, DirectChat, {}, party, QStringLiteral("Я тоже буду :+1:")},
        {ago(1, 6, 30), Me, DirectChat, {}, party, QStringLiteral("Me too. I'll book a table."), Starred},
        {ago(0, 5, 0), Oliver, DirectChat, {}, withOliver,
         QStringLiteral("Morning! The release notes draft is ready for review.")},
        {ago(0, 4, 30), Dmitry, Engineering, release, {},
         QStringLiteral("rc2 готов: исправлен тест загрузки и пара мелочей в меню."), Plain,
         {{"rocket", Oliver}, {"rocket", Me}}},
        {ago(0, 3, 0), James, General, office, {},
         QStringLiteral("Does anyone know the Wi-Fi password for the meeting room?")},
        {ago(0, 1, 40), Anna, General, news, {}, QStringLiteral("{me}, не забудь отправить отчёт до конца дня, пожалуйста"),
         Unread},
        {ago(0, 1, 20), Sophie, Engineering, review, {},
         QStringLiteral("New PR: reordering of pinned chats. Reviews welcome!"), Unread},
        {ago(0, 1, 5), Oliver, Engineering, review, {}, QStringLiteral("I'll take it."), Unread},
        {ago(0, 0, 50), Maria, Design, icons, {},
         QStringLiteral("Вот финальная версия набора. Если всё хорошо, отдаю в разработку."), Unread,
         {{"heart", Anna}}},
        {ago(0, 0, 45), Maria, Design, icons, {}, QStringLiteral("{image}"), Unread},
        {ago(0, 0, 35), Anna, DirectChat, {}, party, QStringLiteral("Забронировала столик на семерых, в 19:00."), Unread},
        {ago(0, 0, 20), Oliver, DirectChat, {}, withOliver,
         QStringLiteral("{me} could you approve the release notes when you get a chance?"), Unread},
        {ago(0, 0, 10), Anna, DirectChat, {}, withAnna, QStringLiteral("Кстати, созвон переносится на 16:00."), Unread},
    };
}

// Maps an emoji name to its code point in lowercase hex, for example "tada" to "1f389". The table
// is built on the first call and kept; an unknown name gives an empty string.
QString emojiCode(const QString& name)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("+1"), QStringLiteral("1f44d")},     {QStringLiteral("heart"), QStringLiteral("2764")},
        {QStringLiteral("tada"), QStringLiteral("1f389")},   {QStringLiteral("rocket"), QStringLiteral("1f680")},
        {QStringLiteral("eyes"), QStringLiteral("1f440")},   {QStringLiteral("laughing"), QStringLiteral("1f606")},
        {QStringLiteral("fire"), QStringLiteral("1f525")}};
    return codes.value(name);
}

// Makes a key that depends on who takes part and not on the order they are listed in: ids 12, 9
// and 10 give "9,10,12". The list is taken by value, so sorting it leaves the caller's order
// alone.
QString chatKey(QList<qint64> participants)
{
    // Without the sort, {Me, Anna} and {Anna, Me} would count as two different chats.
    std::sort(participants.begin(), participants.end());
    QStringList parts;
    for (qint64 id : participants)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

} // namespace

// Users and channels that already exist are looked up and reused, while messages, drafts, folders,
// services and routes are added with no such lookup. That is why it must run only once per server.
DemoOrganization DemoOrganization::seed(DevServer& server, const QString& email, const QString& password)
{
    Organization& organization = server.organization();
    ChatStore& chat = organization.chat;
    // Read once, so that the gaps between seeded messages are exactly those in the table, however
    // long the seeding takes.
    const qint64 nowSeconds = QDateTime::currentSecsSinceEpoch();
    DemoOrganization demo;

    // People. Only the demo account can sign in: the others get a random
    // password nobody knows.
    demo.m_demoUserId = server.seedDemo(email, password).id;
    // The result is used without a null check, which relies on seedDemo() having just returned
    // this id. The name is needed later to write mentions of the demo user.
    const QString demoName = organization.userById(demo.m_demoUserId)->fullName;
    // Position 0 is the demo user, matching Me. The loop below appends the colleagues in table
    // order, so cast.at(Anna) is the id of the first row.
    QList<qint64> cast{demo.m_demoUserId};
    for (const Colleague& colleague : colleagueSeeds()) {
        const QString address = QString::fromLatin1(colleague.email);
        const User* existing = organization.userByEmail(address);
        // An existing user keeps the stored name, role and password; the table's name and role
        // apply to new ones only. The profile fields below are written in both cases.
        const qint64 id = existing ? existing->id
                                   : organization.addUser(address, colleague.fullName, Organization::randomToken(32),
                                                          colleague.role)
                                         .id;
        // Done for found and added users alike; leaving one out would shift each later position
        // away from its Cast value.
        cast << id;
        demo.m_colleagues.append({id, colleague.speaksRussian});
        UserProfile& profile = chat.profile(id);
        profile.timezone = QString::fromLatin1(colleague.timezone);
        // Spreads the joining dates by id: 90 days back plus one day per id, so id 10 joined 80
        // days ago. The date is written in UTC, and the closing "Z" is swapped for the equivalent
        // "+00:00".
        profile.dateJoined = QDateTime::fromSecsSinceEpoch(nowSeconds - 90LL * 24 * 3600 + id * 86400, Qt::UTC)
                                 .toString(Qt::ISODate)
                                 .replace(QLatin1Char('Z'), QStringLiteral("+00:00"));
        profile.presenceStatus = QString::fromLatin1(colleague.presence);
        // Sophie, idle for 25 minutes, gets the current time minus 1500 seconds. James has an
        // empty status, so his timestamp is 0 instead of a time that would suggest he had been
        // seen.
        profile.presenceTimestamp = profile.presenceStatus.isEmpty() ? 0 : nowSeconds - colleague.presenceMinutesAgo * 60;
    }
    demo::seedProfileFields(chat, cast);
    // The demo user has no row in colleagueSeeds(), so the loop above did not set this presence.
    chat.profile(demo.m_demoUserId).presenceStatus = QStringLiteral("active");
    chat.profile(demo.m_demoUserId).presenceTimestamp = nowSeconds;

    // Channels; every user is a member of each.
    QList<qint64> channelIds;
    for (const ChannelSeed& seed : channelSeeds()) {
        // The name is the key here: a channel that already has it is reused with its own
        // description.
        const Channel* existing = chat.channelByName(seed.name);
        const qint64 id = existing ? existing->id : chat.addChannel(seed.name, seed.description).id;
        // Appended in table order, so a ChannelIndex value finds its id. The history, drafts and
        // folders below rely on this.
        channelIds << id;
        demo.m_channels.append({id, seed.topics});
    }
    // Policies are stored per user, channel and topic name, so the topic must be spelled exactly
    // as in history() to affect those messages.
    chat.channelState.setVisibilityPolicy(demo.m_demoUserId, channelIds.at(Engineering), QStringLiteral("CI flakes"), 3);
    chat.channelState.setVisibilityPolicy(demo.m_demoUserId, channelIds.at(Engineering), QStringLiteral("release 2.4"), 1);

    // The showcase and its archive are older than the everyday messages and
    // seeded first: message ids grow with time, as on a real server.
    seedShowcase(server, demo.m_demoUserId);
    // The demo user is passed separately, so mid(1) drops position 0 and hands over the colleagues
    // alone.
    seedMessengerRows(server, demo.m_demoUserId, cast.mid(1));

    // Attachments, uploaded by who posts them.
    UploadStore& uploads = UploadStore::of(server);
    // Upload times are in milliseconds, unlike the message times in seconds, hence the factor
    // 1000. The offset repeats that of the first {image} row: 4550 minutes, or 273000 seconds,
    // before now.
    const qint64 imageTime = (nowSeconds - ago(3, 3, 50) * 60LL) * 1000;
    const qint64 fileTime = (nowSeconds - ago(2, 6, 0) * 60LL) * 1000;
    // The uploads come before the history because the message texts need the returned paths. Both
    // {image} messages link to this one upload.
    const QString imagePath =
        uploads.addAttachment(cast.at(Maria), QStringLiteral("sunset.png"), demo::sunsetPng(), imageTime, "image/png")
            .pathId;
    const QString filePath = uploads.addAttachment(cast.at(Oliver), QStringLiteral("meeting-notes.txt"),
                                                   demo::meetingNotesText(), fileTime, "text/plain; charset=utf-8")
                                 .pathId;

    const QString photoPath = uploads.addAttachment(cast.at(Maria), QStringLiteral("mockup.png"), demo::largePhotoPng(),
                                                    imageTime, "image/png")
                                  .pathId;
    const QString clipPath =
        uploads.addAttachment(cast.at(Maria), QStringLiteral("icons.mp4"), demo::wideClip(), imageTime, "video/mp4").pathId;
    const QString portraitPath =
        uploads.addAttachment(cast.at(Sophie), QStringLiteral("phone.mp4"), demo::tallClip(), imageTime, "video/mp4")
            .pathId;
    const QString pdfPath = uploads.addAttachment(cast.at(Dmitry), QStringLiteral("release-checklist.pdf"),
                                                  demo::checklistPdf(), fileTime, "application/pdf")
                                .pathId;

    // History, oldest first so ids grow with time.
    QList<Line> lines = history();
    // A larger minutesAgo sorts first, which puts the oldest message at the front. The sort is
    // stable, so rows of the same minute keep their table order, and a reply stays after its
    // question.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.minutesAgo > b.minutesAgo; });
    QHash<QString, qint64> chatIds;  // direct chat participants -> recipient id, for the folders
    for (const Line& line : lines) {
        QString text = line.text;
        // Expands the placeholders; a text without any passes through unchanged. The mention is
        // written as @**Full Name**, so it has to carry the name exactly as it is stored for the
        // user.
        text.replace(QStringLiteral("{me}"), QStringLiteral("@**%1**").arg(demoName));
        // Each upload placeholder becomes a Markdown link, with the file name as its label and the
        // stored path under /user_uploads/.
        text.replace(QStringLiteral("{image}"), QStringLiteral("[sunset.png](/user_uploads/%1)").arg(imagePath));
        text.replace(QStringLiteral("{file}"), QStringLiteral("[meeting-notes.txt](/user_uploads/%1)").arg(filePath));
        text.replace(QStringLiteral("{photo}"), QStringLiteral("[mockup.png](/user_uploads/%1)").arg(photoPath));
        text.replace(QStringLiteral("{clip}"), QStringLiteral("[icons.mp4](/user_uploads/%1)").arg(clipPath));
        text.replace(QStringLiteral("{portrait}"), QStringLiteral("[phone.mp4](/user_uploads/%1)").arg(portraitPath));
        text.replace(QStringLiteral("{pdf}"), QStringLiteral("[release-checklist.pdf](/user_uploads/%1)").arg(pdfPath));
        const qint64 sender = cast.at(line.sender);
        const qint64 timestamp = nowSeconds - line.minutesAgo * 60LL;
        // Set in both branches below, so it is never null when the flags and reactions are
        // written. It is used only within this pass, before the next message is added.
        ChatMessage* message = nullptr;
        // Must come before channelIds.at(line.channel), since DirectChat is -1 and at() requires a
        // valid position.
        if (line.channel == DirectChat) {
            QList<qint64> participants;
            for (Cast who : line.chat)
                participants << cast.at(who);
            message = &chat.addDirectMessage(organization, sender, participants, text, timestamp);
            // Later messages of the same chat write the same key again, so the hash ends with one
            // entry per group of people. The folders read it through directChat().
            chatIds.insert(chatKey(participants), message->recipientId);
        } else {
            message = &chat.addStreamMessage(organization, sender, channelIds.at(line.channel), line.topic, text,
                                             timestamp);
        }
        // Marks the message read for everyone who can see it, the sender included. With Unread,
        // only the demo user is left out: Anna's reminder about the report stays unread there but
        // is read for the other colleagues. as_const keeps the loop from detaching the list.
        for (qint64 user : std::as_const(cast)) {
            if (ChatStore::isVisibleTo(*message, user) && !(user == demo.m_demoUserId && (line.marks & Unread)))
                message->flags[user].insert(QStringLiteral("read"));
        }
        // Tested apart from Unread, so a message can be both starred and unread.
        if (line.marks & Starred)
            message->flags[demo.m_demoUserId].insert(QStringLiteral("starred"));
        // One entry per person and emoji: two people reacting with "tada" give two entries with
        // the same name and code.
        for (const ReactionSeed& reaction : line.reactions) {
            const QString name = QString::fromLatin1(reaction.emoji);
            message->reactions.append(
                Reaction{name, emojiCode(name), QStringLiteral("unicode_emoji"), cast.at(reaction.by)});
        }
    }

    // Drafts the demo user left.
    QList<Draft>& drafts = chat.channelState.drafts(demo.m_demoUserId);
    // A "stream" draft lists the channel id as its recipient and carries a topic. Its time is in
    // seconds, here half an hour ago.
    drafts.append(Draft{chat.channelState.nextDraftId(), QStringLiteral("stream"), {channelIds.at(Engineering)},
                        QStringLiteral("release 2.4"),
                        QStringLiteral("Checked rc2 on Linux and Windows, everything"), double(nowSeconds - 30 * 60)});
    // A "private" draft lists user ids instead, and its topic stays empty.
    drafts.append(Draft{chat.channelState.nextDraftId(), QStringLiteral("private"), {cast.at(Anna)}, QString(),
                        QStringLiteral("Спасибо! Тогда до встречи в"), double(nowSeconds - 2 * 3600)});

    // Folders: channel chats are known by the channel's recipient id, direct
    // chats by theirs.
    ExtensionStore& extensions = ExtensionStore::of(server);
    // Returns the recipient id, not the channel id, because folder items are keyed by recipient.
    // The channel is used without a null check, as its id was found or created above.
    const auto channelChat = [&](ChannelIndex index) { return chat.channel(channelIds.at(index))->recipientId; };
    // Works only after the history loop has filled chatIds. The people may be given in any order;
    // a group with no seeded message yields 0, the default of value().
    const auto directChat = [&](const QList<Cast>& who) {
        QList<qint64> participants;
        for (Cast person : who)
            participants << cast.at(person);
        return chatIds.value(chatKey(participants));
    };
    const QString work =
        extensions.addFolder(demo.m_demoUserId, QStringLiteral("Work"), 0xFF5B8DEF, QStringLiteral("created")).uuid;
    // addItem() returns a pointer that is tested before use, so pinning is skipped when there is
    // no item. One reading of now() fills both fields, which keeps the pin time and the update
    // time equal.
    if (ExtensionStore::Item* pinned = extensions.addItem(work, channelChat(Engineering), 0))
        pinned->pinnedAt = pinned->updatedAt = extensions.now();
    // Items added without a position are left unpinned, beside the pinned one.
    extensions.addItem(work, channelChat(Design));
    extensions.addItem(work, directChat({Me, Anna, Oliver, Dmitry}));
    const QString people =
        extensions.addFolder(demo.m_demoUserId, QStringLiteral("Люди"), 0xFF27AE60, QStringLiteral("created")).uuid;
    if (ExtensionStore::Item* pinned = extensions.addItem(people, directChat({Me, Anna}), 0))
        pinned->pinnedAt = pinned->updatedAt = extensions.now();
    extensions.addItem(people, directChat({Me, Sophie}));
    extensions.addItem(people, directChat({Me, Oliver}));
    // The system folder, as a client made it, with two chats pinned there.
    const QString all =
        extensions.addFolder(demo.m_demoUserId, QStringLiteral("All"), 0xFFFF8438, QStringLiteral("all")).uuid;
    // The position is the number of items already in the folder, taken before the new one is
    // added. If the folder starts empty, the chat with Anna gets 0 and the general channel 1.
    for (const qint64 chatId : {directChat({Me, Anna}), channelChat(General)}) {
        if (ExtensionStore::Item* pinned = extensions.addItem(all, chatId, qint64(extensions.items(all).size())))
            pinned->pinnedAt = pinned->updatedAt = extensions.now();
    }

    // Two more services beside the built-in ones, and icons for all of them.
    extensions.services().append({QStringLiteral("3b9e2a61-7c4d-4f0e-8a52-91d6c0e4b702"), QStringLiteral("Tasks"),
                                  QStringLiteral("Boards and to-do lists of the team"), QStringLiteral("/tasks/"),
                                  QStringLiteral("/static/services/tasks.svg")});
    // The pages behind /tasks/ and /wiki/ are registered by addDemoPages() below, and the icons
    // come from the route that follows, so these paths have to agree with both.
    extensions.services().append({QStringLiteral("c0d5f7a8-1e2b-4c3d-9f60-5a7b8c9d0e13"), QStringLiteral("База знаний"),
                                  QStringLiteral("Инструкции, регламенты и заметки"), QStringLiteral("/wiki/"),
                                  QStringLiteral("/static/services/wiki.svg")});
    server.router().add(
        "GET", QStringLiteral("/static/services/{name}"), Access::Public,
        [](const ExchangePtr& exchange) {
            const QString name = exchange->request().pathParameters.value(QStringLiteral("name"));
            // The name must carry the extension: "tasks.svg" is served, "tasks" gets a 404. The
            // whole name, extension included, goes to serviceIconSvg().
            if (!name.endsWith(QLatin1String(".svg"))) {
                exchange->respond(Response::text(404, "Not found"));
                return;
            }
            exchange->respond(Response::text(200, demo::serviceIconSvg(name), "image/svg+xml"));
        },
        Mount::Root);
    // The path is read from the organization once, at this point; a realmIcon changed later would
    // not move the route.
    server.router().add(
        "GET", server.organization().realmIcon, Access::Public,
        [](const ExchangePtr& exchange) { exchange->respond(Response::text(200, demo::realmIconPng(), "image/png")); },
        Mount::Root);
    demo::addDemoPages(server);
    // The first channel is "general", as m_channels follows the table. constFirst() needs a list
    // that is not empty, which the three rows of channelSeeds() ensure.
    demo::seedCallCard(server, demo.m_demoUserId, demo.m_channels.constFirst().streamId);
    return demo;
}

} // namespace devserver
