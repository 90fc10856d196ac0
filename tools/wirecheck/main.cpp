// wirecheck KIND FILE: reads a saved server reply with exactly the readers the
// client uses and prints what they made of it. Exit 0 read, 1 the reader
// refused it (its message printed), 2 bad arguments or a file that is not JSON.
#include "core/enums/enum_table.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/ordered_json.h"
#include "data/channels/dto/subscription_dto.h"
#include "data/channels/dto/topic_dto.h"
#include "data/common/dto/server_exception_dto.h"
#include "data/drafts/dto/draft_dto.h"
#include "data/messages/dto/messages_response_dto.h"
#include "data/messages/dto/single_message_response_dto.h"
#include "data/real_time_events/dto/events_by_queue_id_response_dto.h"
#include "data/real_time_events/dto/register_queue_response_dto.h"
#include "data/users/dto/own_user_response_dto.h"
#include "data/users/dto/user_by_id_response_dto.h"
#include "data/users/dto/users_response_dto.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

void printJson(const QJsonValue& value)
{
    const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out() << doc.toJson(QJsonDocument::Indented);
}

// Key order is lost to QJsonObject here; the contents are what matter.
void printJson(const OrderedJson& value)
{
    printJson(QJsonDocument::fromJson(value.toCompactJson()).object());
}

template <typename T, typename F>
QJsonArray arrayOf(const QList<T>& items, F toJson)
{
    QJsonArray array;
    for (const T& item : items)
        array.append(toJson(item));
    return array;
}

QJsonValue optionalValue(const std::optional<qint64>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue optionalValue(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); }

void checkMessages(const QJsonObject& json)
{
    const auto dto = MessagesResponseDto::fromJson(json);
    printJson(QJsonObject{{"result", dto.result},
                          {"msg", dto.msg},
                          {"anchor", optionalValue(dto.anchor)},
                          {"found_oldest", dto.foundOldest},
                          {"messages", arrayOf(dto.messages, [](const MessageDto& m) { return m.toJson(); })}});
}

void checkMessage(const QJsonObject& json)
{
    const auto dto = SingleMessageResponseDto::fromJson(json);
    printJson(QJsonObject{{"result", dto.result}, {"msg", dto.msg}, {"message", dto.message.toJson()}});
}

void checkEvents(const QJsonObject& json)
{
    // Unreadable events go to the inspection hook; collect them as the skipped ones.
    QStringList skipped;
    const auto previous = DebugInspection::setHandler(
        [&skipped](const QString&, const QString& description) { skipped.append(description); });
    EventsByQueueIdResponseEntity entity;
    try {
        entity = EventsByQueueIdResponseDto::fromJson(json);
    } catch (...) {
        DebugInspection::setHandler(previous);
        throw;
    }
    DebugInspection::setHandler(previous);
    for (const EventPtr& event : entity.events)
        out() << enumName(event->type) << ' ' << event->id << " read\n";
    for (const QString& reason : skipped)
        out() << "skipped: " << reason << '\n';
    out() << "last id: " << (entity.lastId ? QString::number(*entity.lastId) : QStringLiteral("none")) << '\n';
}

void checkRegister(const QJsonObject& json)
{
    const auto e = RegisterQueueResponseDto::fromJson(json);
    QJsonObject o{{"queue_id", e.queueId},
                  {"last_event_id", e.lastEventId},
                  {"realm_jitsi_server_url", optionalValue(e.realmJitsiServerUrl)},
                  {"max_stream_name_length", optionalValue(e.maxStreamNameLength)},
                  {"max_stream_description_length", optionalValue(e.maxStreamDescriptionLength)}};
    if (e.userTopics) {
        QJsonArray topics;
        for (const auto& t : *e.userTopics)
            topics.append(QJsonObject{{"stream_id", t.streamId}, {"topic_name", t.topicName},
                                      {"visibility_policy", enumName(t.visibilityPolicy)}});
        o.insert("user_topics", topics);
    }
    printJson(o);
}

void checkUsers(const QJsonObject& json) { printJson(UsersResponseDto::fromJson(json).toJson()); }

void checkUser(const QJsonObject& json) { printJson(QJsonObject{{"user", UserByIdResponseDto::fromJson(json).user.toJson()}}); }

void checkOwnUser(const QJsonObject& json)
{
    const auto d = OwnUserResponseDto::fromJson(json);
    printJson(QJsonObject{{"user_id", d.userId},
                          {"full_name", d.fullName},
                          {"email", d.email},
                          {"is_bot", d.isBot},
                          {"timezone", d.timezone},
                          {"avatar_url", optionalValue(d.avatarUrl)},
                          {"role", enumName(d.role)},
                          {"is_active", d.isActive},
                          {"is_owner", d.isOwner},
                          {"is_admin", d.isAdmin},
                          {"is_guest", d.isGuest}});
}

void checkSubscriptions(const QJsonObject& json) { printJson(SubscriptionsResponseDto::fromJson(json).toJson()); }
void checkTopics(const QJsonObject& json) { printJson(TopicsResponseDto::fromJson(json).toJson()); }

void checkDrafts(const QJsonObject& json)
{
    const auto dto = GetDraftsResponseDto::fromJson(json);
    QJsonArray drafts;
    for (const DraftDto& d : dto.drafts)
        drafts.append(QJsonDocument::fromJson(d.toJson().toCompactJson()).object());
    printJson(QJsonObject{{"result", dto.result}, {"msg", dto.msg}, {"drafts", drafts}});
}

void checkDraftsCreated(const QJsonObject& json)
{
    const auto dto = CreateDraftsResponseDto::fromJson(json);
    printJson(QJsonObject{{"result", dto.result}, {"msg", dto.msg},
                          {"ids", arrayOf(dto.ids, [](qint64 id) { return QJsonValue(id); })}});
}

void checkError(const QJsonObject& json) { printJson(ServerExceptionDto::fromJson(json).toJson()); }

struct Kind {
    const char* help;
    std::function<void(const QJsonObject&)> check;
};

const std::map<QString, Kind>& kinds()
{
    static const std::map<QString, Kind> table{
        {"messages", {"a GET /messages reply (message history)", checkMessages}},
        {"message", {"a GET /messages/{id} reply (one message)", checkMessage}},
        {"events", {"a GET /events reply: one line per event, read or skipped", checkEvents}},
        {"register", {"a POST /register reply (event queue)", checkRegister}},
        {"users", {"a GET /users reply (all members)", checkUsers}},
        {"user", {"a GET /users/{id} reply (one member)", checkUser}},
        {"own-user", {"a GET /users/me reply (the signed-in user)", checkOwnUser}},
        {"subscriptions", {"a GET /users/me/subscriptions reply", checkSubscriptions}},
        {"topics", {"a GET /users/me/{stream_id}/topics reply", checkTopics}},
        {"drafts", {"a GET /drafts reply", checkDrafts}},
        {"drafts-created", {"a POST /drafts reply (new draft ids)", checkDraftsCreated}},
        {"error", {"an error body, read as ServerExceptionDto", checkError}},
    };
    return table;
}

void printHelp()
{
    out() << "usage: wirecheck KIND FILE\n"
             "Reads a saved server reply with the client's own readers and prints the result.\n"
             "Exit codes: 0 read, 1 the reader refused the reply, 2 bad arguments or not JSON.\n\nKinds:\n";
    for (const auto& [name, kind] : kinds())
        out() << "  " << name.leftJustified(16) << kind.help << '\n';
}

int fail(const QString& message, int code)
{
    out().flush();
    QTextStream err(stderr);
    err << message << '\n';
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        printHelp();
        return 0;
    }
    if (args.size() != 2)
        return fail(QStringLiteral("wirecheck: expected KIND FILE (see wirecheck --help)"), 2);
    const auto kind = kinds().find(args[0]);
    if (kind == kinds().end())
        return fail(QStringLiteral("wirecheck: unknown kind \"%1\" (see wirecheck --help)").arg(args[0]), 2);

    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("wirecheck: cannot read %1: %2").arg(args[1], file.errorString()), 2);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("wirecheck: %1 is not a JSON object%2")
                        .arg(args[1], parseError.error != QJsonParseError::NoError
                                          ? QStringLiteral(": ") + parseError.errorString()
                                          : QString()),
                    2);

    try {
        kind->second.check(doc.object());
    } catch (const std::exception& error) {
        return fail(QString::fromUtf8(error.what()), 1);
    }
    out().flush();
    return 0;
}
