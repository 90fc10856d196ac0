#include "devserver/dev_event_hooks.h"
#include "devserver/dev_markdown.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/request_params.h"
#include "core/utils/json_integer.h"

#include <QJsonDocument>
#include <algorithm>
#include <functional>

namespace devserver {

namespace {

constexpr qint64 largerThanMaxMessageId = 10000000000000000LL;

using Filter = std::function<bool(const ChatMessage&)>;

std::optional<qint64> userIdOf(Organization& organization, const QJsonValue& operand)
{
    if (operand.isDouble())
        return JsonInteger::truncated(operand);
    if (const User* user = organization.userByEmail(operand.toString()))
        return user->id;
    bool ok = false;
    const qint64 id = operand.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// One narrow term as a filter; nothing (after answering 400) when unsupported.
std::optional<Filter> termFilter(Exchange& exchange, const QString& op, const QJsonValue& operand, qint64 viewer)
{
    Organization& organization = exchange.server().organization();
    if (op == QLatin1String("channel") || op == QLatin1String("stream")) {
        const Channel* channel = operand.isDouble() ? organization.chat.channel(JsonInteger::truncated(operand).value_or(0))
                                                    : organization.chat.channelByName(operand.toString());
        if (!channel) {
            chat_json::badRequest(exchange, QStringLiteral("Invalid narrow operator: unknown channel"));
            return std::nullopt;
        }
        const qint64 id = channel->id;
        return Filter([id](const ChatMessage& m) { return m.isStream && m.streamId == id; });
    }
    if (op == QLatin1String("topic") || op == QLatin1String("subject")) {
        const QString topic = operand.toString();
        return Filter([topic](const ChatMessage& m) { return m.isStream && m.topic.compare(topic, Qt::CaseInsensitive) == 0; });
    }
    if (op == QLatin1String("dm") || op == QLatin1String("pm-with")) {
        QList<qint64> ids;
        if (operand.isArray()) {
            for (const QJsonValue& value : operand.toArray()) {
                if (auto id = userIdOf(organization, value))
                    ids << *id;
            }
        } else if (const std::optional<qint64> id = JsonInteger::truncated(operand)) {
            ids << *id;
        } else {
            for (const QString& email : operand.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (auto id = userIdOf(organization, QJsonValue(email.trimmed())))
                    ids << *id;
            }
        }
        if (!ids.contains(viewer))
            ids << viewer;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return Filter([ids](const ChatMessage& m) { return !m.isStream && m.participants == ids; });
    }
    if (op == QLatin1String("is")) {
        const QString what = operand.toString();
        if (what == QLatin1String("dm") || what == QLatin1String("private"))
            return Filter([](const ChatMessage& m) { return !m.isStream; });
        if (what == QLatin1String("unread"))
            return Filter([viewer](const ChatMessage& m) { return !m.flags.value(viewer).contains(QStringLiteral("read")); });
        if (what == QLatin1String("mentioned") || what == QLatin1String("starred")) {
            return Filter([viewer, what](const ChatMessage& m) { return m.flags.value(viewer).contains(what); });
        }
    }
    if (op == QLatin1String("has") && operand.toString() == QLatin1String("reaction"))
        return Filter([](const ChatMessage& m) { return !m.reactions.isEmpty(); });
    if (op == QLatin1String("sender")) {
        const std::optional<qint64> id = userIdOf(organization, operand);
        return Filter([id](const ChatMessage& m) { return id && m.senderId == *id; });
    }
    if (op == QLatin1String("id")) {
        const qint64 id = operand.isDouble() ? JsonInteger::truncated(operand).value_or(0)
                                             : operand.toString().toLongLong();
        return Filter([id](const ChatMessage& m) { return m.id == id; });
    }
    if (op == QLatin1String("search")) {
        const QString words = operand.toString();
        return Filter([words](const ChatMessage& m) { return m.raw.contains(words, Qt::CaseInsensitive); });
    }
    chat_json::badRequest(exchange, QStringLiteral("Invalid narrow operator: unknown operator"));
    return std::nullopt;
}

// The narrow parameter ("null" or absent: everything the viewer sees).
std::optional<QList<Filter>> narrowFilters(Exchange& exchange, qint64 viewer)
{
    QList<Filter> filters;
    const std::optional<QString> text = exchange.request().param(QStringLiteral("narrow"));
    if (!text || *text == QLatin1String("null") || text->isEmpty())
        return filters;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isArray()) {
        chat_json::badRequest(exchange, QStringLiteral("Invalid narrow"));
        return std::nullopt;
    }
    for (const QJsonValue& term : document.array()) {
        QString op;
        QJsonValue operand;
        bool negated = false;
        if (term.isArray()) {
            op = term.toArray().at(0).toString();
            operand = term.toArray().at(1);
        } else {
            op = term.toObject().value(QStringLiteral("operator")).toString();
            operand = term.toObject().value(QStringLiteral("operand"));
            negated = term.toObject().value(QStringLiteral("negated")).toBool();
        }
        std::optional<Filter> filter = termFilter(exchange, op, operand, viewer);
        if (!filter)
            return std::nullopt;
        if (negated)
            filters << Filter([inner = *filter](const ChatMessage& m) { return !inner(m); });
        else
            filters << *filter;
    }
    return filters;
}

// The messages the viewer sees that match every filter, oldest first.
QList<ChatMessage*> matching(Organization& organization, const QList<Filter>& filters, qint64 viewer)
{
    QList<ChatMessage*> found;
    for (ChatMessage& message : organization.chat.messages()) {
        if (!ChatStore::isVisibleTo(message, viewer))
            continue;
        if (std::all_of(filters.begin(), filters.end(), [&](const Filter& f) { return f(message); }))
            found << &message;
    }
    std::sort(found.begin(), found.end(), [](const ChatMessage* a, const ChatMessage* b) { return a->id < b->id; });
    return found;
}

struct Window {
    QList<ChatMessage*> messages;
    qint64 anchor = 0;
    bool foundAnchor = false;
    bool foundOldest = false;
    bool foundNewest = false;
};

// The anchor's window: up to numBefore messages below the anchor, the anchor
// message when included, and up to numAfter above it.
std::optional<Window> window(Exchange& exchange, const QList<ChatMessage*>& all, qint64 viewer)
{
    const QString anchorText = exchange.request().param(QStringLiteral("anchor")).value_or(QStringLiteral("newest"));
    Window result;
    if (anchorText == QLatin1String("newest")) {
        result.anchor = largerThanMaxMessageId;
    } else if (anchorText == QLatin1String("oldest")) {
        result.anchor = 0;
    } else if (anchorText == QLatin1String("first_unread")) {
        result.anchor = largerThanMaxMessageId;
        for (const ChatMessage* message : all) {
            if (!message->flags.value(viewer).contains(QStringLiteral("read"))) {
                result.anchor = message->id;
                break;
            }
        }
    } else {
        bool ok = false;
        result.anchor = anchorText.toLongLong(&ok);
        if (!ok) {
            chat_json::badRequest(exchange, QStringLiteral("Invalid anchor"));
            return std::nullopt;
        }
    }
    const qint64 numBefore = exchange.request().param(QStringLiteral("num_before")).value_or(QStringLiteral("0")).toLongLong();
    const qint64 numAfter = exchange.request().param(QStringLiteral("num_after")).value_or(QStringLiteral("0")).toLongLong();
    if (numBefore < 0 || numAfter < 0 || numBefore + numAfter > 5000) {
        chat_json::badRequest(exchange, QStringLiteral("Too many messages requested (maximum 5000)."));
        return std::nullopt;
    }
    const bool includeAnchor = chat_json::boolParam(exchange, QStringLiteral("include_anchor"), true);
    QList<ChatMessage*> before;
    QList<ChatMessage*> after;
    ChatMessage* anchorMessage = nullptr;
    for (ChatMessage* message : all) {
        if (message->id < result.anchor)
            before << message;
        else if (message->id == result.anchor)
            anchorMessage = message;
        else
            after << message;
    }
    result.foundOldest = before.size() <= numBefore;
    result.foundNewest = after.size() <= numAfter;
    result.foundAnchor = anchorMessage && includeAnchor;
    result.messages = before.mid(std::max<qsizetype>(0, before.size() - numBefore));
    if (result.foundAnchor)
        result.messages << anchorMessage;
    result.messages += after.mid(0, numAfter);
    return result;
}

void getMessages(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    const qint64 viewer = *exchange->userId;
    const bool applyMarkdown = chat_json::boolParam(*exchange, QStringLiteral("apply_markdown"), true);
    const std::optional<QString> idsText = exchange->request().param(QStringLiteral("message_ids"));
    const std::optional<QList<Filter>> filters = narrowFilters(*exchange, viewer);
    if (!filters)
        return;
    const QList<ChatMessage*> all = matching(organization, *filters, viewer);
    QJsonObject reply;
    QList<ChatMessage*> chosen;
    if (idsText && *idsText != QLatin1String("null")) {
        const std::optional<QList<qint64>> ids = chat_json::idList(*idsText);
        if (!ids) {
            chat_json::badRequest(*exchange, QStringLiteral("Invalid message_ids"));
            return;
        }
        for (ChatMessage* message : all) {
            if (ids->contains(message->id))
                chosen << message;
        }
        reply = {{QStringLiteral("found_oldest"), false}, {QStringLiteral("found_newest"), false},
                 {QStringLiteral("history_limited"), false}};
    } else {
        const std::optional<Window> range = window(*exchange, all, viewer);
        if (!range)
            return;
        chosen = range->messages;
        reply = {{QStringLiteral("anchor"), range->anchor},
                 {QStringLiteral("found_anchor"), range->foundAnchor},
                 {QStringLiteral("found_oldest"), range->foundOldest},
                 {QStringLiteral("found_newest"), range->foundNewest},
                 {QStringLiteral("history_limited"), false}};
    }
    QJsonArray messages;
    for (const ChatMessage* message : chosen)
        messages.append(chat_json::message(organization, *message, viewer, applyMarkdown));
    reply.insert(QStringLiteral("messages"), messages);
    exchange->respond(Response::success(reply));
}

// The message of the path, visible to the caller; nothing after answering 400.
ChatMessage* pathMessage(Exchange& exchange)
{
    const qint64 id = exchange.request().pathParameters.value(QStringLiteral("message_id")).toLongLong();
    ChatMessage* message = exchange.server().organization().chat.message(id);
    if (!message || !ChatStore::isVisibleTo(*message, *exchange.userId)) {
        chat_json::badRequest(exchange, QStringLiteral("Invalid message(s)"));
        return nullptr;
    }
    return message;
}

void sendMessage(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    const qint64 sender = *exchange->userId;
    const auto type = requireParam(*exchange, QStringLiteral("type"));
    const auto to = type ? requireParam(*exchange, QStringLiteral("to")) : std::nullopt;
    const auto content = to ? requireParam(*exchange, QStringLiteral("content")) : std::nullopt;
    if (!content)
        return;
    if (content->trimmed().isEmpty()) {
        chat_json::badRequest(*exchange, QStringLiteral("Message must not be empty"));
        return;
    }
    qint64 id = 0;
    if (*type == QLatin1String("stream") || *type == QLatin1String("channel")) {
        const Channel* channel = nullptr;
        if (const auto streamId = exchange->request().param(QStringLiteral("stream_id")))
            channel = organization.chat.channel(streamId->toLongLong());
        if (!channel) {
            const std::optional<QList<qint64>> ids = chat_json::idList(*to);
            bool numeric = false;
            const qint64 number = to->toLongLong(&numeric);
            channel = ids && ids->size() == 1 ? organization.chat.channel(ids->first())
                    : numeric                 ? organization.chat.channel(number)
                                              : organization.chat.channelByName(*to);
        }
        if (!channel) {
            chat_json::badRequest(*exchange, QStringLiteral("Channel '%1' does not exist").arg(*to),
                                  QStringLiteral("STREAM_DOES_NOT_EXIST"));
            return;
        }
        const QString topic = exchange->request().param(QStringLiteral("topic")).value_or(QString());
        id = organization.chat.addStreamMessage(organization, sender, channel->id, topic, *content).id;
    } else if (*type == QLatin1String("direct") || *type == QLatin1String("private")) {
        QList<qint64> recipients;
        if (const auto ids = chat_json::idList(*to)) {
            recipients = *ids;
        } else {
            const QJsonDocument document = QJsonDocument::fromJson(to->toUtf8());
            const QJsonArray emails = document.isArray() ? document.array() : QJsonArray{*to};
            for (const QJsonValue& email : emails) {
                if (const User* user = organization.userByEmail(email.toString()))
                    recipients << user->id;
            }
        }
        for (qint64 recipient : recipients) {
            if (!organization.userById(recipient)) {
                chat_json::badRequest(*exchange, QStringLiteral("Invalid user ID %1").arg(recipient));
                return;
            }
        }
        if (recipients.isEmpty()) {
            chat_json::badRequest(*exchange, QStringLiteral("Message must have recipients"));
            return;
        }
        id = organization.chat.addDirectMessage(organization, sender, recipients, *content).id;
    } else {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid message type"));
        return;
    }
    ChatMessage* message = organization.chat.message(id);
    if (!chat_json::boolParam(*exchange, QStringLiteral("read_by_sender"), true))
        message->flags[sender].remove(QStringLiteral("read"));
    event_hooks::messageSent(exchange->server(), *message);
    exchange->respond(Response::success({{QStringLiteral("id"), id}}));
}

void getMessage(const ExchangePtr& exchange)
{
    ChatMessage* message = pathMessage(*exchange);
    if (!message)
        return;
    const bool applyMarkdown = chat_json::boolParam(*exchange, QStringLiteral("apply_markdown"), true);
    Organization& organization = exchange->server().organization();
    exchange->respond(Response::success(
        {{QStringLiteral("message"), chat_json::message(organization, *message, *exchange->userId, applyMarkdown)},
         {QStringLiteral("raw_content"), message->raw}}));
}

void editMessage(const ExchangePtr& exchange)
{
    ChatMessage* message = pathMessage(*exchange);
    if (!message)
        return;
    if (message->senderId != *exchange->userId) {
        chat_json::badRequest(*exchange, QStringLiteral("You don't have permission to edit this message"));
        return;
    }
    if (const auto content = exchange->request().param(QStringLiteral("content")))
        message->raw = *content;
    if (const auto topic = exchange->request().param(QStringLiteral("topic")); topic && message->isStream)
        message->topic = *topic;
    ChatStore::applyMentions(exchange->server().organization(), *message);
    event_hooks::messageEdited(exchange->server(), *message,
                               renderMarkdown(message->raw, exchange->server().organization()));
    exchange->respond(Response::success({{QStringLiteral("detached_uploads"), QJsonArray()}}));
}

void deleteMessage(const ExchangePtr& exchange)
{
    ChatMessage* message = pathMessage(*exchange);
    if (!message)
        return;
    Organization& organization = exchange->server().organization();
    const User* caller = organization.userById(*exchange->userId);
    if (message->senderId != *exchange->userId && (!caller || caller->role > 200)) {
        chat_json::badRequest(*exchange, QStringLiteral("You don't have permission to delete this message"));
        return;
    }
    event_hooks::messageDeleted(exchange->server(), *message);
    organization.chat.removeMessage(message->id);
    exchange->respond(Response::success());
}

bool changeFlag(ChatMessage& message, qint64 user, const QString& op, const QString& flag)
{
    QSet<QString>& flags = message.flags[user];
    if (op == QLatin1String("add")) {
        if (flags.contains(flag))
            return false;
        flags.insert(flag);
        return true;
    }
    return flags.remove(flag);
}

std::optional<std::pair<QString, QString>> opAndFlag(Exchange& exchange)
{
    const auto op = requireParam(exchange, QStringLiteral("op"));
    const auto flag = op ? requireParam(exchange, QStringLiteral("flag")) : std::nullopt;
    if (!flag)
        return std::nullopt;
    if (*op != QLatin1String("add") && *op != QLatin1String("remove")) {
        chat_json::badRequest(exchange, QStringLiteral("Invalid message flag operation: '%1'").arg(*op));
        return std::nullopt;
    }
    static const QStringList editable{QStringLiteral("read"), QStringLiteral("starred"), QStringLiteral("collapsed")};
    if (!editable.contains(*flag)) {
        chat_json::badRequest(exchange, QStringLiteral("Invalid flag: '%1'").arg(*flag));
        return std::nullopt;
    }
    return std::make_pair(*op, *flag);
}

void updateFlags(const ExchangePtr& exchange)
{
    const auto ids = requireParam(*exchange, QStringLiteral("messages"));
    if (!ids)
        return;
    const std::optional<QList<qint64>> list = chat_json::idList(*ids);
    if (!list) {
        chat_json::badRequest(*exchange, QStringLiteral("messages is not a list"));
        return;
    }
    const auto change = opAndFlag(*exchange);
    if (!change)
        return;
    Organization& organization = exchange->server().organization();
    QJsonArray changed;
    for (qint64 id : *list) {
        ChatMessage* message = organization.chat.message(id);
        if (!message || !ChatStore::isVisibleTo(*message, *exchange->userId)) {
            chat_json::badRequest(*exchange, QStringLiteral("Invalid message(s)"));
            return;
        }
        if (changeFlag(*message, *exchange->userId, change->first, change->second))
            changed.append(id);
    }
    QList<qint64> changedIds;
    for (const QJsonValue& id : changed)
        changedIds << id.toInteger();
    if (!changedIds.isEmpty())
        event_hooks::flagsChanged(exchange->server(), *exchange->userId, change->first, change->second, changedIds);
    exchange->respond(Response::success({{QStringLiteral("messages"), changed},
                                         {QStringLiteral("ignored_because_not_subscribed_channels"), QJsonArray()}}));
}

void updateFlagsNarrow(const ExchangePtr& exchange)
{
    const qint64 viewer = *exchange->userId;
    const auto change = opAndFlag(*exchange);
    if (!change)
        return;
    if (!exchange->request().param(QStringLiteral("anchor"))) {
        requireParam(*exchange, QStringLiteral("anchor"));
        return;
    }
    const std::optional<QList<Filter>> filters = narrowFilters(*exchange, viewer);
    if (!filters)
        return;
    Organization& organization = exchange->server().organization();
    const QList<ChatMessage*> all = matching(organization, *filters, viewer);
    const std::optional<Window> range = window(*exchange, all, viewer);
    if (!range)
        return;
    qint64 updated = 0;
    QList<qint64> changedIds;
    for (ChatMessage* message : range->messages) {
        if (changeFlag(*message, viewer, change->first, change->second)) {
            ++updated;
            changedIds << message->id;
        }
    }
    if (!changedIds.isEmpty())
        event_hooks::flagsChanged(exchange->server(), viewer, change->first, change->second, changedIds);
    const bool any = !range->messages.isEmpty();
    exchange->respond(Response::success(
        {{QStringLiteral("processed_count"), range->messages.size()},
         {QStringLiteral("updated_count"), updated},
         {QStringLiteral("first_processed_id"), any ? QJsonValue(range->messages.first()->id) : QJsonValue()},
         {QStringLiteral("last_processed_id"), any ? QJsonValue(range->messages.last()->id) : QJsonValue()},
         {QStringLiteral("found_oldest"), range->foundOldest},
         {QStringLiteral("found_newest"), range->foundNewest},
         {QStringLiteral("ignored_because_not_subscribed_channels"), QJsonArray()}}));
}

const QHash<QString, QString>& reactionCodes()
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("smile"), QStringLiteral("1f604")},     {QStringLiteral("+1"), QStringLiteral("1f44d")},
        {QStringLiteral("thumbs_up"), QStringLiteral("1f44d")}, {QStringLiteral("heart"), QStringLiteral("2764")},
        {QStringLiteral("tada"), QStringLiteral("1f389")},      {QStringLiteral("rocket"), QStringLiteral("1f680")},
        {QStringLiteral("eyes"), QStringLiteral("1f440")},      {QStringLiteral("laughing"), QStringLiteral("1f606")},
        {QStringLiteral("fire"), QStringLiteral("1f525")},      {QStringLiteral("octopus"), QStringLiteral("1f419")},
        {QStringLiteral("zulip"), QStringLiteral("zulip")}};
    return codes;
}

void reaction(const ExchangePtr& exchange, bool add)
{
    ChatMessage* message = pathMessage(*exchange);
    if (!message)
        return;
    const auto name = requireParam(*exchange, QStringLiteral("emoji_name"));
    if (!name)
        return;
    const auto code = reactionCodes().constFind(*name);
    if (code == reactionCodes().constEnd()) {
        chat_json::badRequest(*exchange, QStringLiteral("Emoji '%1' does not exist").arg(*name));
        return;
    }
    const qint64 user = *exchange->userId;
    const auto existing = std::find_if(message->reactions.begin(), message->reactions.end(),
                                       [&](const Reaction& r) { return r.userId == user && r.emojiName == *name; });
    if (add) {
        if (existing != message->reactions.end()) {
            chat_json::badRequest(*exchange, QStringLiteral("Reaction already exists."),
                                  QStringLiteral("REACTION_ALREADY_EXISTS"));
            return;
        }
        const QString type = *name == QLatin1String("zulip") ? QStringLiteral("zulip_extra_emoji")
                                                             : QStringLiteral("unicode_emoji");
        message->reactions.append(Reaction{*name, *code, type, user});
        event_hooks::reactionChanged(exchange->server(), *message, message->reactions.last(), true);
    } else {
        if (existing == message->reactions.end()) {
            chat_json::badRequest(*exchange, QStringLiteral("Reaction doesn't exist."),
                                  QStringLiteral("REACTION_DOES_NOT_EXIST"));
            return;
        }
        event_hooks::reactionChanged(exchange->server(), *message, *existing, false);
        message->reactions.erase(existing);
    }
    exchange->respond(Response::success());
}

void readReceipts(const ExchangePtr& exchange)
{
    ChatMessage* message = pathMessage(*exchange);
    if (!message)
        return;
    QList<qint64> readers;
    for (auto it = message->flags.constBegin(); it != message->flags.constEnd(); ++it) {
        if (it.key() != message->senderId && it.value().contains(QStringLiteral("read")))
            readers << it.key();
    }
    std::sort(readers.begin(), readers.end());
    QJsonArray ids;
    for (qint64 id : readers)
        ids.append(id);
    exchange->respond(Response::success({{QStringLiteral("user_ids"), ids}}));
}

} // namespace

// The message endpoints: history, one message, send, edit, delete, flags,
// flags by narrow, reactions and read receipts.
void addMessagesEndpoints(Router& router)
{
    router.add("GET", QStringLiteral("/messages"), Access::User, getMessages);
    router.add("POST", QStringLiteral("/messages"), Access::User, sendMessage);
    router.add("POST", QStringLiteral("/messages/flags"), Access::User, updateFlags);
    router.add("POST", QStringLiteral("/messages/flags/narrow"), Access::User, updateFlagsNarrow);
    router.add("GET", QStringLiteral("/messages/{message_id}"), Access::User, getMessage);
    router.add("PATCH", QStringLiteral("/messages/{message_id}"), Access::User, editMessage);
    router.add("DELETE", QStringLiteral("/messages/{message_id}"), Access::User, deleteMessage);
    router.add("POST", QStringLiteral("/messages/{message_id}/reactions"), Access::User,
               [](const ExchangePtr& exchange) { reaction(exchange, true); });
    router.add("DELETE", QStringLiteral("/messages/{message_id}/reactions"), Access::User,
               [](const ExchangePtr& exchange) { reaction(exchange, false); });
    router.add("GET", QStringLiteral("/messages/{message_id}/read_receipts"), Access::User, readReceipts);
}

} // namespace devserver
