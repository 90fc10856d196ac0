/*
 * Seeds an in-process DevServer with the demo organization and checks the result through real HTTP
 * requests, reading the JSON, pictures and pages a client would get. For each test function, and
 * each data row of one, init() builds, seeds and starts a new server and cleanup() drops it, so
 * changes made by one test never reach the next. The private helpers add the demo account's
 * credentials and keep the two large channels out of the message list. Some tests also read the
 * server's organization directly, to compare it with the replies. The trickle test registers an
 * event queue first and then watches what arrives in it.
 */
#include "core/http_adapters/http_client.h"
#include "devserver/demo/demo_organization.h"
#include "devserver/demo/demo_trickle.h"
#include "devserver/dev_server.h"
#include "domain/messages/entities/message_entity.h"
#include "features/messages/message_row_actions.h"
#include "support/task_helpers.h"

#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

using namespace devserver;
using namespace std::chrono_literals;

namespace {

constexpr auto demoEmail = "demo@halvory.local";

// One Cyrillic character is enough, so a name that mixes scripts counts as Cyrillic. An empty text
// gives false, as any_of finds nothing in an empty range.
bool hasCyrillic(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// A message without a flags array gives an empty list, because a missing JSON value converts to an
// empty array. The history test would then count that message as unread.
QStringList flagsOf(const QJsonObject& message)
{
    QStringList flags;
    for (const QJsonValue& flag : message.value(QStringLiteral("flags")).toArray())
        flags << flag.toString();
    return flags;
}

} // namespace

// The demo organization as a client sees it through the HTTP API, and the
// live trickle through an event queue.
class TestDemoOrganization : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevServer> m_server;
    // Optional because the value exists only from seed() in init() until cleanup(). auth() and the
    // tests dereference it, so they may run only between the two.
    std::optional<DemoOrganization> m_demo;
    std::unique_ptr<HttpClient> m_client;

    // Builds HTTP Basic credentials: e-mail and API key joined by a colon, then Base64 encoded.
    // The user is looked up on each call, so the key is the one the organization holds at that
    // moment. The demo user must already be seeded.
    HttpRequestOptions auth() const
    {
        const User* me = m_server->organization().userById(m_demo->demoUserId());
        HttpRequestOptions options;
        options.headers.append({"Authorization", "Basic " + (me->email + u':' + me->apiKey).toUtf8().toBase64()});
        return options;
    }
    // Sends the request as the demo user and waits for the reply in runTask(). It returns a plain
    // QJsonValue because the endpoints differ in shape: the /api/v1 replies are objects with a
    // named list inside, while the folder and service endpoints answer with a bare array.
    QJsonValue get(const QString& path, HttpQuery query = {})
    {
        return runTask(m_client->get(path, std::move(query), auth())).json();
    }
    // The message list's showcase channels hold thousands of messages of
    // their own; the everyday history is everything else.
    static QString everyday(const QString& extra = {})
    {
        // The JSON array is opened here and closed only in the return, so the extra term must be a
        // bare object without brackets or a leading comma. With an "is starred" object as the
        // extra, the narrow has three terms that must all hold.
        QString narrow = QStringLiteral(R"([{"operator":"channel","operand":"showcase","negated":true},)"
                                        R"({"operator":"channel","operand":"archive","negated":true})");
        if (!extra.isEmpty())
            narrow += QLatin1Char(',') + extra;
        return narrow + QLatin1Char(']');
    }
    // Reads one page that ends at the newest message, oldest first, which the timestamp checks
    // depend on. The trickle test compares the size of this list before and after, and that works
    // only while the everyday history stays below the 1000 asked for: at the limit a new message
    // would push an old one out and the size would stand still.
    QJsonArray history()
    {
        return get(QStringLiteral("/api/v1/messages"), {{QStringLiteral("anchor"), "newest"},
                                                        {QStringLiteral("num_before"), 1000},
                                                        {QStringLiteral("num_after"), 0},
                                                        {QStringLiteral("narrow"), everyday()}})
            .toObject()
            .value(QStringLiteral("messages"))
            .toArray();
    }
    // Collects the chats from messages and not from the subscriptions, so direct and group chats
    // are included. A chat without a message in history() is absent, and so are the showcase and
    // archive channels that the narrow leaves out.
    QSet<qint64> recipientIds()
    {
        QSet<qint64> ids;
        for (const QJsonValue& message : history())
            ids.insert(message.toObject().value(QStringLiteral("recipient_id")).toInteger());
        return ids;
    }

private Q_SLOTS:
    // Seeding comes before start(), so the first request already meets the full organization, and
    // the client is made last, from the URL of the started server. If the start fails, QVERIFY
    // leaves here and Qt Test does not run the test function.
    void init()
    {
        m_server = std::make_unique<DevServer>();
        m_demo = DemoOrganization::seed(*m_server, QString::fromLatin1(demoEmail), QStringLiteral("test-password"));
        QVERIFY(m_server->start());
        m_client = std::make_unique<HttpClient>(HttpClientOptions{m_server->url(), 5s, true});
    }
    void cleanup()
    {
        // The client goes before the server it talks to, and the demo data after the server that
        // was seeded with it.
        m_client.reset();
        m_server.reset();
        m_demo.reset();
    }

    // Sends no credentials but the form fields, since the password itself is being tested here.
    // The returned user_id must be the one seed() reported, which ties this login to the account
    // that auth() uses in the other tests.
    void demoAccountSignsInWithItsPassword()
    {
        const HttpBody::Fields fields{{QStringLiteral("username"), QString::fromLatin1(demoEmail)},
                                      {QStringLiteral("password"), QStringLiteral("test-password")}};
        const QJsonObject reply =
            runTask(m_client->post(QStringLiteral("/api/v1/fetch_api_key"), HttpBody::form(fields))).jsonObject();
        QCOMPARE(reply.value(QStringLiteral("user_id")).toInteger(), m_demo->demoUserId());
        QCOMPARE(m_server->organization().userById(m_demo->demoUserId())->fullName, QStringLiteral("Demo User"));
    }

    void usersHaveEnglishAndRussianNames()
    {
        const QJsonArray members = get(QStringLiteral("/api/v1/users")).toObject().value(QStringLiteral("members")).toArray();
        QVERIFY(members.size() >= 6);
        QStringList names;
        QSet<QString> emails;
        for (const QJsonValue& member : members) {
            names << member.toObject().value(QStringLiteral("full_name")).toString();
            emails.insert(member.toObject().value(QStringLiteral("email")).toString());
        }
        // The set drops repeated addresses, so equal sizes mean that no two members share an
        // e-mail.
        QCOMPARE(emails.size(), members.size());
        QVERIFY(emails.contains(QString::fromLatin1(demoEmail)));
        QVERIFY(names.contains(QStringLiteral("Анна Смирнова")));
        // This count and the next split the same list in two, so each kind of name must occur at
        // least twice. Of six members, two Cyrillic and four other names pass, while one and five
        // fail.
        QVERIFY(std::count_if(names.begin(), names.end(), hasCyrillic) >= 2);
        QVERIFY(std::count_if(names.begin(), names.end(), [](const QString& n) { return !hasCyrillic(n); }) >= 2);
        // Only the demo account has a password anyone knows.
        for (const User& user : m_server->organization().users()) {
            // Passwords are compared in the organization itself, as the members list read above is
            // only used for names and e-mails.
            if (user.id != m_demo->demoUserId())
                QVERIFY(user.password != QStringLiteral("test-password"));
        }
    }

    // The personal information page reads fields 1 and 2 of the own user.
    void ownUserHasTeamPositionAndManager()
    {
        const QJsonObject me = get(QStringLiteral("/api/v1/users/me")).toObject();
        // The fields are keyed by their id written as a string, and each entry is an object that
        // keeps its text under "value". A missing field gives an empty string, which fails the
        // comparison below.
        const QJsonObject fields = me.value(QStringLiteral("profile_data")).toObject();
        QCOMPARE(fields.value(QStringLiteral("1")).toObject().value(QStringLiteral("value")).toString(),
                 QStringLiteral("Desktop > Engineer"));
        QCOMPARE(fields.value(QStringLiteral("2")).toObject().value(QStringLiteral("value")).toString(),
                 QStringLiteral("Oliver Bennett"));
    }

    // Three channels with several topics, a channel of twelve topics and a muted one.
    void channelsWithTheirTopics()
    {
        const QJsonArray subscriptions =
            get(QStringLiteral("/api/v1/users/me/subscriptions")).toObject().value(QStringLiteral("subscriptions")).toArray();
        // The five everyday channels and the message list's showcase and archive.
        QCOMPARE(subscriptions.size(), 7);
        QStringList muted;
        for (const QJsonValue& subscription : subscriptions) {
            const QString name = subscription.toObject().value(QStringLiteral("name")).toString();
            if (subscription.toObject().value(QStringLiteral("is_muted")).toBool())
                muted << name;
            // Topics are requested by channel id and not by name, with one more request for each
            // subscription.
            const qint64 streamId = subscription.toObject().value(QStringLiteral("stream_id")).toInteger();
            const QJsonArray topics = get(QStringLiteral("/api/v1/users/me/%1/topics").arg(streamId))
                                          .toObject()
                                          .value(QStringLiteral("topics"))
                                          .toArray();
            // Two channels have an exact number of topics. Each other one, showcase and archive
            // included, needs at least two, and QVERIFY2 prints the channel's name because a
            // failure inside the loop would not tell which one it was.
            if (name == QStringLiteral("it-support"))
                QCOMPARE(topics.size(), 12);
            else if (name == QStringLiteral("watercooler"))
                QCOMPARE(topics.size(), 1);
            else
                QVERIFY2(topics.size() >= 2, qPrintable(name));
        }
        // Comparing the whole list checks two things at once: watercooler is muted, and no other
        // channel is.
        QCOMPARE(muted, QStringList{QStringLiteral("watercooler")});
    }

    // Counts the traits in one pass over the history, holds the totals against minimums, and then
    // has the server count three of them again through narrows. The minimums leave room for more
    // demo messages, but the narrowed counts must match exactly.
    void historyHasFlagsReactionsAndRealisticTimes()
    {
        const QJsonArray messages = history();
        QVERIFY(messages.size() >= 30);
        int unread = 0, starred = 0, mentioned = 0, withReactions = 0, direct = 0, group = 0;
        qint64 previousTimestamp = 0;
        // Taken after the history was fetched, so a message stamped while the request ran cannot
        // appear to lie in the future.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (const QJsonValue& value : messages) {
            const QJsonObject message = value.toObject();
            const QStringList flags = flagsOf(message);
            // Each bool adds 0 or 1. Unread is counted from the absence of the "read" flag, while
            // starred and mentioned are flags of their own.
            unread += !flags.contains(QStringLiteral("read"));
            starred += flags.contains(QStringLiteral("starred"));
            mentioned += flags.contains(QStringLiteral("mentioned"));
            withReactions += !message.value(QStringLiteral("reactions")).toArray().isEmpty();
            if (message.value(QStringLiteral("type")).toString() == QLatin1String("private")) {
                // For a private message this field is an array of the people in the chat. Two
                // entries make a direct chat and three or more a group; a chat with a single entry
                // would count as neither.
                const qsizetype people = message.value(QStringLiteral("display_recipient")).toArray().size();
                direct += people == 2;
                group += people > 2;
            }
            // Newer messages have later times: the ids follow the clock.
            const qint64 timestamp = message.value(QStringLiteral("timestamp")).toInteger();
            // Equal times pass, since timestamps are whole seconds and two messages may share one.
            // The starting value of 0 lets the first message through.
            QVERIFY(timestamp >= previousTimestamp);
            QVERIFY(timestamp <= now);
            previousTimestamp = timestamp;
        }
        QVERIFY(unread >= 3);
        QVERIFY(starred >= 2);
        QVERIFY(mentioned >= 2);
        QVERIFY(withReactions >= 5);
        QVERIFY(direct >= 3);
        QVERIFY(group >= 2);
        // The list is oldest first, so first() gives the start of the history, which must lie at
        // least 3 * 86400 = 259200 seconds back. After the loop previousTimestamp holds the time
        // of the last and therefore newest message, which must be less than an hour old.
        const qint64 oldest = messages.first().toObject().value(QStringLiteral("timestamp")).toInteger();
        QVERIFY2(now - oldest >= 3 * 86400, "the history should span several days");
        QVERIFY2(now - previousTimestamp < 3600, "the newest message should be recent");

        // The narrows the activity lists use find them too.
        const auto narrowed = [&](const char* what) {
            // Uses the same everyday() exclusions as history(). Without them, showcase messages
            // with the same flag would be counted here but not in the loop, and the totals would
            // differ. It asks for 100 messages, so the comparisons below need each total to stay
            // within that page.
            return get(QStringLiteral("/api/v1/messages"),
                       {{QStringLiteral("anchor"), "newest"},
                        {QStringLiteral("num_before"), 100},
                        {QStringLiteral("num_after"), 0},
                        {QStringLiteral("narrow"),
                         everyday(QStringLiteral(R"({"operator":"is","operand":"%1"})").arg(QLatin1String(what)))}})
                .toObject()
                .value(QStringLiteral("messages"))
                .toArray()
                .size();
        };
        QCOMPARE(narrowed("starred"), starred);
        QCOMPARE(narrowed("mentioned"), mentioned);
        QCOMPARE(narrowed("unread"), unread);
    }

    // The message list's showcase: a topic of every block kind, and an
    // archive long enough for paging and day labels.
    void showcaseOfTheMessageList()
    {
        // The narrows given to this helper use short ["operator","operand"] pairs, while
        // everyday() sends objects, so the tests cover both notations. The page of 5000 leaves
        // room above the 3000 archive messages required below; a page of 1000, as in history(),
        // could never satisfy that check.
        const auto messagesOf = [&](const QString& narrow) {
            return get(QStringLiteral("/api/v1/messages"), {{QStringLiteral("anchor"), "newest"},
                                                            {QStringLiteral("num_before"), 5000},
                                                            {QStringLiteral("num_after"), 0},
                                                            {QStringLiteral("narrow"), narrow}})
                .toObject()
                .value(QStringLiteral("messages"))
                .toArray();
        };
        QString html;
        int reactions = 0;
        for (const QJsonValue& message : messagesOf(QStringLiteral(R"([["channel","showcase"],["topic","every block kind"]])"))) {
            // The contents are joined into one text, so each piece searched for below may come
            // from a different message of the topic.
            html += message.toObject().value(QStringLiteral("content")).toString();
            // Sums the reactions over all messages: three on one message satisfy the check below
            // just as one on each of three would.
            reactions += int(message.toObject().value(QStringLiteral("reactions")).toArray().size());
        }
        // These are fragments of rendered HTML, not of the source text. Open ends such as "<code"
        // match whatever attributes follow. The fragment doubles as the failure message, which
        // tells at once which kind of block is absent.
        for (const char* piece : {"<blockquote>", "<code", "spoiler-header", "user-mention silent",
                                  "user-mention channel-wildcard-mention", "class=\"emoji emoji-", "https://example.org",
                                  "/user_uploads/", "image/png"})
            QVERIFY2(html.contains(QLatin1String(piece)), piece);
        QVERIFY(reactions >= 3);
        const QJsonArray archive = messagesOf(QStringLiteral(R"([["channel","archive"]])"));
        QVERIFY(archive.size() >= 3000);
        // Needs the oldest message first, otherwise the difference would be negative. The limit of
        // 100 days is 8640000 seconds.
        const qint64 span = archive.last().toObject().value(QStringLiteral("timestamp")).toInteger()
                            - archive.first().toObject().value(QStringLiteral("timestamp")).toInteger();
        QVERIFY(span >= 100LL * 86400);
    }

    // One row for each branch of the test: a picture that has to decode and a text file that has
    // to contain a known phrase.
    void attachmentsAreServed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("image");
        QTest::newRow("image") << "sunset.png" << true;
        QTest::newRow("file") << "meeting-notes.txt" << false;
    }
    // Finds the attachment as a reader would, through a link in a message, because the test knows
    // only the file's name and not its full path. Both the link and the served file are therefore
    // checked.
    void attachmentsAreServed()
    {
        QFETCH(QString, name);
        QFETCH(bool, image);
        // The group captures the path without its quotes. The middle part stands for the unknown
        // directories and cannot run past the closing quote, and escape() makes the dot in
        // "sunset.png" match only a dot.
        const QRegularExpression link(QStringLiteral("href=\"(/user_uploads/[^\"]+/%1)\"").arg(QRegularExpression::escape(name)));
        QString path;
        for (const QJsonValue& message : history()) {
            const auto match = link.match(message.toObject().value(QStringLiteral("content")).toString());
            // The loop goes on after a match, so if several messages link the same name, the
            // newest one decides.
            if (match.hasMatch())
                path = match.captured(1);
        }
        QVERIFY2(!path.isEmpty(), "a message links the attachment");
        const HttpResponse file = runTask(m_client->get(path, {}, auth()));
        if (image) {
            const QImage picture = QImage::fromData(file.body, "PNG");
            QVERIFY(!picture.isNull());
            QVERIFY(picture.width() >= 100 && picture.height() >= 100);
            // Opposite corners must differ in color, so a picture filled with one flat color does
            // not pass.
            QVERIFY(picture.pixelColor(0, 0) != picture.pixelColor(picture.width() - 1, picture.height() - 1));
        } else {
            QVERIFY(file.text().contains(QStringLiteral("Release 2.4")));
        }
    }

    void draftsOfTheDemoUser()
    {
        const QJsonArray drafts = get(QStringLiteral("/api/v1/drafts")).toObject().value(QStringLiteral("drafts")).toArray();
        QCOMPARE(drafts.size(), 2);
        QStringList types;
        for (const QJsonValue& draft : drafts) {
            types << draft.toObject().value(QStringLiteral("type")).toString();
            QVERIFY(!draft.toObject().value(QStringLiteral("content")).toString().isEmpty());
        }
        // Sorting makes the check independent of the order in which the drafts are returned;
        // "private" comes before "stream".
        types.sort();
        QCOMPARE(types, (QStringList{QStringLiteral("private"), QStringLiteral("stream")}));
    }

    void foldersHoldChatsWithAPin()
    {
        // Two folders of the user's own with one pin each, and the system
        // folder (as a client made it) with two.
        const QJsonArray folders = get(QStringLiteral("/halvory/v1/folders/")).toArray();
        QCOMPARE(folders.size(), 3);
        // Fetched once, before the loop over the folders. An item that named the showcase or
        // archive channel would fail the lookup below, since neither is part of history().
        const QSet<qint64> chats = recipientIds();
        int systemFolders = 0;
        for (const QJsonValue& folder : folders) {
            const QString uuid = folder.toObject().value(QStringLiteral("uuid")).toString();
            const bool system = folder.toObject().value(QStringLiteral("system_type")).toString() == QLatin1String("all");
            // A folder that is not the system one must be of the "created" kind, so a third kind
            // of folder would fail here and not pass as the user's own.
            if (!system)
                QCOMPARE(folder.toObject().value(QStringLiteral("system_type")).toString(), QStringLiteral("created"));
            systemFolders += system;
            const QJsonArray items = get(QStringLiteral("/halvory/v1/folders/%1/items/").arg(uuid)).toArray();
            QVERIFY(items.size() >= 2);
            int pinned = 0;
            for (const QJsonValue& item : items) {
                // Every item names a chat that exists: a channel or a direct chat of the history.
                QVERIFY(chats.contains(item.toObject().value(QStringLiteral("chat_id")).toInteger()));
                // A pinned item carries its pin time as a string. A null or missing value is not a
                // string and adds 0.
                pinned += item.toObject().value(QStringLiteral("pinned_at")).isString();
            }
            QCOMPARE(pinned, system ? 2 : 1);
        }
        QCOMPARE(systemFolders, 1);
    }

    void servicesWithTheirIcons()
    {
        const QJsonArray services = get(QStringLiteral("/halvory/v1/services/")).toArray();
        QVERIFY(services.size() >= 3);
        bool personalAccount = false;
        for (const QJsonValue& service : services) {
            const QJsonObject object = service.toObject();
            // The |= keeps an earlier match, so the personal account may stand anywhere in the
            // list.
            personalAccount |= object.value(QStringLiteral("uuid")).toString() == QLatin1String("00000000-0000-0000-0000-000000000001");
            // Requested without auth(), so the icon must be served to a client that sends no
            // credentials. The same holds for the organization icon and the avatars in the tests
            // below.
            const HttpResponse icon = runTask(m_client->get(object.value(QStringLiteral("icon")).toString()));
            // Comparing only the start allows parameters after the media type, such as a charset.
            QVERIFY(icon.header("Content-Type").startsWith("image/svg+xml"));
            QVERIFY(icon.body.startsWith("<svg"));
        }
        QVERIFY(personalAccount);
    }

    // A call card whose link is the server's own meeting page, on the
    // meeting origin, so joining it opens the call window there.
    void callCardLeadsToTheMeetingPage()
    {
        // Still set after the loop only if the loop broke off at a match, because every round that
        // goes on ends by clearing it. The check after the loop relies on this.
        QUrl link;
        for (const QJsonValue& value : history()) {
            MessageEntity message;
            // Only the content is filled in, so the call has to be recognized from the message
            // text alone.
            message.content = value.toObject().value(QStringLiteral("content")).toString();
            if (message.isCall())
                link = MessageRowActions::meetingLink(message.content, m_server->url());
            // A link alone is not enough: it must also lie on this server's meeting origin, so a
            // call card that leads elsewhere is passed over and the search goes on.
            if (!link.isEmpty() && MessageRowActions::isMeetingOrigin(link, m_server->url() + QStringLiteral("/meet")))
                break;
            link.clear();
        }
        QVERIFY(!link.isEmpty());
        // The fragment is meant for the page itself and is not part of an HTTP request, so it is
        // removed before the download.
        const HttpResponse page = runTask(m_client->get(link.toString(QUrl::RemoveFragment)));
        QVERIFY(page.header("Content-Type").startsWith("text/html"));
    }

    void organizationIconIsServed()
    {
        const QString path = get(QStringLiteral("/api/v1/server_settings")).toObject().value(QStringLiteral("realm_icon")).toString();
        const HttpResponse icon = runTask(m_client->get(path));
        QVERIFY(icon.header("Content-Type").startsWith("image/png"));
        // The header says only what the body claims to be; decoding it shows that it really is a
        // PNG picture.
        QVERIFY(!QImage::fromData(icon.body, "PNG").isNull());
    }

    void everyUserHasAPicture()
    {
        const QJsonArray members = get(QStringLiteral("/api/v1/users")).toObject().value(QStringLiteral("members")).toArray();
        // With an empty list the loop below would check nothing and the test would pass.
        QVERIFY(!members.isEmpty());
        for (const QJsonValue& member : members) {
            const HttpResponse avatar = runTask(m_client->get(member.toObject().value(QStringLiteral("avatar_url")).toString()));
            QVERIFY(!QImage::fromData(avatar.body, "PNG").isNull());
        }
    }

    void trickle_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    // A few intervals after it starts, a queue of the demo user holds a
    // channel message, a typing notice and a direct message, a colleague's
    // presence change, an edit and a move, the last four made through the
    // API (POST "/typing", POST "/users/me/presence", PATCH "/messages/{id}");
    // without the trickle it holds nothing.
    void trickle()
    {
        QFETCH(bool, on);
        // A short interval keeps the test quick: the six expected kinds of event need several
        // rounds.
        constexpr auto interval = 100ms;
        // Built in both rows and started in only one, so the "off" row also shows that
        // constructing the trickle does nothing by itself.
        DemoTrickle trickle(*m_server, *m_demo, interval);
        const HttpBody::Fields fields{
            {QStringLiteral("event_types"), QStringLiteral(R"(["message","typing","presence","update_message"])")}};
        const QJsonObject registered =
            runTask(m_client->post(QStringLiteral("/api/v1/register"), HttpBody::form(fields), auth())).jsonObject();
        // The queue is registered before start(), so that the first events are not missed. It is
        // limited to four event types, which cover the six things expected below because an edit
        // and a move are both update_message events.
        const QString queueId = registered.value(QStringLiteral("queue_id")).toString();
        QVERIFY(!queueId.isEmpty());
        const qsizetype before = history().size();
        if (on)
            trickle.start();
        QCOMPARE(trickle.isActive(), on);

        // Filled by poll() over many calls. Being a set, it does not change when the same event is
        // read again.
        QSet<QString> seen;
        const auto poll = [&] {
            // An id of -1 asks for the queue from its beginning, and dont_block makes an empty
            // queue answer at once instead of holding the request open. Without it the "off" row
            // would wait for an event that never comes.
            const QJsonArray events = get(QStringLiteral("/api/v1/events"), {{QStringLiteral("queue_id"), queueId},
                                                                              {QStringLiteral("last_event_id"), -1},
                                                                              {QStringLiteral("dont_block"), true}})
                                          .toObject()
                                          .value(QStringLiteral("events"))
                                          .toArray();
            for (const QJsonValue& value : events) {
                const QJsonObject event = value.toObject();
                const QString type = event.value(QStringLiteral("type")).toString();
                if (type == QLatin1String("update_message")) {
                    // Two separate checks, because one event may change both: "content" marks a
                    // new text and "subject" a new topic. Such an event has no message object, so
                    // the loop goes on to the next one.
                    if (event.contains(QStringLiteral("content")))
                        seen << QStringLiteral("edit");
                    if (event.contains(QStringLiteral("subject")))
                        seen << QStringLiteral("move");
                    continue;
                }
                if (type != QLatin1String("message")) {
                    seen << type;
                    continue;
                }
                const QJsonObject message = event.value(QStringLiteral("message")).toObject();
                // The trickle must act only as colleagues. A breach is recorded as a marker in the
                // set, as is a message the organization does not know, and both are checked once
                // polling has ended.
                if (message.value(QStringLiteral("sender_id")).toInteger() == m_demo->demoUserId())
                    seen << QStringLiteral("own message");
                // What the queue delivers is in the history too.
                if (!m_server->organization().chat.message(message.value(QStringLiteral("id")).toInteger()))
                    seen << QStringLiteral("unknown message");
                // Adds "stream" or "private", the names under which the expected set lists a
                // channel message and a direct message.
                seen << message.value(QStringLiteral("type")).toString();
            }
            return seen.size();
        };
        if (!on) {
            // Three intervals, 300 ms here, give a running trickle time to show itself before the
            // queue is found empty.
            QTest::qWait(int(interval.count() * 3));
            QCOMPARE(poll(), 0);
            QCOMPARE(history().size(), before);
            return;
        }
        const QSet<QString> expected{QStringLiteral("stream"), QStringLiteral("private"), QStringLiteral("typing"),
                                     QStringLiteral("presence"), QStringLiteral("edit"), QStringLiteral("move")};
        // The comma runs poll() for its effect and then tests the set; the outer parentheses stop
        // the macro from taking the comma as an argument separator. The expression is repeated,
        // with the event loop running in between, until all six names are seen or ten seconds have
        // passed. Other names in the set do not matter here.
        QTRY_VERIFY_WITH_TIMEOUT((poll(), seen.contains(expected)), 10000);
        trickle.stop();
        QVERIFY(!seen.contains(QStringLiteral("own message")) && !seen.contains(QStringLiteral("unknown message")));
        // The request log shows that the typing notice came from an API call and was not put
        // straight into the queue.
        QVERIFY(!m_server->requestsTo(QStringLiteral("/api/v1/typing")).isEmpty());
        QVERIFY(history().size() > before);
    }
};

// No GUI application is needed, as QImage decodes pictures without one.
QTEST_GUILESS_MAIN(TestDemoOrganization)
#include "tst_demo_organization.moc"
