/*
 * Reads a saved reply with the client's DTO readers and turns what they made of it into printable
 * text. main finds a kind with findWireKind and calls its check with an HttpResponse; the check
 * gives the parsed JSON, or the raw body where the reader wants bytes, to a reader, builds an
 * OrderedJson from the result and lets print lay it out. checkEvents differs: it writes plain
 * lines, one per event. An exception from a reader leaves the check and is reported by main. A new
 * kind needs a check function and a row in wireKinds().
 */
#include "wire_kinds.h"

#include "indented_json.h"

#include "core/enums/enum_table.h"
#include "core/http_adapters/http_response.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/json_integer.h"
#include "core/utils/json_reader.h"
#include "core/utils/ordered_json.h"
#include "data/all_chats/dto/folder_dto.h"
#include "data/auth/dto/fetch_api_key_response_dto.h"
#include "data/auth/dto/server_settings_response_dto.h"
#include "data/all_chats/dto/folder_item_dto.h"
#include "data/channels/dto/stream_dto.h"
#include "data/channels/dto/subscription_dto.h"
#include "data/channels/dto/topic_dto.h"
#include "data/common/dto/response_dto.h"
#include "data/common/dto/server_exception_dto.h"
#include "data/common/dto/version_config_dto.h"
#include "data/corvane/api/corvane_replies.h"
#include "data/corvane/dto/corvane_service_dto.h"
#include "data/drafts/dto/draft_dto.h"
#include "data/messages/dto/attachment_dto.h"
#include "data/messages/dto/messages_response_dto.h"
#include "data/messages/dto/single_message_response_dto.h"
#include "data/messages/dto/upload_file_response_dto.h"
#include "data/real_time_events/dto/events_by_queue_id_response_dto.h"
#include "data/real_time_events/dto/register_queue_response_dto.h"
#include "data/users/dto/own_user_response_dto.h"
#include "data/users/dto/presence_responses_dto.h"
#include "data/users/dto/user_by_id_response_dto.h"
#include "data/users/dto/users_response_dto.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "domain/real_time_events/entities/event_type.h"
#include "core/logger/credential_masking.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

namespace {

using J = OrderedJson;

// Last step of the checks that print JSON: indentJson only adds layout, so keys come out in the
// order J holds them. The text already ends in a newline, which is why main adds none.
QByteArray print(const J& json) { return indentJson(json.toCompactJson()); }

// Objects that arrive as QJsonValue hold their keys sorted, so a DTO printed through value() shows
// sorted keys, while objects built with J::object in the checks follow the order written there.
J value(const QJsonValue& v) { return J::fromJsonValue(v); }
// An empty optional becomes a default-constructed J under its key instead of dropping the key, so
// the printed keys stay the same whether or not the reply had a value.
J optional(const std::optional<qint64>& v) { return v ? J(*v) : J(); }
J optional(const std::optional<QString>& v) { return v ? J(*v) : J(); }

J ids(const QList<qint64>& list)
{
    J array = J::array();
    for (const qint64 id : list)
        array.append(id);
    return array;
}

// Calls toJson once per item and keeps the list's order. An empty list stays an empty array, which
// indentJson leaves on one line.
template <typename T, typename F>
J listOf(const QList<T>& items, F toJson)
{
    J array = J::array();
    for (const T& item : items)
        array.append(toJson(item));
    return array;
}

// "msg" and "result" first, as the envelope's own writers put them.
J envelope(const ResponseDto& dto)
{
    // Callers chain insert on the returned object, so their own fields follow these two. Only a
    // dto that converts to ResponseDto can be passed; other checks write the two keys themselves
    // or leave them out.
    return J::object({{QStringLiteral("msg"), dto.msg}, {QStringLiteral("result"), dto.result}});
}

// The extension API answers a list as an array and a single record as an
// object; both are read as its client reads them.
template <typename T, typename F>
QByteArray corvaneReply(const HttpResponse& response, F toJson)
{
    // The shape of the body picks the reader: [{...}] goes to readList and prints as an array,
    // {...} goes to readObject and prints as one object. Callers must name T, since no parameter
    // mentions it; F is deduced from toJson.
    if (response.json().isArray())
        return print(listOf(CorvaneReplies::readList<T>(response.jsonArray()), toJson));
    return print(toJson(CorvaneReplies::readObject<T>(response.jsonObject())));
}

QByteArray checkMessages(const HttpResponse& response)
{
    const auto dto = MessagesResponseDto::fromJson(response.jsonObject());
    // Here the two envelope keys are written out with the rest. A reply without an anchor still
    // prints the key, through optional(), while each message is printed from its own toJson().
    return print(J::object({{QStringLiteral("msg"), dto.msg},
                            {QStringLiteral("result"), dto.result},
                            {QStringLiteral("anchor"), optional(dto.anchor)},
                            {QStringLiteral("found_oldest"), dto.foundOldest},
                            {QStringLiteral("messages"),
                             listOf(dto.messages, [](const MessageDto& m) { return value(m.toJson()); })}}));
}

QByteArray checkMessage(const HttpResponse& response)
{
    const auto dto = SingleMessageResponseDto::fromJson(response.jsonObject());
    return print(envelope(dto).insert(QStringLiteral("message"), value(dto.message.toJson())));
}

// The client takes any successful status of a send as success; the body is
// checked here as the envelope every chat-server reply carries.
QByteArray checkSend(const HttpResponse& response)
{
    return print(envelope(ResponseDto::readEnvelope(JsonReader(response.jsonObject()))));
}

// The wire texts of the reply's own "type" and "id", for the event lines.
QString rawText(const QJsonValue& v)
{
    // The forms are tried in order: a string as it stands, then an integer, so an id of 7 prints
    // as 7, then a double that JsonInteger::truncated gave nothing for, with the fewest digits
    // that read back as the same number. What fits none of them prints as "?", so the event line
    // keeps both its columns.
    if (v.isString())
        return v.toString();
    if (const std::optional<qint64> number = JsonInteger::truncated(v))
        return QString::number(*number);
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return QStringLiteral("?");
}

// Works in two passes: the reader runs once with a temporary inspection hook that collects the
// reasons for skipped events, then the raw array is walked again to match each element with its
// reason or with the event read from it.
QByteArray checkEvents(const HttpResponse& response)
{
    const QJsonObject json = response.jsonObject();
    // Unreadable events go to the inspection hook, named by their index.
    QHash<qsizetype, QString> skipped;
    // Anchored at the end, so only a report about an event as a whole gives an index: a place
    // ending in "events[3]" yields 3, while one ending in "events[3].id" does not match.
    static const QRegularExpression indexPattern(QStringLiteral("events\\[(\\d+)\\]$"));
    const auto previous = DebugInspection::setHandler([&skipped](const QString& where, const QString& description) {
        const auto match = indexPattern.match(where);
        // Reports without an index share the key -1, which no array position can equal. insert
        // replaces an earlier entry, so the last description for a key is the one printed.
        skipped.insert(match.hasMatch() ? match.captured(1).toLongLong() : -1, description);
    });
    // Declared outside the try block because the second pass below needs it after the hook has
    // been put back.
    EventsByQueueIdResponseEntity entity;
    try {
        entity = EventsByQueueIdResponseDto::fromJson(json);
    } catch (...) {
        // The hook holds a reference to the local skipped, so the previous one must be back before
        // this function is left, on this path as well as the normal one. The rethrow then lets
        // main report that the whole reply was refused, with no event lines.
        DebugInspection::setHandler(previous);
        throw;
    }
    DebugInspection::setHandler(previous);

    // One line per event in reply order; read events come back in that order too.
    QByteArray out;
    // A reply whose "events" is missing or not an array gives an empty array here, so once the
    // reader has accepted it only the closing lines are printed.
    const QJsonArray raw = json.value(QStringLiteral("events")).toArray();
    // Index into the events that were read, which advances only for elements that were not
    // skipped. With three elements and number 1 skipped, element 0 takes event 0, element 1 prints
    // its reason and element 2 takes event 1. Advancing it for skipped elements too would pair
    // later lines with the wrong event.
    qsizetype next = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // An element that is not an object becomes an empty one, so it still gets a line of its
        // own and the index i stays in step with the keys of skipped.
        const QJsonObject element = raw.at(i).toObject();
        QString line = rawText(element.value(QStringLiteral("type"))) + QLatin1Char(' ')
                       + rawText(element.value(QStringLiteral("id")));
        if (skipped.contains(i)) {
            line += QStringLiteral(" skipped: ") + skipped.value(i);
        } else if (next < entity.events.size()) {
            // A type outside the client's table is read as "unsupported" and then ignored.
            const EventPtr& event = entity.events.at(next++);
            // The table is asked again with the wire text because the event's own type cannot tell
            // a type missing from the table from a known type that the reader turned into
            // unsupported.
            const bool known = eventTypeFromWire(element.value(QStringLiteral("type")).toString())
                               != EventType::unsupported;
            // Only an event that is unsupported on both counts is shown as skipped; a wire type
            // found in the table counts as read whatever type the event ended up with. When no
            // read event is left for an element, neither branch runs and the line ends after type
            // and id.
            line += known || event->type != EventType::unsupported
                        ? QStringLiteral(" read")
                        : QStringLiteral(" skipped: not an event type the client handles");
        }
        out += line.toUtf8() + '\n';
    }
    // A report that could not be tied to an element goes after all event lines, without a type or
    // id.
    if (skipped.contains(-1))
        out += "skipped: " + skipped.value(-1).toUtf8() + '\n';
    // lastId is optional, so it is tested before it is dereferenced and prints as "none" when the
    // reader gave no value.
    out += "last id: " + (entity.lastId ? QByteArray::number(*entity.lastId) : QByteArray("none")) + '\n';
    return out;
}

QByteArray checkRegister(const HttpResponse& response)
{
    const auto e = RegisterQueueResponseDto::fromJson(response.jsonObject());
    J json = J::object({{QStringLiteral("queue_id"), e.queueId},
                        {QStringLiteral("last_event_id"), e.lastEventId},
                        {QStringLiteral("realm_jitsi_server_url"), optional(e.realmJitsiServerUrl)},
                        {QStringLiteral("max_stream_name_length"), optional(e.maxStreamNameLength)},
                        {QStringLiteral("max_stream_description_length"), optional(e.maxStreamDescriptionLength)}});
    // Unlike the optional values above, this key is left out when there is no list, so a reply
    // without user topics can be told from one with an empty list, which prints as an empty array.
    if (e.userTopics) {
        json.insert(QStringLiteral("user_topics"), listOf(*e.userTopics, [](const UserTopicEntity& t) {
                        return J::object({{QStringLiteral("stream_id"), t.streamId},
                                          {QStringLiteral("topic_name"), t.topicName},
                                          {QStringLiteral("visibility_policy"), enumName(t.visibilityPolicy)}});
                    }));
    }
    return print(json);
}

QByteArray checkUsers(const HttpResponse& response)
{
    return print(value(UsersResponseDto::fromJson(response.jsonObject()).toJson()));
}

QByteArray checkUser(const HttpResponse& response)
{
    // Only the user is printed; msg and result do not appear for this kind.
    const auto dto = UserByIdResponseDto::fromJson(response.jsonObject());
    return print(J::object({{QStringLiteral("user"), value(dto.user.toJson())}}));
}

QByteArray checkOwnUser(const HttpResponse& response)
{
    const auto d = OwnUserResponseDto::fromJson(response.jsonObject());
    // The fields are listed by hand, so a field added to the dto shows up only once it is inserted
    // here too. role is printed through enumName, not as a number.
    return print(envelope(d)
                     .insert(QStringLiteral("user_id"), d.userId)
                     .insert(QStringLiteral("full_name"), d.fullName)
                     .insert(QStringLiteral("email"), d.email)
                     .insert(QStringLiteral("is_bot"), d.isBot)
                     .insert(QStringLiteral("timezone"), d.timezone)
                     .insert(QStringLiteral("avatar_url"), optional(d.avatarUrl))
                     .insert(QStringLiteral("role"), enumName(d.role))
                     .insert(QStringLiteral("is_active"), d.isActive)
                     .insert(QStringLiteral("is_owner"), d.isOwner)
                     .insert(QStringLiteral("is_admin"), d.isAdmin)
                     .insert(QStringLiteral("is_guest"), d.isGuest));
}

QByteArray checkPresence(const HttpResponse& response)
{
    const auto dto = UserPresenceResponseDto::fromJson(response.jsonObject());
    return print(envelope(dto).insert(QStringLiteral("presence"), value(dto.presence.toJson())));
}

QByteArray checkRealmPresence(const HttpResponse& response)
{
    // The raw body goes along, as the client passes it, to keep the users' order.
    const auto dto = PresencesResponseDto::fromJson(response.jsonObject(), response.body);
    // Presences are inserted one by one, keyed by email, in the order the dto holds them. Going
    // through a QJsonObject here would sort the emails and lose that order.
    J presences = J::object();
    for (const auto& [email, presence] : dto.presences)
        presences.insert(email, value(presence.toJson()));
    return print(envelope(dto)
                     .insert(QStringLiteral("server_timestamp"), dto.serverTimestamp)
                     .insert(QStringLiteral("presences"), presences));
}

QByteArray checkSubscriptions(const HttpResponse& response)
{
    return print(SubscriptionsResponseDto::fromJson(response.jsonObject()).toJson());
}

QByteArray checkStream(const HttpResponse& response)
{
    const auto dto = ChannelByIdResponseDto::fromJson(response.jsonObject());
    // Prints just these three fields of the channel, so a difference in another field of the reply
    // does not show in this output.
    return print(envelope(dto).insert(QStringLiteral("stream"),
                                      J::object({{QStringLiteral("stream_id"), dto.stream.streamId},
                                                 {QStringLiteral("name"), dto.stream.name},
                                                 {QStringLiteral("subscriber_count"), dto.stream.subscriberCount}})));
}

QByteArray checkMembers(const HttpResponse& response)
{
    const auto dto = ChannelMembersResponseDto::fromJson(response.jsonObject());
    return print(envelope(dto).insert(QStringLiteral("subscribers"), ids(dto.subscribers)));
}

QByteArray checkTopics(const HttpResponse& response)
{
    return print(TopicsResponseDto::fromJson(response.jsonObject()).toJson());
}

QByteArray checkDrafts(const HttpResponse& response)
{
    const auto dto = GetDraftsResponseDto::fromJson(response.jsonObject());
    // The draft writer leaves the id out (it is never sent); show it after the rest.
    return print(envelope(dto)
                     .insert(QStringLiteral("count"), dto.count)
                     .insert(QStringLiteral("drafts"), listOf(dto.drafts, [](const DraftDto& d) {
                                 return d.toJson().insert(QStringLiteral("id"), optional(d.id));
                             })));
}

QByteArray checkDraftsCreated(const HttpResponse& response)
{
    const auto dto = CreateDraftsResponseDto::fromJson(response.jsonObject());
    return print(envelope(dto).insert(QStringLiteral("ids"), ids(dto.ids)));
}

QByteArray checkAttachments(const HttpResponse& response)
{
    // fromReply returns a bare list with no envelope around it, so msg and result are not
    // available to print.
    const QList<AttachmentDto> list = AttachmentDto::fromReply(response.jsonObject());
    return print(J::object({{QStringLiteral("attachments"), listOf(list, [](const AttachmentDto& a) {
                                 return J::object({{QStringLiteral("name"), a.name},
                                                   {QStringLiteral("size"), a.size},
                                                   {QStringLiteral("path_id"), a.pathId},
                                                   {QStringLiteral("create_time"), a.createTime}});
                             })}}));
}

QByteArray checkUpload(const HttpResponse& response)
{
    const auto dto = UploadFileResponseDto::fromJson(response.jsonObject());
    return print(envelope(dto)
                     .insert(QStringLiteral("url"), dto.url)
                     .insert(QStringLiteral("filename"), dto.filename));
}

J folderJson(const FolderDto& f)
{
    // The colour is cast to qint64, the integer type J is given elsewhere here, so it prints as a
    // plain decimal number. system_type goes through enumToWire, whereas role and
    // visibility_policy use enumName.
    return J::object({{QStringLiteral("uuid"), f.uuid},
                      {QStringLiteral("created_at"), f.createdAt},
                      {QStringLiteral("updated_at"), f.updatedAt},
                      {QStringLiteral("title"), f.title},
                      {QStringLiteral("background_color_value"), qint64(f.backgroundColorValue)},
                      {QStringLiteral("unread_messages"), ids(f.unreadMessages)},
                      {QStringLiteral("system_type"), enumToWire(f.systemType)}});
}

J folderItemJson(const FolderItemDto& i)
{
    // Only order_index and pinned_at may be absent from an item; the other fields are plain values
    // in the dto and are printed directly.
    return J::object({{QStringLiteral("uuid"), i.uuid},
                      {QStringLiteral("folder_uuid"), i.folderUuid},
                      {QStringLiteral("chat_id"), i.chatId},
                      {QStringLiteral("order_index"), optional(i.orderIndex)},
                      {QStringLiteral("pinned_at"), optional(i.pinnedAt)},
                      {QStringLiteral("created_at"), i.createdAt},
                      {QStringLiteral("updated_at"), i.updatedAt}});
}

J serviceJson(const CorvaneServiceDto& s)
{
    return J::object({{QStringLiteral("uuid"), s.uuid},
                      {QStringLiteral("name"), s.name},
                      {QStringLiteral("description"), s.description},
                      {QStringLiteral("service_url"), s.serviceUrl},
                      {QStringLiteral("icon"), s.icon}});
}

QByteArray checkFolders(const HttpResponse& response) { return corvaneReply<FolderDto>(response, folderJson); }
QByteArray checkFolderItems(const HttpResponse& response)
{
    return corvaneReply<FolderItemDto>(response, folderItemJson);
}
QByteArray checkServices(const HttpResponse& response)
{
    return corvaneReply<CorvaneServiceDto>(response, serviceJson);
}

QByteArray checkServerSettings(const HttpResponse& response)
{
    const auto dto = ServerSettingsResponseDto::fromJson(response.jsonObject());
    // Each login method becomes one object in the nested array, in the dto's order; display_icon
    // is the one field of it that may be absent.
    return print(J::object({{QStringLiteral("msg"), dto.msg}, {QStringLiteral("result"), dto.result}})
                     .insert(QStringLiteral("realm_name"), dto.realmName)
                     .insert(QStringLiteral("realm_uri"), dto.realmUri)
                     .insert(QStringLiteral("realm_icon"), dto.realmIcon)
                     .insert(QStringLiteral("external_authentication_methods"),
                             listOf(dto.externalAuthenticationMethods, [](const ExternalAuthenticationMethodDto& m) {
                                 return J::object({{QStringLiteral("name"), m.name},
                                                   {QStringLiteral("login_url"), m.loginUrl},
                                                   {QStringLiteral("signup_url"), m.signupUrl},
                                                   {QStringLiteral("display_name"), m.displayName},
                                                   {QStringLiteral("display_icon"), optional(m.displayIcon)}});
                             })));
}

// The key is a credential: its value is masked like everywhere else it could
// be shown; only whether the reply carried one at all stays visible.
QByteArray checkFetchApiKey(const HttpResponse& response)
{
    const auto dto = FetchApiKeyResponseDto::fromJson(response.jsonObject());
    // The same mask stands in for a key of whatever length, so the length does not show either. An
    // empty key is left unmasked, which is how a reply without one is told apart.
    const QString apiKey = dto.apiKey.isEmpty() ? QString() : QString::fromLatin1(CredentialMasking::mask);
    return print(J::object({{QStringLiteral("api_key"), apiKey},
                            {QStringLiteral("email"), dto.email},
                            {QStringLiteral("msg"), dto.msg},
                            {QStringLiteral("result"), dto.result},
                            {QStringLiteral("user_id"), dto.userId}}));
}

// Reading an error body is the success case for this kind: main exits with 0 when fromBody accepts
// it, although the body describes a failure. The reader gets the raw bytes, not the parsed object.
QByteArray checkError(const HttpResponse& response) { return print(ServerExceptionDto::fromBody(response.body).toJson()); }

J platformJson(const PlatformEntity& platform)
{
    // The digest is optional, and a build without one still prints the sha256 key.
    return J::object({{QStringLiteral("url"), platform.url}}).insert(QStringLiteral("sha256"), optional(platform.sha256));
}

// Only the Windows build may be absent, so win is tested before it is dereferenced and keeps its
// key with a default J; the Linux build is a plain member and is converted directly.
J versionEntryJson(const VersionEntryEntity& entry)
{
    return J::object({{QStringLiteral("version"), entry.version}, {QStringLiteral("short_version"), entry.shortVersion}})
        .insert(QStringLiteral("win"), entry.win ? platformJson(*entry.win) : J())
        .insert(QStringLiteral("linux"), platformJson(entry.linuxPlatform));
}

J releaseJson(const ReleaseChannelEntity& channel)
{
    return J::object({{QStringLiteral("version"), channel.version}, {QStringLiteral("short_version"), channel.shortVersion}});
}

// The index as the updater keeps it, with the digest of the file's bytes.
QByteArray checkVersionIndex(const HttpResponse& response)
{
    // The reader and the digest below both take response.body, so the printed hash belongs to
    // exactly the bytes that were read.
    const VersionConfigEntity index = VersionConfigDto::fromBytes(response.body).toEntity();
    // Hashing the file's bytes and not the parsed JSON means that a changed space or key order
    // gives another digest. It prints as 64 lowercase hex digits.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(response.body, QCryptographicHash::Sha256).toHex());
    // A reference into index, which therefore has to live until the output is built.
    const MinVersionEntity& min = index.policy.update.minVersion;
    return print(J::object({{QStringLiteral("index_sha256"), digest}})
                     .insert(QStringLiteral("min_short_stable"), min.minShortStable)
                     .insert(QStringLiteral("min_short_dev"), min.minShortDev)
                     .insert(QStringLiteral("latest"), J::object({{QStringLiteral("stable"), releaseJson(index.latest.stable)}})
                                                           .insert(QStringLiteral("dev"), releaseJson(index.latest.dev)))
                     .insert(QStringLiteral("versions"),
                             J::object({{QStringLiteral("stable"), listOf(index.versions.stable, versionEntryJson)}})
                                 .insert(QStringLiteral("dev"), listOf(index.versions.dev, versionEntryJson))));
}

} // namespace

// The list is built on the first call and kept until the program ends, so references to it and the
// pointers findWireKind returns into it stay valid.
const QList<WireKind>& wireKinds()
{
    // Row order is the order of the help text. printHelp pads names to 16 characters:
    // "server-settings" has 15 and leaves one space, so a name of 16 or more would run into its
    // help. Names must differ, as a lookup stops at the first match.
    static const QList<WireKind> kinds{
        {"messages", "a GET /messages reply (message history)", checkMessages},
        {"message", "a GET /messages/{id} reply (one message)", checkMessage},
        {"send", "a POST /messages reply (its msg/result envelope)", checkSend},
        {"events", "a GET /events reply: one line per event, read or skipped", checkEvents},
        {"register", "a POST /register reply (event queue)", checkRegister},
        {"users", "a GET /users reply (all members)", checkUsers},
        {"user", "a GET /users/{id} reply (one member)", checkUser},
        {"own-user", "a GET /users/me reply (the signed-in user)", checkOwnUser},
        {"presence", "a GET /users/{id}/presence reply (one user's presence)", checkPresence},
        {"realm-presence", "a GET /realm/presence reply (everyone's presence)", checkRealmPresence},
        {"subscriptions", "a GET /users/me/subscriptions reply", checkSubscriptions},
        {"stream", "a GET /streams/{id} reply (one channel)", checkStream},
        {"members", "a GET /streams/{id}/members reply (a channel's members)", checkMembers},
        {"topics", "a GET /users/me/{stream_id}/topics reply", checkTopics},
        {"drafts", "a GET /drafts reply", checkDrafts},
        {"drafts-created", "a POST /drafts reply (new draft ids)", checkDraftsCreated},
        {"attachments", "a GET /attachments reply (the user's uploaded files)", checkAttachments},
        {"upload", "a POST /user_uploads reply (one uploaded file)", checkUpload},
        {"folders", "a /halvory/v1/folders/ reply: an array, or one folder", checkFolders},
        {"folder-items", "a /halvory/v1/ folder items reply: an array, or one item", checkFolderItems},
        {"services", "a /halvory/v1/services/ reply: an array, or one service", checkServices},
        {"server-settings", "a GET /server_settings reply (name, address, login methods)", checkServerSettings},
        {"fetch-api-key", "a POST /fetch_api_key reply (password sign-in; the key masked)", checkFetchApiKey},
        {"error", "an error body, read as ServerExceptionDto", checkError},
        {"version-index", "the update host's halvory-index.json (builds, minimums, its digest)", checkVersionIndex},
    };
    return kinds;
}

// The match is exact and case-sensitive, so "Users" does not find "users". An unknown name gives
// nullptr, which main turns into exit code 2.
const WireKind* findWireKind(const QString& name)
{
    // Iterating by reference matters: the address returned is that of the list's own element,
    // where a copy would be gone after the loop.
    for (const WireKind& kind : wireKinds()) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}
