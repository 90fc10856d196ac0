/*
 * Sends real HTTP requests to a devserver the test owns and compares the JSON that comes back with
 * tables of expectations. The endpoint table drives one request per row through call(), then
 * checkKeys() resolves dotted key paths with lookup(). The event table registers a queue first,
 * performs the requests as some user, and reads the queue back. Both rely on the users, channels
 * and messages that init() creates afresh, whose ids are written out in the rows.
 */
#include "devserver/dev_event_queues.h"
#include "devserver/endpoints/stream_json.h"
#include "support/dev_server_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace devserver;

// The devserver's replies and events checked against the API documentation
// at the feature level it claims: per endpoint the status, the error code and
// the keys a reply must (and must not) hold; per change the events a queue
// receives, key by key ("only present if" rules included).
namespace {

// The event and user rows spell this address out again, so a change here has to be made there too.
constexpr auto colleagueEmail = "colleague@halvory.local";

// Requests in order: "METHOD target" and the form body.
using Requests = QList<QPair<QByteArray, QString>>;

// What call() hands back. The status stays 0 when no HTTP answer came in time, and the body is an
// empty object when the reply was not a JSON object.
struct Reply {
    int status = 0;
    QJsonObject body;
};

// A key path: "stream.date_created", "messages.0.reactions.0.user_id"; a key
// holding dots ("presences.demo@halvory.local.aggregated") is found too.
std::optional<QJsonValue> lookup(const QJsonObject& object, const QString& path)
{
    // Starts at the whole object and steps one level down per key or index. A key holding JSON
    // null still counts as found, which lets a row expect `"stream.creator_id":null`; nullopt
    // means that the path does not exist.
    QJsonValue value = object;
    const QStringList pieces = path.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        bool isIndex = false;
        const int index = pieces[i].toInt(&isIndex);
        // A number is an index only while the current value is an array. In
        // "presences.8.active_timestamp" the presences are an object, so "8" falls through and is
        // looked up as a key.
        if (isIndex && value.isArray()) {
            if (index >= value.toArray().size())
                return std::nullopt;
            value = value.toArray().at(index);
            continue;
        }
        QString key = pieces[i];
        while (value.isObject() && !value.toObject().contains(key) && i + 1 < pieces.size())
            key += QLatin1Char('.') + pieces[++i];
        if (!value.isObject() || !value.toObject().contains(key))
            return std::nullopt;
        value = value.toObject().value(key);
    }
    return value;
}

// Lets the tables write expected values as JSON literals. Text that does not parse becomes an
// empty object, which expects nothing, so the literals have to be valid JSON.
QJsonObject parseObject(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a row may
// change the organization (edit, react, mute) without the next one seeing it.
class TestApiConformance : public QObject {
    Q_OBJECT

private:
    // Replaced for each row; references obtained through it, such as the one from organization(),
    // end with it.
    std::unique_ptr<DevServerFixture> m_fixture;
    QNetworkAccessManager m_network;
    // The colleague's user id, set by init() for tests that write messages in that user's name.
    qint64 m_colleague = 0;

    Organization& organization() { return m_fixture->server->organization(); }

    // Sends one request as the user with that e-mail and waits for the reply. The defaults make it
    // a form request by the demo user; the event tests pass another e-mail, and two tests override
    // the content type or the key to see how the server takes it.
    Reply call(const QByteArray& method, const QString& target, const QByteArray& body = {},
               const QString& email = QString::fromLatin1(DevServerFixture::demoEmail),
               const QByteArray& contentType = "application/x-www-form-urlencoded", const QString& key = {})
    {
        const User* user = organization().userByEmail(email);
        QNetworkRequest request(QUrl(m_fixture->url() + target));
        // Requests with no body, such as the GET rows, go out without a content type set here.
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        // An empty `key` means the user's own API key, so a wrong key has to be a non-empty text.
        // An e-mail the organization does not know is sent with an empty secret.
        const QString secret = key.isEmpty() && user ? user->apiKey : key;
        request.setRawHeader("Authorization", "Basic " + (email + QLatin1Char(':') + secret).toUtf8().toBase64());
        QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The signal may already have fired before the spy existed; waiting for it then would
        // waste the full five seconds.
        if (!reply->isFinished())
            finished.wait(5000);
        // After a timeout there is no status attribute, and converting it gives 0, which matches
        // none of the expected statuses; the test then fails on the status comparison.
        Reply result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                     QJsonDocument::fromJson(reply->readAll()).object()};
        reply->deleteLater();
        return result;
    }

    // Registers the demo user for the six event types the sequences expect, since eventSequences()
    // compares the exact number of events. The JSON list is percent-encoded to survive as a form
    // value. A refused registration gives an empty string, which the caller checks for.
    QString registerQueue()
    {
        const Reply reply = call("POST", QStringLiteral("/api/v1/register"),
                                 "event_types=" + QUrl::toPercentEncoding(QStringLiteral(
                                     R"(["message","update_message","user_topic","subscription","presence","typing"])")));
        return reply.body.value(QStringLiteral("queue_id")).toString();
    }

    // Fetches what the queue holds for the demo user. An id of -1 acknowledges no event, so the
    // queue is read from its start, and dont_block makes an empty queue answer at once instead of
    // holding the request open.
    QJsonArray events(const QString& queueId)
    {
        const Reply reply = call("GET", QStringLiteral("/api/v1/events?queue_id=%1&last_event_id=-1&dont_block=true")
                                            .arg(QString::fromUtf8(QUrl::toPercentEncoding(queueId))));
        return reply.body.value(QStringLiteral("events")).toArray();
    }

    // Every key of `present` is there, none of `absent`, and the values of `values` match.
    static void checkKeys(const QJsonObject& object, const QStringList& present, const QStringList& absent,
                          const QJsonObject& values, const QString& where)
    {
        // QFAIL returns from this helper, not from the test that called it. The first mismatch
        // therefore ends the checks of this object and marks the test failed, while the caller
        // goes on: eventSequences() still checks the events that follow.
        for (const QString& key : present) {
            if (!lookup(object, key))
                QFAIL(qPrintable(QStringLiteral("%1 lacks \"%2\": %3").arg(where, key, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)))));
        }
        // A key holding null counts as held here, because lookup() finds it. "Absent" means that
        // the key itself is left out of the reply.
        for (const QString& key : absent) {
            if (lookup(object, key))
                QFAIL(qPrintable(QStringLiteral("%1 holds \"%2\", which it must not").arg(where, key)));
        }
        // The keys of `values` are paths too, so `"unread_msgs.count":2` reads the count inside
        // unread_msgs. Lists and objects have to be equal as a whole: a list with one extra entry
        // does not match. The values are wrapped in an array for the message because QJsonDocument
        // prints only arrays and objects, so 42 is shown as [42].
        for (auto it = values.begin(); it != values.end(); ++it) {
            const std::optional<QJsonValue> actual = lookup(object, it.key());
            if (!actual || *actual != it.value())
                QFAIL(qPrintable(QStringLiteral("%1: \"%2\" is %3, expected %4")
                                     .arg(where, it.key(),
                                          actual ? QString::fromUtf8(QJsonDocument(QJsonArray{*actual}).toJson(QJsonDocument::Compact)) : QStringLiteral("absent"),
                                          QString::fromUtf8(QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact)))));
        }
    }

private Q_SLOTS:
    // Users 8 (the demo user, an owner) and 9, channels 1 "general" and 2
    // "random", messages 100 (the colleague's, in "general" > "lunch", with
    // the demo user's smile), 101 (a direct message to the demo user) and
    // 102 (the demo user's own, in "lunch" too).
    void init()
    {
        // The order of the additions below matters: users, channels and messages take their ids
        // from it, and the rows name those ids directly.
        m_fixture = std::make_unique<DevServerFixture>();
        Organization& org = organization();
        m_colleague = org.addUser(QString::fromLatin1(colleagueEmail), QStringLiteral("Colleague"), QStringLiteral("pw")).id;
        const qint64 general = org.chat.addChannel(QStringLiteral("general"), QStringLiteral("The **general** channel")).id;
        org.chat.addChannel(QStringLiteral("random"));
        // The reaction below is put into the stored message through this reference, with no
        // request sent. It is what makes the "react twice" row a repeat.
        ChatMessage& first = org.chat.addStreamMessage(org, m_colleague, general, QStringLiteral("lunch"), QStringLiteral("Lunch?"));
        first.reactions.append(Reaction{QStringLiteral("smile"), QStringLiteral("1f604"), QStringLiteral("unicode_emoji"),
                                        m_fixture->demoUser->id});
        // The message between the two in "lunch". It comes second in the history, which is why the
        // history row expects no stream_id at "messages.1". With message 100 it makes up the two
        // unread ones a registration counts; 102 is the demo user's own.
        org.chat.addDirectMessage(org, m_colleague, {m_fixture->demoUser->id}, QStringLiteral("Hi"));
        org.chat.addStreamMessage(org, m_fixture->demoUser->id, general, QStringLiteral("lunch"), QStringLiteral("Sure"));
        // Only the demo user gets a presence. The colleague is left without one, so that asking
        // for it is an error and the first report from that user is a change worth an event.
        UserProfile& demo = org.chat.profile(m_fixture->demoUser->id);
        demo.presenceStatus = QStringLiteral("active");
        demo.presenceTimestamp = 1700000000;
        // The tables hold these ids as plain numbers ("/users/9", "to=[8]"), so a shift in
        // numbering is caught here rather than as many unrelated failures.
        QCOMPARE(m_colleague, 9);
        QCOMPARE(m_fixture->demoUser->id, 8);
    }
    // Takes the old server down before init() builds the next. Without this the assignment there
    // would construct the new fixture first and destroy the old one afterwards, with both alive
    // for a while.
    void cleanup() { m_fixture.reset(); }

    // One row per request. endpoints() fetches the columns by name, but the row helper streams its
    // values by position, so the order of the columns and of its `<<` chain have to agree.
    void endpoints_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QJsonObject>("values");

        // The last two arguments default to "nothing forbidden" and "no exact values". An empty
        // `code` fits successful replies, where the missing key reads as an empty string.
        const auto row = [](const char* name, const char* method, const char* target, const char* body, int status,
                            const char* code, QStringList present, QStringList absent = {}, const char* values = "{}") {
            QTest::newRow(name) << QByteArray(method) << QString::fromUtf8(target) << QByteArray(body) << status
                                << QString::fromUtf8(code) << present << absent << parseObject(values);
        };
        // The two keys expected in replies of either outcome; rows add their own to them.
        const QStringList base{"result", "msg"};
        // The shape of a REQUEST_VARIABLE_MISSING error. Rows using it also pin `var_name`, so
        // that the error is known to be about the right parameter.
        const QStringList missing{"result", "msg", "code", "var_name"};

        // Server settings and registration: one feature level, claimed everywhere.
        row("server settings", "GET", "/api/v1/server_settings", "", 200, "",
            base + QStringList{"zulip_feature_level", "zulip_version", "zulip_merge_base"}, {},
            R"({"zulip_feature_level":421,"zulip_version":"11.0"})");
        // The empty body carries no event_types, which stands for all of them. The highest message
        // id is 102, and the unread count is 2 because the colleague wrote 100 and 101. Presences
        // are keyed by e-mail here, as slim_presence is not asked for.
        row("register every type", "POST", "/api/v1/register", "", 200, "",
            base + QStringList{"queue_id", "last_event_id", "zulip_feature_level", "zulip_version", "zulip_merge_base",
                               "max_message_id", "unread_msgs.count", "subscriptions.0.color", "unsubscribed",
                               "never_subscribed", "presences.demo@halvory.local.aggregated.status", "server_timestamp",
                               "presence_last_update_id", "user_topics", "user_id"},
            {}, R"({"zulip_feature_level":421,"max_message_id":102,"unread_msgs.count":2})");
        // The body decodes to `event_types=["message"]`. The list of ignored parameters must be
        // missing altogether when there is nothing to put in it.
        row("register one type: only its state", "POST", "/api/v1/register", R"(event_types=%5B%22message%22%5D)", 200, "",
            base + QStringList{"queue_id", "zulip_feature_level", "zulip_version", "max_message_id"},
            {"subscriptions", "presences", "user_topics", "unread_msgs", "user_id", "ignored_parameters_unsupported"});
        row("register realm_user: the own user's id", "POST", "/api/v1/register",
            R"(event_types=%5B%22realm_user%22%5D)", 200, "", base + QStringList{"user_id"}, {}, R"({"user_id":8})");
        // With slim_presence the entries are keyed by user id and hold two timestamps, instead of
        // being keyed by e-mail with a status inside.
        row("register slim presence: modern format by user id", "POST", "/api/v1/register",
            R"(event_types=%5B%22presence%22%5D&slim_presence=true)", 200, "",
            base + QStringList{"presences.8.active_timestamp", "presences.8.idle_timestamp"});
        // The bare word is not a JSON text; the parameter has to be a JSON list.
        row("register event types not JSON", "POST", "/api/v1/register", "event_types=message", 400, "BAD_REQUEST",
            base + QStringList{"code"});
        // The request succeeds although one parameter is unknown. The list is compared as a whole,
        // so event_types turning up in it would fail the row.
        row("register unknown parameter listed", "POST", "/api/v1/register",
            R"(event_types=%5B%22message%22%5D&simplified_presence_events=true)", 200, "", base,
            {}, R"({"ignored_parameters_unsupported":["simplified_presence_events"]})");
        // Events.
        row("events without queue_id", "GET", "/api/v1/events?last_event_id=-1", "", 400, "REQUEST_VARIABLE_MISSING",
            missing, {}, R"({"var_name":"queue_id"})");
        row("delete queue without queue_id", "DELETE", "/api/v1/events", "", 400, "REQUEST_VARIABLE_MISSING",
            missing, {}, R"({"var_name":"queue_id"})");
        // An unknown queue has an error code of its own, unlike a missing queue_id, and the reply
        // carries the id.
        row("events of an unknown queue", "GET", "/api/v1/events?queue_id=nope", "", 400, "BAD_EVENT_QUEUE_ID",
            base + QStringList{"code", "queue_id"});
        // Messages.
        row("history", "GET", "/api/v1/messages?anchor=newest&num_before=10&num_after=0", "", 200, "",
            base + QStringList{"anchor", "found_anchor", "found_oldest", "found_newest", "history_limited",
                               "messages.0.flags", "messages.0.reactions.0.user_id", "messages.0.reactions.0.emoji_code",
                               "messages.0.stream_id", "messages.0.topic_links", "messages.0.display_recipient"},
            {"messages.0.reactions.0.user", "messages.1.stream_id", "messages.0.last_edit_timestamp"});
        row("history count not a number", "GET", "/api/v1/messages?anchor=newest&num_before=ten", "", 400, "BAD_REQUEST",
            base + QStringList{"code"});
        // This one leaves out num_before and num_after as well, which is accepted here.
        row("history unknown parameter listed", "GET", "/api/v1/messages?anchor=newest&colour=red", "", 200, "", base,
            {}, R"({"ignored_parameters_unsupported":["colour"]})");
        row("send without content", "POST", "/api/v1/messages", "type=stream&to=general&topic=t", 400,
            "REQUEST_VARIABLE_MISSING", missing, {}, R"({"var_name":"content"})");
        // `to` decodes to `["general"]`. A channel name is accepted inside a list, and no
        // parameter of this request may be reported as ignored.
        row("send to a channel name in a list", "POST", "/api/v1/messages",
            "type=stream&to=%5B%22general%22%5D&topic=t&content=hi", 200, "", base + QStringList{"id"},
            {"ignored_parameters_unsupported"});
        // `to=1` alone names the channel, by id. The extra stream_id does not make the request
        // fail but has to be listed as ignored.
        row("send with stream_id, which the server does not read", "POST", "/api/v1/messages",
            "type=stream&to=1&stream_id=1&topic=t&content=hi", 200, "", base + QStringList{"id"}, {},
            R"({"ignored_parameters_unsupported":["stream_id"]})");
        // A target that is not a number is taken as a name and comes back under "stream", as text;
        // the numeric target in the next row comes back under "stream_id", as a number.
        row("send to an unknown channel name", "POST", "/api/v1/messages", "type=stream&to=nowhere&topic=t&content=hi",
            400, "STREAM_DOES_NOT_EXIST", base + QStringList{"code", "stream"}, {}, R"({"stream":"nowhere"})");
        row("send to an unknown channel id", "POST", "/api/v1/messages", "type=stream&to=99&topic=t&content=hi", 400,
            "STREAM_DOES_NOT_EXIST", base + QStringList{"code", "stream_id"}, {}, R"({"stream_id":99})");
        // The commas are left bare and "%40" is "@". The sender's own address among the recipients
        // is accepted.
        row("direct to e-mails separated by commas", "POST", "/api/v1/messages",
            "type=direct&to=colleague%40halvory.local,demo%40halvory.local&content=hi", 200, "", base + QStringList{"id"});
        // Differs from the previous row twice: the recipients are a JSON list, and the type is
        // spelled "private" instead of "direct".
        row("direct to a list of e-mails", "POST", "/api/v1/messages",
            "type=private&to=%5B%22colleague%40halvory.local%22%5D&content=hi", 200, "", base + QStringList{"id"});
        row("direct to user ids", "POST", "/api/v1/messages", "type=direct&to=%5B9%5D&content=hi", 200, "",
            base + QStringList{"id"});
        row("direct to an unknown e-mail", "POST", "/api/v1/messages", "type=direct&to=who%40x&content=hi", 400,
            "BAD_REQUEST", base + QStringList{"code"});
        // Message 102 is already in "lunch", so the new topic equals the old one and no change
        // remains.
        row("edit with nothing to change", "PATCH", "/api/v1/messages/102", "topic=lunch", 400, "BAD_REQUEST",
            base + QStringList{"code"});
        // Message 100 is the colleague's. Being an owner does not let the demo user rewrite it,
        // though the event rows show that the same user may move it to another topic.
        row("edit another's content", "PATCH", "/api/v1/messages/100", "content=mine", 400, "BAD_REQUEST",
            base + QStringList{"code"});
        row("edit", "PATCH", "/api/v1/messages/102", "content=Surely", 200, "", base + QStringList{"detached_uploads"});
        row("one message", "GET", "/api/v1/messages/100", "", 200, "",
            base + QStringList{"message.flags", "raw_content", "message.reactions.0.user_id"}, {"message.reactions.0.user"});
        // Flags and reactions.
        row("star", "POST", "/api/v1/messages/flags", "messages=%5B100%5D&op=add&flag=starred", 200, "",
            base + QStringList{"messages", "ignored_because_not_subscribed_channels"}, {}, R"({"messages":[100]})");
        row("flags without op", "POST", "/api/v1/messages/flags", "messages=%5B100%5D&flag=starred", 400,
            "REQUEST_VARIABLE_MISSING", missing, {}, R"({"var_name":"op"})");
        // "100" is valid JSON but a number, so this covers the check for a list rather than the
        // parsing.
        row("flags of a list that is not one", "POST", "/api/v1/messages/flags", "messages=100&op=add&flag=read", 400,
            "BAD_REQUEST", base + QStringList{"code"});
        // The narrow decodes to `[]`, no restriction. The reply reports counts and the range it
        // worked through, not a list of messages as the flags endpoint does.
        row("read by narrow", "POST", "/api/v1/messages/flags/narrow",
            "anchor=newest&num_before=10&num_after=0&op=add&flag=read&narrow=%5B%5D", 200, "",
            base + QStringList{"processed_count", "updated_count", "first_processed_id", "last_processed_id",
                               "found_oldest", "found_newest", "ignored_because_not_subscribed_channels"});
        // The window and the narrow are required here (GET /messages has defaults).
        row("read by narrow without num_before", "POST", "/api/v1/messages/flags/narrow",
            "anchor=newest&num_after=0&op=add&flag=read&narrow=%5B%5D", 400, "REQUEST_VARIABLE_MISSING", missing, {},
            R"({"var_name":"num_before"})");
        row("read by narrow without num_after", "POST", "/api/v1/messages/flags/narrow",
            "anchor=newest&num_before=10&op=add&flag=read&narrow=%5B%5D", 400, "REQUEST_VARIABLE_MISSING", missing, {},
            R"({"var_name":"num_after"})");
        row("read by narrow without narrow", "POST", "/api/v1/messages/flags/narrow",
            "anchor=newest&num_before=10&num_after=0&op=add&flag=read", 400, "REQUEST_VARIABLE_MISSING", missing, {},
            R"({"var_name":"narrow"})");
        row("react", "POST", "/api/v1/messages/100/reactions", "emoji_name=tada", 200, "", base);
        row("react with a listed name", "POST", "/api/v1/messages/100/reactions", "emoji_name=coffee", 200, "", base);
        row("react with the quick row's alias", "POST", "/api/v1/messages/100/reactions", "emoji_name=thumbs_up", 200,
            "", base);
        // One letter away from the accepted alias above. The whole message text is compared, so
        // its quotes and wording count.
        row("react with a name the client lacks", "POST", "/api/v1/messages/100/reactions", "emoji_name=thumbs_upp",
            400, "BAD_REQUEST", base + QStringList{"code"}, {}, R"({"msg":"Emoji 'thumbs_upp' does not exist"})");
        // init() already gave message 100 the demo user's smile, so a single request is enough to
        // make a duplicate.
        row("react twice", "POST", "/api/v1/messages/100/reactions", "emoji_name=smile", 400, "REACTION_ALREADY_EXISTS",
            base + QStringList{"code"});
        row("remove a reaction never made", "DELETE", "/api/v1/messages/100/reactions", "emoji_name=heart", 400,
            "REACTION_DOES_NOT_EXIST", base + QStringList{"code"});
        // Channels, subscriptions, topics.
        row("channel", "GET", "/api/v1/streams/1", "", 200, "",
            base + QStringList{"stream.stream_id", "stream.name", "stream.description", "stream.rendered_description",
                               "stream.date_created", "stream.creator_id", "stream.invite_only", "stream.is_web_public",
                               "stream.stream_post_policy", "stream.message_retention_days",
                               "stream.history_public_to_subscribers", "stream.first_message_id", "stream.is_archived",
                               "stream.is_announcement_only", "stream.topics_policy", "stream.folder_id",
                               "stream.is_recently_active", "stream.can_send_message_group", "stream.subscriber_count"},
            {"stream.can_create_topic_group", "stream.color"},
            R"({"stream.first_message_id":100,"stream.creator_id":null,"stream.subscriber_count":2,
                "stream.rendered_description":"<p>The <strong>general</strong> channel</p>"})");
        // Asking for an unknown channel answers the general BAD_REQUEST, while sending to the same
        // id 99 answers STREAM_DOES_NOT_EXIST.
        row("unknown channel", "GET", "/api/v1/streams/99", "", 400, "BAD_REQUEST", base + QStringList{"code"});
        // The subscribers are left out unless asked for; the next row asks for them with
        // include_subscribers.
        row("subscriptions", "GET", "/api/v1/users/me/subscriptions", "", 200, "",
            base + QStringList{"subscriptions.0.color", "subscriptions.0.is_muted", "subscriptions.0.pin_to_top",
                               "subscriptions.0.in_home_view", "subscriptions.0.date_created",
                               "subscriptions.0.subscriber_count", "subscriptions.0.desktop_notifications"},
            {"subscriptions.0.subscribers"});
        row("subscriptions with subscribers", "GET", "/api/v1/users/me/subscriptions?include_subscribers=true", "", 200,
            "", base + QStringList{"subscriptions.0.subscribers"});
        // The flag is read as JSON, where `true` is a value and `yes` is not.
        row("subscriptions with a flag that is not JSON", "GET", "/api/v1/users/me/subscriptions?include_subscribers=yes",
            "", 400, "BAD_REQUEST", base + QStringList{"code"});
        // The body decodes to `[{"stream_id":1,"property":"pin_to_top","value":true}]`. This row
        // looks at the reply alone; pinIsKept() checks that the change lasts.
        row("pin", "POST", "/api/v1/users/me/subscriptions/properties",
            "subscription_data=%5B%7B%22stream_id%22%3A1%2C%22property%22%3A%22pin_to_top%22%2C%22value%22%3Atrue%7D%5D",
            200, "", base + QStringList{"subscription_data"});
        row("properties without data", "POST", "/api/v1/users/me/subscriptions/properties", "", 400,
            "REQUEST_VARIABLE_MISSING", missing, {}, R"({"var_name":"subscription_data"})");
        row("mute a topic", "POST", "/api/v1/user_topics", "stream_id=1&topic=lunch&visibility_policy=1", 200, "", base);
        row("topic without policy", "POST", "/api/v1/user_topics", "stream_id=1&topic=lunch", 400,
            "REQUEST_VARIABLE_MISSING", missing, {}, R"({"var_name":"visibility_policy"})");
        row("topics", "GET", "/api/v1/users/me/1/topics", "", 200, "", base + QStringList{"topics.0.name", "topics.0.max_id"});
        // Presence and typing.
        row("presence without status", "POST", "/api/v1/users/me/presence", "", 400, "REQUEST_VARIABLE_MISSING", missing,
            {}, R"({"var_name":"status"})");
        // Without last_update_id the presences come back keyed by e-mail, with a status per
        // client.
        row("presence report", "POST", "/api/v1/users/me/presence", "status=active", 200, "",
            base + QStringList{"presence_last_update_id", "server_timestamp", "presences.demo@halvory.local.website.status"});
        // Sending last_update_id, even -1, switches the reply to entries keyed by user id.
        row("presence report since an update", "POST", "/api/v1/users/me/presence", "status=idle&last_update_id=-1", 200,
            "", base + QStringList{"presence_last_update_id", "presences.8.idle_timestamp"});
        // With ping_only the reply leaves out the presences and the server's time, but still
        // carries the update id.
        row("presence ping only", "POST", "/api/v1/users/me/presence", "status=idle&ping_only=true", 200, "",
            base + QStringList{"presence_last_update_id"}, {"presences", "server_timestamp"});
        // The user exists, but init() gave no presence to user 9, which is an error rather than an
        // empty answer.
        row("presence of a user never seen", "GET", "/api/v1/users/9/presence", "", 400, "BAD_REQUEST",
            base + QStringList{"code"});
        row("presence by e-mail", "GET", "/api/v1/users/demo@halvory.local/presence", "", 200, "",
            base + QStringList{"presence.aggregated.status", "presence.website.timestamp"});
        row("typing to a user", "POST", "/api/v1/typing", "op=start&to=%5B9%5D", 200, "", base);
        row("typing in a topic", "POST", "/api/v1/typing", "type=stream&stream_id=1&topic=lunch&op=start", 200, "", base);
        row("typing without op", "POST", "/api/v1/typing", "to=%5B9%5D", 400, "REQUEST_VARIABLE_MISSING", missing, {},
            R"({"var_name":"op"})");
        // Users.
        // No "is_billing_admin": removed at feature level 363.
        row("users", "GET", "/api/v1/users", "", 200, "",
            base + QStringList{"members.0.user_id", "members.0.delivery_email", "members.0.role", "members.0.avatar_url"},
            {"members.0.is_billing_admin"});
        // The own user's fields sit at the top level of the reply; the next row, for a user looked
        // up by e-mail, finds them inside "user".
        row("own user", "GET", "/api/v1/users/me", "", 200, "", base + QStringList{"user_id", "delivery_email"},
            {"is_billing_admin"}, R"({"delivery_email":"demo@halvory.local"})");
        row("user by e-mail", "GET", "/api/v1/users/colleague@halvory.local", "", 200, "", base + QStringList{"user.user_id"},
            {"user.is_billing_admin"}, R"({"user.user_id":9})");
        row("unknown user", "GET", "/api/v1/users/77", "", 400, "BAD_REQUEST", base + QStringList{"code"});
    }

    void endpoints()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QJsonObject, values);
        // Sent as the demo user with a form content type, the defaults of call().
        const Reply reply = call(method, target, body);
        QCOMPARE(reply.status, status);
        // The result word follows from the status: 200 goes with "success", any other expected
        // status with "error".
        QCOMPARE(reply.body.value(QStringLiteral("result")).toString(),
                 status == 200 ? QStringLiteral("success") : QStringLiteral("error"));
        QCOMPARE(reply.body.value(QStringLiteral("code")).toString(), code);
        checkKeys(reply.body, present, absent, values, QString::fromUtf8(method + ' ') + target);
    }

    // The server reads a body only under a form type: without it the
    // parameters are not there (so event_types falls back to every type).
    void bodyWithoutFormTypeIsNotRead()
    {
        // The same body under the form type gives a registration with neither of these two keys,
        // as an endpoint row checks. Finding them here shows that event_types was not read.
        const Reply reply = call("POST", QStringLiteral("/api/v1/register"), "event_types=%5B%22message%22%5D",
                                 QString::fromLatin1(DevServerFixture::demoEmail), "text/plain");
        QCOMPARE(reply.status, 200);
        checkKeys(reply.body, {QStringLiteral("subscriptions"), QStringLiteral("user_topics")}, {}, {}, QStringLiteral("register"));
    }

    // An invalid API key keeps answering 401, as the server does.
    void invalidApiKey()
    {
        // The e-mail is a real user's, so what is refused is the key. The non-empty `key` keeps
        // call() from filling in the right one.
        const Reply reply = call("GET", QStringLiteral("/api/v1/users/me"), {},
                                 QString::fromLatin1(DevServerFixture::demoEmail), {}, QStringLiteral("wrong"));
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.body.value(QStringLiteral("code")).toString(), QStringLiteral("INVALID_API_KEY"));
    }

    // Topic policies set through POST "/user_topics" come back in a registration.
    void registrationKeepsTopicPolicies()
    {
        // The registration that follows must hold exactly this one policy, hence "user_topics.1"
        // among the absent keys. The time of the change varies from run to run, so it is checked
        // for presence but not for value.
        QCOMPARE(call("POST", QStringLiteral("/api/v1/user_topics"), "stream_id=1&topic=lunch&visibility_policy=3").status, 200);
        const Reply reply = call("POST", QStringLiteral("/api/v1/register"), "event_types=%5B%22user_topic%22%5D");
        checkKeys(reply.body, {QStringLiteral("user_topics.0.last_updated")}, {QStringLiteral("user_topics.1")},
                  parseObject(R"({"user_topics.0.stream_id":1,"user_topics.0.topic_name":"lunch","user_topics.0.visibility_policy":3})"),
                  QStringLiteral("register"));
    }

    // Names that differ only in case are one topic, named as its newest
    // message spells it, newest topic first.
    void topicsFoldSpellings()
    {
        // Written straight into the organization rather than sent. With the two messages from
        // init(), "lunch", "LUNCH" and "Lunch" hold four messages between them, and "other" has
        // one, placed before the newest spelling so that the order of the topics can be told.
        Organization& org = organization();
        org.chat.addStreamMessage(org, m_colleague, 1, QStringLiteral("LUNCH"), QStringLiteral("Late lunch?"));
        const qint64 other = org.chat.addStreamMessage(org, m_colleague, 1, QStringLiteral("other"), QStringLiteral("Hi")).id;
        const qint64 newest = org.chat.addStreamMessage(org, m_colleague, 1, QStringLiteral("Lunch"), QStringLiteral("Now")).id;
        const Reply reply = call("GET", QStringLiteral("/api/v1/users/me/1/topics"));
        QCOMPARE(reply.status, 200);
        // Array equality covers the order, the number of topics and their keys. The three
        // spellings have to come back as a single entry whose name and max_id are those of the
        // last message.
        const QJsonArray expected{QJsonObject{{QStringLiteral("name"), QStringLiteral("Lunch")}, {QStringLiteral("max_id"), newest}},
                                  QJsonObject{{QStringLiteral("name"), QStringLiteral("other")}, {QStringLiteral("max_id"), other}}};
        QCOMPARE(reply.body.value(QStringLiteral("topics")).toArray(), expected);
    }

    // A page that repeats texts (one with a mention, one with an emoji)
    // holds each message as the message's own reply renders it.
    void pageRendersRepeatedTextsAlike()
    {
        Organization& org = organization();
        // Six messages alternate between the two texts, three of each, so each text is repeated
        // within one page.
        const QList<QString> texts{QStringLiteral("@**Colleague** lunch? :smile:"), QStringLiteral("**soon**")};
        for (int i = 0; i < 6; ++i)
            org.chat.addStreamMessage(org, m_fixture->demoUser->id, 1, QStringLiteral("lunch"), texts[i % 2]);
        // The narrow keeps the direct message out: the channel has 2 messages from init() and 6
        // from the loop, 8 in all, which fits the window of 10.
        const Reply page = call("GET", QStringLiteral("/api/v1/messages?anchor=newest&num_before=10&num_after=0&narrow=")
                                           + QString::fromUtf8(QUrl::toPercentEncoding(R"([["channel","general"]])")));
        QCOMPARE(page.status, 200);
        const QJsonArray messages = page.body.value(QStringLiteral("messages")).toArray();
        QCOMPARE(messages.size(), 8);
        int mentions = 0;
        for (const QJsonValue& value : messages) {
            const QJsonObject message = value.toObject();
            // Each message is fetched again by itself, and both renderings have to be identical.
            const Reply single = call("GET", QStringLiteral("/api/v1/messages/%1").arg(message.value(QStringLiteral("id")).toInteger()));
            QCOMPARE(message.value(QStringLiteral("content")),
                     single.body.value(QStringLiteral("message")).toObject().value(QStringLiteral("content")));
            // Equality alone would also hold if both replies left mentions unrendered. Counting
            // the attribute with the colleague's id shows that they are rendered: 3 of the 8
            // messages hold the text with the mention.
            mentions += message.value(QStringLiteral("content")).toString().contains(
                            QStringLiteral("data-user-id=\"%1\"").arg(m_colleague)) ? 1 : 0;
        }
        QCOMPARE(mentions, 3);
    }

    // A pin is kept: the next subscriptions reply shows it.
    void pinIsKept()
    {
        // Set in one request and read in another, so a reply that merely repeats the input would
        // not pass.
        const QByteArray pin = "subscription_data="
            + QUrl::toPercentEncoding(R"([{"stream_id":1,"property":"pin_to_top","value":true}])");
        QCOMPARE(call("POST", QStringLiteral("/api/v1/users/me/subscriptions/properties"), pin).status, 200);
        const Reply reply = call("GET", QStringLiteral("/api/v1/users/me/subscriptions"));
        // The stream id ties the first entry to the channel that was pinned, and the second entry
        // shows that the pin did not spread to the other channel.
        checkKeys(reply.body, {}, {}, parseObject(R"({"subscriptions.0.stream_id":1,"subscriptions.0.pin_to_top":true,
                                                      "subscriptions.1.pin_to_top":false})"),
                  QStringLiteral("subscriptions"));
    }

    // Each row names the acting user, the requests to perform, and one rule per event in the order
    // of arrival. The queue belongs to the demo user whoever acts, so rows with the colleague as
    // actor show what others receive.
    void eventSequences_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<Requests>("requests");
        QTest::addColumn<QJsonArray>("expected");  // per event: {"present":[..],"absent":[..],"values":{..}}

        // The keys that each update_message rule requires, whatever was changed; the groups below
        // are added to them or forbidden.
        const QStringList always{"id", "type", "user_id", "rendering_only", "message_id", "message_ids", "flags",
                                 "edit_timestamp"};
        const auto keys = [](QStringList list) { return QJsonArray::fromStringList(list); };
        // Belongs to a change of content. An event for a pure move must hold none of these keys,
        // so they are listed as absent there.
        const QJsonArray contentKeys = keys({"orig_content", "orig_rendered_content", "content", "rendered_content",
                                             "is_me_message"});
        // Belongs to a move, whether to another topic or to another channel, and is forbidden in
        // the event for a plain edit.
        const QJsonArray moveKeys = keys({"propagate_mode", "orig_subject"});
        // Flattens the groups into one list of keys; appending the arrays themselves would nest
        // them, and eventSequences() reads each entry as a string.
        const auto join = [](std::initializer_list<QJsonArray> parts) {
            QJsonArray all;
            for (const QJsonArray& part : parts) {
                for (const QJsonValue& value : part)
                    all.append(value);
            }
            return all;
        };
        // Packs one rule into JSON because the column is a QJsonArray; eventSequences() unpacks it
        // under the same three names.
        const auto event = [](QJsonArray present, QJsonArray absent, const char* values) {
            return QJsonObject{{QStringLiteral("present"), present}, {QStringLiteral("absent"), absent},
                               {QStringLiteral("values"), parseObject(values)}};
        };
        const QString demo = QString::fromLatin1(DevServerFixture::demoEmail);
        const QString colleague = QString::fromLatin1(colleagueEmail);

        // "Sure" is the text init() gave to message 102. The original has to arrive together with
        // the new text.
        QTest::newRow("edit") << demo << Requests{{"PATCH /api/v1/messages/102", "content=Surely"}}
            << QJsonArray{event(join({keys(always), keys({"stream_id", "stream_name"}), contentKeys}),
                                join({moveKeys, keys({"subject", "topic_links", "new_stream_id"})}),
                                R"({"type":"update_message","message_id":102,"message_ids":[102],"stream_id":1,
                                    "content":"Surely","orig_content":"Sure","user_id":8,"rendering_only":false})")};
        // The edit names message 100, but change_all takes along 102, the other one in "lunch".
        // One event lists both ids. Message 101 is a direct message and stays out.
        QTest::newRow("move of a topic") << demo
            << Requests{{"PATCH /api/v1/messages/100", "topic=dinner&propagate_mode=change_all"}}
            << QJsonArray{event(join({keys(always), keys({"stream_id", "stream_name", "subject", "topic_links"}), moveKeys}),
                                join({contentKeys, keys({"new_stream_id"})}),
                                R"({"message_ids":[100,102],"orig_subject":"lunch","subject":"dinner",
                                    "propagate_mode":"change_all","stream_id":1})")};
        // Both changes arrive in a single event holding the keys of both groups. No propagate_mode
        // is sent, and the event reports change_one, with 102 as the only id.
        QTest::newRow("move with an edit") << demo
            << Requests{{"PATCH /api/v1/messages/102", "topic=dinner&content=Later"}}
            << QJsonArray{event(join({keys(always), keys({"stream_id", "subject", "topic_links"}), moveKeys, contentKeys}),
                                keys({"new_stream_id"}),
                                R"({"message_ids":[102],"propagate_mode":"change_one","orig_subject":"lunch",
                                    "subject":"dinner","content":"Later","orig_content":"Sure"})")};
        // stream_id stays the old channel and new_stream_id is the target. The topic keeps its
        // name, so there is an orig_subject but no subject.
        QTest::newRow("move to another channel") << demo
            << Requests{{"PATCH /api/v1/messages/102", "stream_id=2"}}
            << QJsonArray{event(join({keys(always), keys({"stream_id", "new_stream_id"}), moveKeys}),
                                join({contentKeys, keys({"subject", "topic_links"})}),
                                R"({"stream_id":1,"new_stream_id":2,"orig_subject":"lunch"})")};
        QTest::newRow("mute") << demo << Requests{{"POST /api/v1/user_topics", "stream_id=1&topic=lunch&visibility_policy=1"}}
            << QJsonArray{event(keys({"id", "type", "stream_id", "topic_name", "last_updated", "visibility_policy"}), {},
                                R"({"type":"user_topic","stream_id":1,"topic_name":"lunch","visibility_policy":1})")};
        const QString muteChannel = QString::fromUtf8(
            "subscription_data=" + QUrl::toPercentEncoding(R"([{"stream_id":1,"property":"is_muted","value":true}])"));
        // One request gives two events in this order: in_home_view, which is the opposite of
        // is_muted and so turns false, and then is_muted itself.
        QTest::newRow("subscription change") << demo << Requests{{"POST /api/v1/users/me/subscriptions/properties", muteChannel}}
            << QJsonArray{event(keys({"id", "type", "op", "stream_id", "property", "value"}), {},
                                R"({"type":"subscription","op":"update","property":"in_home_view","value":false,"stream_id":1})"),
                          event(keys({"id", "type", "op", "stream_id", "property", "value"}), {},
                                R"({"type":"subscription","op":"update","property":"is_muted","value":true,"stream_id":1})")};
        // The creator gets the new subscription before the channel's first message.
        QTest::newRow("channel created") << demo
            << Requests{{"POST /api/v1/channels/create", "name=lunchroom&subscribers=%5B8%5D"}}
            << QJsonArray{event(keys({"id", "type", "op", "subscriptions.0.stream_id", "subscriptions.0.name",
                                      "subscriptions.0.color", "subscriptions.0.is_muted", "subscriptions.0.description",
                                      "subscriptions.0.subscribers"}),
                                keys({"stream_id", "property", "value"}),
                                R"({"type":"subscription","op":"add","subscriptions.0.name":"lunchroom",
                                    "subscriptions.0.subscribers":[8]})"),
                          event(keys({"id", "type", "message.id"}), {}, R"({"type":"message"})")};
        // Two requests but one expected event: the first report changes the colleague's presence,
        // while the second repeats the status and must add nothing to the queue.
        QTest::newRow("presence change, then the same status") << colleague
            << Requests{{"POST /api/v1/users/me/presence", "status=active"}, {"POST /api/v1/users/me/presence", "status=active"}}
            << QJsonArray{event(keys({"id", "type", "user_id", "email", "server_timestamp", "presence.website.status",
                                      "presence.website.timestamp"}),
                                {}, R"({"type":"presence","user_id":9,"email":"colleague@halvory.local",
                                        "presence.website.status":"active"})")};
        // User 9 types to user 8, who owns the queue. A direct conversation has neither a channel
        // nor a topic, so both keys are forbidden.
        QTest::newRow("typing") << colleague << Requests{{"POST /api/v1/typing", "op=start&to=%5B8%5D"}}
            << QJsonArray{event(keys({"id", "type", "op", "message_type", "sender.user_id", "sender.email", "recipients"}),
                                keys({"stream_id", "topic"}),
                                R"({"type":"typing","op":"start","message_type":"direct","sender.user_id":9})")};
        // The flags stand beside the message and not inside it. The list is empty for the demo
        // user, who has not read the colleague's message.
        QTest::newRow("message") << colleague
            << Requests{{"POST /api/v1/messages", "type=stream&to=general&topic=lunch&content=More"}}
            << QJsonArray{event(keys({"id", "type", "message.id", "message.content", "flags"}), keys({"message.flags"}),
                                R"({"type":"message","flags":[]})")};
    }

    void eventSequences()
    {
        QFETCH(QString, actor);
        QFETCH(Requests, requests);
        QFETCH(QJsonArray, expected);
        // Has to come before the requests: the queue receives what happens after its registration.
        const QString queueId = registerQueue();
        QVERIFY(!queueId.isEmpty());
        for (const auto& [line, body] : requests) {
            // The method and the target are split at the space, so a target in the table must have
            // its own spaces encoded.
            const QList<QByteArray> parts = line.split(' ');
            const Reply reply = call(parts.at(0), QString::fromUtf8(parts.at(1)), body.toUtf8(), actor);
            QCOMPARE(reply.status, 200);
        }
        // Read once after all the requests, so the events of several requests are checked as one
        // sequence.
        const QJsonArray received = events(queueId);
        // An event too many is as wrong as one too few. A mismatch also leaves the function here,
        // so the loop below can index both arrays alike.
        QCOMPARE(received.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // Rules and events are paired by position, which makes the order of the events part of
            // the test.
            const QJsonObject rule = expected.at(i).toObject();
            QStringList present;
            QStringList absent;
            for (const QJsonValue& key : rule.value(QStringLiteral("present")).toArray())
                present << key.toString();
            for (const QJsonValue& key : rule.value(QStringLiteral("absent")).toArray())
                absent << key.toString();
            checkKeys(received.at(i).toObject(), present, absent, rule.value(QStringLiteral("values")).toObject(),
                      QStringLiteral("event %1").arg(i));
        }
    }
};

// Runs on a QCoreApplication, whose event loop the network requests need, without asking for a
// display.
QTEST_GUILESS_MAIN(TestApiConformance)
#include "tst_api_conformance.moc"
