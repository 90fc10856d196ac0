/*
 * Answers the message routes of the development server from the chat data its Organization holds.
 * Reading and flagging by narrow share one path: narrowFilters turns the narrow into predicates,
 * matching collects the visible messages that pass them in id order, and window cuts out the part
 * round the anchor. Handlers that change messages do so in the store and then tell event_hooks,
 * except that a deletion or a removed reaction is announced first. A helper that takes the
 * Exchange and returns nothing has already answered, so its caller must return without responding.
 */
#include "devserver/dev_event_hooks.h"
#include "devserver/dev_markdown.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/chat_json.h"
#include "devserver/endpoints/emoji_names.h"
#include "devserver/endpoints/rendered_texts.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/request_params.h"
#include "core/utils/json_integer.h"

#include <QDateTime>
#include <QJsonDocument>
#include <algorithm>
#include <functional>

namespace devserver {

namespace {

// Stands in as the anchor for "newest". As long as message ids stay below it, each message falls
// before the anchor and none after it, so window needs no special case.
constexpr qint64 largerThanMaxMessageId = 10000000000000000LL;

using Filter = std::function<bool(const ChatMessage&)>;

// A number is taken as an id without checking that such a user exists. Text is tried as an e-mail
// first and as a decimal id second, so "10" means user 10 unless some user has that text as
// e-mail. Nothing comes back when both fail, and no reply is sent: the caller decides what that
// means.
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
    // Operands are resolved here once and captured by value, so running a filter over many
    // messages only compares ids and text and doesn't depend on objects that were looked up here.
    Organization& organization = exchange.server().organization();
    if (op == QLatin1String("channel") || op == QLatin1String("stream")) {
        // A JSON number is a channel id and anything else is a channel name. A number that can't
        // be read as an integer is looked up as 0.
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
        // Topics are compared without regard to case. The term alone doesn't tie the topic to a
        // channel, so the same topic name in two channels matches in both unless a channel term is
        // added.
        return Filter([topic](const ChatMessage& m) { return m.isStream && m.topic.compare(topic, Qt::CaseInsensitive) == 0; });
    }
    if (op == QLatin1String("dm") || op == QLatin1String("pm-with")) {
        QList<qint64> ids;
        // The operand may be a list of ids or e-mails, a single id, or e-mails separated by
        // commas. All three forms end up in the same list of ids.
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
        // The viewer takes part in each of their own conversations but needn't be named. For
        // viewer 9, the operand [12, 10, 12] becomes [12, 10, 12, 9] here and [9, 10, 12] after
        // sorting and removing repeats.
        if (!ids.contains(viewer))
            ids << viewer;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // List equality goes element by element, so the order made above matters. It also makes
        // the match exact: a group conversation that includes these users and one more is not
        // found.
        return Filter([ids](const ChatMessage& m) { return !m.isStream && m.participants == ids; });
    }
    if (op == QLatin1String("is")) {
        const QString what = operand.toString();
        if (what == QLatin1String("dm") || what == QLatin1String("private"))
            return Filter([](const ChatMessage& m) { return !m.isStream; });
        // A viewer without a flags entry gets an empty set from value(), so a message they have no
        // flags for counts as unread.
        if (what == QLatin1String("unread"))
            return Filter([viewer](const ChatMessage& m) { return !m.flags.value(viewer).contains(QStringLiteral("read")); });
        // These two operands are spelt exactly like the flags, so the operand itself serves as the
        // flag name. Other operands of "is" fall through to the error at the end.
        if (what == QLatin1String("mentioned") || what == QLatin1String("starred")) {
            return Filter([viewer, what](const ChatMessage& m) { return m.flags.value(viewer).contains(what); });
        }
    }
    if (op == QLatin1String("has") && operand.toString() == QLatin1String("reaction"))
        return Filter([](const ChatMessage& m) { return !m.reactions.isEmpty(); });
    if (op == QLatin1String("sender")) {
        // Unlike an unknown channel, an unknown sender isn't an error: the filter is still made,
        // and it matches no message.
        const std::optional<qint64> id = userIdOf(organization, operand);
        return Filter([id](const ChatMessage& m) { return id && m.senderId == *id; });
    }
    if (op == QLatin1String("id")) {
        // Text that isn't a number turns into 0 here and is not refused.
        const qint64 id = operand.isDouble() ? JsonInteger::truncated(operand).value_or(0)
                                             : operand.toString().toLongLong();
        return Filter([id](const ChatMessage& m) { return m.id == id; });
    }
    if (op == QLatin1String("search")) {
        const QString words = operand.toString();
        // The operand is one phrase looked for in the raw text, not a set of words: "red car"
        // finds "Two Red cars" but not "car, red".
        return Filter([words](const ChatMessage& m) { return m.raw.contains(words, Qt::CaseInsensitive); });
    }
    chat_json::badRequest(exchange, QStringLiteral("Invalid narrow operator: unknown operator"));
    return std::nullopt;
}

// What the viewer received: direct messages and the messages of the channels
// they are subscribed to. A narrow that names a channel reads that channel's
// history instead, as the chat server answers it.
Filter subscribedChannelsOnly(Organization& organization, qint64 viewer)
{
    QSet<qint64> subscribed;
    for (const Channel& channel : organization.chat.channels()) {
        const std::optional<QList<qint64>> members = organization.chat.channelState.members(channel.id);
        // A channel without a member list counts as subscribed for each viewer; only a list that
        // exists and lacks the viewer shuts the channel out.
        if (!members || members->contains(viewer))
            subscribed.insert(channel.id);
    }
    // The set is captured by value, so the filter keeps the subscriptions as they were when the
    // request came in. Direct messages pass here because matching has its own visibility test.
    return Filter([subscribed](const ChatMessage& m) { return !m.isStream || subscribed.contains(m.streamId); });
}

// The narrow parameter ("null" or absent: everything the viewer sees).
std::optional<QList<Filter>> narrowFilters(Exchange& exchange, qint64 viewer)
{
    QList<Filter> filters;
    // An absent narrow becomes an empty list, which adds no terms and so ends with the
    // subscription filter alone, just as JSON null does.
    const std::optional<QJsonValue> narrow = jsonParam(exchange, QStringLiteral("narrow"), QJsonArray());
    if (!narrow)
        return std::nullopt;
    if (narrow->isNull()) {
        filters << subscribedChannelsOnly(exchange.server().organization(), viewer);
        return filters;
    }
    if (!narrow->isArray()) {
        chat_json::badRequest(exchange, QStringLiteral("narrow is not a list"));
        return std::nullopt;
    }
    bool namesChannel = false;
    for (const QJsonValue& term : narrow->toArray()) {
        QString op;
        QJsonValue operand;
        bool negated = false;
        // A term comes either as a pair such as ["topic", "lunch"] or as an object with operator,
        // operand and negated. The pair form has no place for a negation, so it is never negated.
        if (term.isArray()) {
            op = term.toArray().at(0).toString();
            operand = term.toArray().at(1);
        } else {
            op = term.toObject().value(QStringLiteral("operator")).toString();
            operand = term.toObject().value(QStringLiteral("operand"));
            negated = term.toObject().value(QStringLiteral("negated")).toBool();
        }
        // Only a term that isn't negated counts as naming a channel. Excluding one channel still
        // leaves the question of which others to read, so the subscription filter must stay on in
        // that case.
        namesChannel = namesChannel || (!negated && (op == QLatin1String("channel") || op == QLatin1String("stream")));
        std::optional<Filter> filter = termFilter(exchange, op, operand, viewer);
        // One bad term ends the whole request; termFilter has sent the error by now.
        if (!filter)
            return std::nullopt;
        // The inner filter is copied into the new one, since the local optional is gone after this
        // round of the loop.
        if (negated)
            filters << Filter([inner = *filter](const ChatMessage& m) { return !inner(m); });
        else
            filters << *filter;
    }
    // Added last and only once, after all terms are known, because a channel term may stand
    // anywhere in the list.
    if (!namesChannel)
        filters << subscribedChannelsOnly(exchange.server().organization(), viewer);
    return filters;
}

// The messages the viewer sees that match every filter, oldest first.
QList<ChatMessage*> matching(Organization& organization, const QList<Filter>& filters, qint64 viewer)
{
    // The result points into the store's own messages, so updateFlagsNarrow can change flags
    // through it. The pointers must not be kept past a change that adds or removes messages.
    QList<ChatMessage*> found;
    for (ChatMessage& message : organization.chat.messages()) {
        if (!ChatStore::isVisibleTo(message, viewer))
            continue;
        // With an empty filter list all_of is true, so visibility alone would decide. Filters are
        // joined by "and".
        if (std::all_of(filters.begin(), filters.end(), [&](const Filter& f) { return f(message); }))
            found << &message;
    }
    // The order by id is a rule that window relies on: it takes the tail of the messages before
    // the anchor and the head of those after it, and first_unread stops at the first hit.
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
        // Without an unread message the anchor stays here, and the window is then the same as for
        // "newest".
        result.anchor = largerThanMaxMessageId;
        for (const ChatMessage* message : all) {
            // The search runs over the messages that passed the narrow, so this is the first
            // unread one of the narrow, not of the whole history.
            if (!message->flags.value(viewer).contains(QStringLiteral("read"))) {
                result.anchor = message->id;
                break;
            }
        }
    } else {
        bool ok = false;
        result.anchor = anchorText.toLongLong(&ok);
        if (!ok || result.anchor < 0) {
            chat_json::badRequest(exchange, QStringLiteral("Invalid anchor"));
            return std::nullopt;
        }
    }
    const std::optional<qint64> numBefore = intParam(exchange, QStringLiteral("num_before"), 0);
    // Each parameter is read only if the one before it was good. One test of the last value then
    // covers all three, and a request with several bad values gets one error.
    const std::optional<qint64> numAfter = numBefore ? intParam(exchange, QStringLiteral("num_after"), 0) : std::nullopt;
    const std::optional<bool> includeAnchor =
        numAfter ? boolParam(exchange, QStringLiteral("include_anchor"), true) : std::nullopt;
    if (!includeAnchor)
        return std::nullopt;
    // The limit is on the sum of both sides. The anchor message isn't counted, so a window can
    // hold 5001 messages.
    if (*numBefore + *numAfter > 5000) {
        chat_json::badRequest(exchange, QStringLiteral("Too many messages requested (maximum 5000)."));
        return std::nullopt;
    }
    QList<ChatMessage*> before;
    QList<ChatMessage*> after;
    ChatMessage* anchorMessage = nullptr;
    // The anchor needn't be the id of a listed message. If it was deleted or filtered out, the two
    // sides are still split at that value and anchorMessage stays null.
    for (ChatMessage* message : all) {
        if (message->id < result.anchor)
            before << message;
        else if (message->id == result.anchor)
            anchorMessage = message;
        else
            after << message;
    }
    // The end is reached when the window takes in all there is on that side. For ids 1 to 10 with
    // anchor 7, num_before 3 and num_after 3, there are six messages before, so the oldest isn't
    // found, but only three after, so the newest is.
    result.foundOldest = before.size() <= *numBefore;
    result.foundNewest = after.size() <= *numAfter;
    // False also when the message exists but the client asked to leave it out, since this flag
    // decides whether it is added below.
    result.foundAnchor = anchorMessage && *includeAnchor;
    // Takes the messages nearest to the anchor. In the example of ids 1 to 6 before it and
    // num_before 3, the start is 6 - 3 = 3, which gives 4, 5 and 6. The max keeps the start at 0
    // when fewer exist than were asked for.
    result.messages = before.mid(std::max<qsizetype>(0, before.size() - *numBefore));
    if (result.foundAnchor)
        result.messages << anchorMessage;
    result.messages += after.mid(0, *numAfter);
    return result;
}

void getMessages(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    const qint64 viewer = *exchange->userId;
    const std::optional<bool> applyMarkdown = boolParam(*exchange, QStringLiteral("apply_markdown"), true);
    // The client_gravatar value is only checked for form; a malformed one ends the request, while
    // a good one isn't used further.
    if (!applyMarkdown || !boolParam(*exchange, QStringLiteral("client_gravatar"), true))
        return;
    const std::optional<QString> idsText = exchange->request().param(QStringLiteral("message_ids"));
    const std::optional<QList<Filter>> filters = narrowFilters(*exchange, viewer);
    if (!filters)
        return;
    const QList<ChatMessage*> all = matching(organization, *filters, viewer);
    QJsonObject reply;
    QList<ChatMessage*> chosen;
    // A list of ids takes the place of the anchor window, whose parameters aren't read then. The
    // text "null" counts as no list.
    if (idsText && *idsText != QLatin1String("null")) {
        const std::optional<QList<qint64>> ids = idListParam(*exchange, QStringLiteral("message_ids"));
        if (!ids)
            return;
        // Ids are picked from the narrowed and visible messages, so an id outside them is left out
        // without an error. The reply follows id order, whatever order the client used.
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
    RenderedTexts texts(organization);
    for (const ChatMessage* message : chosen)
        messages.append(chat_json::message(organization, *message, viewer, *applyMarkdown, true, &texts));
    reply.insert(QStringLiteral("messages"), messages);
    exchange->respond(Response::success(reply));
}

// The message of the path, visible to the caller; nothing after answering 400.
ChatMessage* pathMessage(Exchange& exchange)
{
    // A path part that isn't a number becomes 0 and goes through the same lookup.
    const qint64 id = exchange.request().pathParameters.value(QStringLiteral("message_id")).toLongLong();
    ChatMessage* message = exchange.server().organization().chat.message(id);
    // A message that doesn't exist and one the caller can't see get the same error, so the reply
    // doesn't give away that a hidden message exists.
    if (!message || !ChatStore::isVisibleTo(*message, *exchange.userId)) {
        chat_json::badRequest(exchange, QStringLiteral("Invalid message(s)"));
        return nullptr;
    }
    return message;
}

// The channel a stream message goes to: `to` holds its name or id, alone or
// as the one element of a JSON list. Nothing after answering 400.
const Channel* recipientChannel(Exchange& exchange, const QString& to)
{
    Organization& organization = exchange.server().organization();
    QJsonValue target = to;
    // The brackets let a bare value be parsed as JSON: 12 becomes [12], and "general" in quotes
    // becomes a list of one string. A name without quotes makes the text invalid JSON, so the
    // target stays the plain text given.
    const QJsonDocument document = QJsonDocument::fromJson("[" + to.toUtf8() + "]");
    if (document.isArray() && document.array().size() == 1) {
        target = document.array().first();
        // A value that was already a list is now nested: [12] became [[12]], and this takes off
        // the second layer. A list with two channels stays a list and is refused below as a wrong
        // type.
        if (target.isArray() && target.toArray().size() == 1)
            target = target.toArray().first();
    }
    if (target.isDouble()) {
        const qint64 id = qint64(target.toDouble());
        if (const Channel* channel = organization.chat.channel(id))
            return channel;
        chat_json::badRequest(exchange, QStringLiteral("Channel with ID '%1' does not exist").arg(id),
                              QStringLiteral("STREAM_DOES_NOT_EXIST"), {{QStringLiteral("stream_id"), id}});
        return nullptr;
    }
    if (!target.isString()) {
        chat_json::badRequest(exchange, QStringLiteral("Invalid data type for channel"));
        return nullptr;
    }
    if (const Channel* channel = organization.chat.channelByName(target.toString()))
        return channel;
    chat_json::badRequest(exchange, QStringLiteral("Channel '%1' does not exist").arg(target.toString()),
                          QStringLiteral("STREAM_DOES_NOT_EXIST"), {{QStringLiteral("stream"), target.toString()}});
    return nullptr;
}

// The users a direct message goes to: `to` holds a JSON list of ids or of
// e-mails, or e-mails separated by commas. Nothing after answering 400.
std::optional<QList<qint64>> recipientUsers(Exchange& exchange, const QString& to)
{
    Organization& organization = exchange.server().organization();
    const QJsonDocument document = QJsonDocument::fromJson(to.toUtf8());
    QJsonArray targets;
    if (document.isArray()) {
        targets = document.array();
    } else {
        for (const QString& email : to.split(QLatin1Char(','), Qt::SkipEmptyParts))
            targets.append(email.trimmed());
    }
    QList<qint64> ids;
    for (const QJsonValue& target : targets) {
        // Ids are checked here, unlike in a narrow: a message can't be sent to an unknown user,
        // and the first bad recipient refuses the whole send.
        if (target.isDouble()) {
            const qint64 id = qint64(target.toDouble());
            if (!organization.userById(id)) {
                chat_json::badRequest(exchange, QStringLiteral("Invalid user ID %1").arg(id));
                return std::nullopt;
            }
            ids << id;
            continue;
        }
        const User* user = organization.userByEmail(target.toString());
        if (!user) {
            chat_json::badRequest(exchange, QStringLiteral("Invalid email '%1'").arg(target.toString()));
            return std::nullopt;
        }
        ids << user->id;
    }
    // Reached with an empty JSON list or with text made of commas alone.
    if (ids.isEmpty()) {
        chat_json::badRequest(exchange, QStringLiteral("Message must have recipients"));
        return std::nullopt;
    }
    return ids;
}

void sendMessage(const ExchangePtr& exchange)
{
    Organization& organization = exchange->server().organization();
    const qint64 sender = *exchange->userId;
    const auto type = requireParam(*exchange, QStringLiteral("type"));
    const auto to = type ? requireParam(*exchange, QStringLiteral("to")) : std::nullopt;
    // The chain stops at the first missing parameter, and the test of readBySender below covers
    // all four.
    const auto content = to ? requireParam(*exchange, QStringLiteral("content")) : std::nullopt;
    const auto readBySender = content ? boolParam(*exchange, QStringLiteral("read_by_sender"), true) : std::nullopt;
    if (!readBySender)
        return;
    // Only the test uses the trimmed text; the message is stored with its spaces as sent.
    if (content->trimmed().isEmpty()) {
        chat_json::badRequest(*exchange, QStringLiteral("Message must not be empty"));
        return;
    }
    qint64 id = 0;
    if (*type == QLatin1String("stream") || *type == QLatin1String("channel")) {
        const Channel* channel = recipientChannel(*exchange, *to);
        if (!channel)
            return;
        // A missing topic isn't an error and is stored as an empty one.
        const QString topic = exchange->request().param(QStringLiteral("topic")).value_or(QString());
        id = organization.chat.addStreamMessage(organization, sender, channel->id, topic, *content).id;
    } else if (*type == QLatin1String("direct") || *type == QLatin1String("private")) {
        const std::optional<QList<qint64>> recipients = recipientUsers(*exchange, *to);
        if (!recipients)
            return;
        id = organization.chat.addDirectMessage(organization, sender, *recipients, *content).id;
    } else {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid message type"));
        return;
    }
    // Both branches leave only the id, so the stored message is fetched again here, where its
    // flags can be changed.
    ChatMessage* message = organization.chat.message(id);
    // Must come before messageSent, so that the hook is given the message with its final flags.
    if (!*readBySender)
        message->flags[sender].remove(QStringLiteral("read"));
    // A client doing its own local echo names its queue and the message.
    std::optional<event_hooks::SentBy> sentBy;
    const std::optional<QString> queueId = exchange->request().param(QStringLiteral("queue_id"));
    const std::optional<QString> localId = exchange->request().param(QStringLiteral("local_id"));
    // Either value alone is of no use for matching the event to the local copy, so both must be
    // present.
    if (queueId && localId)
        sentBy = event_hooks::SentBy{*queueId, *localId};
    event_hooks::messageSent(exchange->server(), *message, sentBy);
    exchange->respond(Response::success({{QStringLiteral("id"), id}}));
}

void getMessage(const ExchangePtr& exchange)
{
    ChatMessage* message = pathMessage(*exchange);
    if (!message)
        return;
    const std::optional<bool> applyMarkdown = boolParam(*exchange, QStringLiteral("apply_markdown"), true);
    if (!applyMarkdown)
        return;
    Organization& organization = exchange->server().organization();
    exchange->respond(Response::success(
        {{QStringLiteral("message"), chat_json::message(organization, *message, *exchange->userId, *applyMarkdown)},
         {QStringLiteral("raw_content"), message->raw}}));
}

// The messages a move takes along: the edited one alone, those of its topic
// sent from it on, or the whole topic.
QList<qint64> movedMessages(Organization& organization, const ChatMessage& edited, const QString& mode)
{
    // The default mode needs no search, and it is the only one that can take a single message out
    // of the middle of a topic.
    if (mode == QLatin1String("change_one"))
        return {edited.id};
    QList<qint64> ids;
    for (const ChatMessage& message : organization.chat.messages()) {
        const bool sameTopic = message.isStream && message.streamId == edited.streamId
                            && message.topic.compare(edited.topic, Qt::CaseInsensitive) == 0;
        // Ids stand for the sending order. If a topic holds 4, 7 and 9 and 7 is edited,
        // change_later takes 7 and 9 while change_all takes all three.
        if (sameTopic && (mode == QLatin1String("change_all") || message.id >= edited.id))
            ids << message.id;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

void editMessage(const ExchangePtr& exchange)
{
    ChatMessage* message = pathMessage(*exchange);
    if (!message)
        return;
    Organization& organization = exchange->server().organization();
    const Request& request = exchange->request();
    const std::optional<QString> content = request.param(QStringLiteral("content"));
    std::optional<QString> topic = request.param(QStringLiteral("topic"));
    const QString mode = request.param(QStringLiteral("propagate_mode")).value_or(QStringLiteral("change_one"));
    std::optional<qint64> streamId;
    // The presence test comes first because intParam would give its default 0 for an absent
    // parameter, and 0 would then look like a request to move to channel 0.
    if (request.param(QStringLiteral("stream_id"))) {
        streamId = intParam(*exchange, QStringLiteral("stream_id"), 0);
        if (!streamId)
            return;
    }
    // Both values are checked for form only, before anything is changed.
    if (!boolParam(*exchange, QStringLiteral("send_notification_to_old_thread"), false)
        || !boolParam(*exchange, QStringLiteral("send_notification_to_new_thread"), true))
        return;
    static const QStringList modes{QStringLiteral("change_one"), QStringLiteral("change_later"), QStringLiteral("change_all")};
    if (!modes.contains(mode)) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid propagate_mode"));
        return;
    }
    if (!message->isStream && (topic || streamId)) {
        chat_json::badRequest(*exchange, streamId ? QStringLiteral("Direct messages cannot be moved to channels.")
                                                  : QStringLiteral("Direct messages cannot have topics."));
        return;
    }
    // Values equal to the present ones are dropped, so sending the old topic along with new
    // content is a plain edit and not a move. This comparison heeds case: turning "Lunch" into
    // "lunch" is still a change.
    if (topic && message->topic == *topic)
        topic.reset();
    if (streamId && *streamId == message->streamId)
        streamId.reset();
    if (!content && !topic && !streamId) {
        chat_json::badRequest(*exchange, QStringLiteral("Nothing to change"));
        return;
    }
    // Only the sender may change the text. A request that just moves the message has no content
    // and skips this test.
    if (content && message->senderId != *exchange->userId) {
        chat_json::badRequest(*exchange, QStringLiteral("You don't have permission to edit this message"));
        return;
    }
    // Checked before the first change, so the loop below can use the channel without a null test
    // and a refused request leaves the message as it was.
    if (streamId && !organization.chat.channel(*streamId)) {
        chat_json::badRequest(*exchange, QStringLiteral("Invalid channel ID"));
        return;
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    event_hooks::MessageUpdate update;
    update.editorId = *exchange->userId;
    update.messageId = message->id;
    update.isStream = message->isStream;
    // The old place is recorded now, since the loop below overwrites it in the message itself.
    update.origStreamId = message->streamId;
    update.origTopic = message->topic;
    update.newStreamId = streamId;
    update.newTopic = topic;
    update.propagateMode = mode;
    // Must run after the new channel and topic are set in the update and before any message is
    // changed: movedMessages finds the others by the topic the edited message still has.
    update.messageIds = update.isMove() ? movedMessages(organization, *message, mode) : QList<qint64>{message->id};
    if (content) {
        // The old text and its rendering are saved for the event before raw is replaced on the
        // next line.
        update.origContent = qMakePair(message->raw, renderMarkdown(message->raw, organization));
        message->raw = *content;
        message->lastEditTimestamp = now;
        // Has to follow the assignment to raw, so that it works from the new text.
        ChatStore::applyMentions(organization, *message);
    }
    // An edit of the content alone also passes through here with its one id, and isMove then skips
    // it.
    for (qint64 id : update.messageIds) {
        ChatMessage* moved = organization.chat.message(id);
        if (!moved || !update.isMove())
            continue;
        if (topic)
            moved->topic = *topic;
        // The channel id and the recipient id belong together; changing one without the other
        // would leave the message pointing at two channels.
        if (streamId) {
            moved->streamId = *streamId;
            moved->recipientId = organization.chat.channel(*streamId)->recipientId;
        }
        // Moves and text edits keep separate times. A request that does both sets both to the same
        // second on the edited message, while the others that move along get only this one.
        moved->lastMovedTimestamp = now;
    }
    event_hooks::messageUpdated(exchange->server(), update);
    exchange->respond(Response::success({{QStringLiteral("detached_uploads"), QJsonArray()}}));
}

void deleteMessage(const ExchangePtr& exchange)
{
    ChatMessage* message = pathMessage(*exchange);
    if (!message)
        return;
    Organization& organization = exchange->server().organization();
    const User* caller = organization.userById(*exchange->userId);
    // The sender may delete their own message whatever their role. Anyone else needs a role value
    // of 200 or lower, and a caller who isn't found is refused.
    if (message->senderId != *exchange->userId && (!caller || caller->role > 200)) {
        chat_json::badRequest(*exchange, QStringLiteral("You don't have permission to delete this message"));
        return;
    }
    // The hook takes the message by reference, so it must run before removeMessage ends that
    // message's life.
    event_hooks::messageDeleted(exchange->server(), *message);
    organization.chat.removeMessage(message->id);
    exchange->respond(Response::success());
}

// Returns whether the set really changed, which is what callers use to build the list of changed
// ids. Adding a flag that is there or removing one that isn't gives false.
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
    // Flags such as "mentioned" can be read through a narrow but not set by a client, so they are
    // refused here.
    static const QStringList editable{QStringLiteral("read"), QStringLiteral("starred"), QStringLiteral("collapsed")};
    if (!editable.contains(*flag)) {
        chat_json::badRequest(exchange, QStringLiteral("Invalid flag: '%1'").arg(*flag));
        return std::nullopt;
    }
    return std::make_pair(*op, *flag);
}

void updateFlags(const ExchangePtr& exchange)
{
    // Makes the parameter mandatory before idListParam parses it.
    if (!requireParam(*exchange, QStringLiteral("messages")))
        return;
    const std::optional<QList<qint64>> list = idListParam(*exchange, QStringLiteral("messages"));
    if (!list)
        return;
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
        // Only real changes are listed. Adding "read" to 4 and 5 when 4 has it already gives [5],
        // and an id sent twice is listed once, because its second round changes nothing.
        if (changeFlag(*message, *exchange->userId, change->first, change->second))
            changed.append(id);
    }
    QList<qint64> changedIds;
    for (const QJsonValue& id : changed)
        changedIds << id.toInteger();
    // Without a change no event goes out, though the request itself still succeeds with an empty
    // list.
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
    // Unlike GET /messages, the window and the narrow have no defaults here.
    for (const QString& name : {QStringLiteral("anchor"), QStringLiteral("num_before"), QStringLiteral("num_after"),
                                QStringLiteral("narrow")}) {
        if (!requireParam(*exchange, name))
            return;
    }
    const std::optional<QList<Filter>> filters = narrowFilters(*exchange, viewer);
    if (!filters)
        return;
    Organization& organization = exchange->server().organization();
    // The list and the window are fixed before the first flag changes. Marking an "unread" narrow
    // as read would otherwise take messages out of the narrow while it is being worked through.
    const QList<ChatMessage*> all = matching(organization, *filters, viewer);
    const std::optional<Window> range = window(*exchange, all, viewer);
    if (!range)
        return;
    qint64 updated = 0;
    QList<qint64> changedIds;
    for (ChatMessage* message : range->messages) {
        // All messages of the window are processed, but only changed ones count as updated: five
        // messages of which two were read already give 5 processed and 3 updated.
        if (changeFlag(*message, viewer, change->first, change->second)) {
            ++updated;
            changedIds << message->id;
        }
    }
    if (!changedIds.isEmpty())
        event_hooks::flagsChanged(exchange->server(), viewer, change->first, change->second, changedIds);
    // An empty window has no first or last message, so both ids are written as JSON null.
    // Otherwise the ascending order makes them the lowest and highest id.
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

void reaction(const ExchangePtr& exchange, bool add)
{
    ChatMessage* message = pathMessage(*exchange);
    if (!message)
        return;
    const auto name = requireParam(*exchange, QStringLiteral("emoji_name"));
    if (!name)
        return;
    // The code is derived from the name, so a name without a known code is refused for adding and
    // removing alike.
    const std::optional<QString> code = emojiCodeOf(*name);
    if (!code) {
        chat_json::badRequest(*exchange, QStringLiteral("Emoji '%1' does not exist").arg(*name));
        return;
    }
    const qint64 user = *exchange->userId;
    // A reaction is identified by user and emoji name. Two users can therefore react with the same
    // emoji, and one user with several, but not twice with the same.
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
        // The new reaction is at the end of the list, which is why last() hands the right one to
        // the hook.
        message->reactions.append(Reaction{*name, *code, type, user});
        event_hooks::reactionChanged(exchange->server(), *message, message->reactions.last(), true);
    } else {
        if (existing == message->reactions.end()) {
            chat_json::badRequest(*exchange, QStringLiteral("Reaction doesn't exist."),
                                  QStringLiteral("REACTION_DOES_NOT_EXIST"));
            return;
        }
        // The iterator is still valid here; after the erase below it could no longer be read for
        // the event.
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
        // The sender is left out, as having read one's own message says nothing about the
        // recipients.
        if (it.key() != message->senderId && it.value().contains(QStringLiteral("read")))
            readers << it.key();
    }
    // Sorted so that the reply has a fixed order, whatever order the flags are stored in.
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
    // Each route needs a signed-in user, and the handlers rely on that: they read the exchange's
    // userId without testing it.
    router.add("GET", QStringLiteral("/messages"), Access::User, getMessages);
    router.add("POST", QStringLiteral("/messages"), Access::User, sendMessage);
    router.add("POST", QStringLiteral("/messages/flags"), Access::User, updateFlags);
    router.add("POST", QStringLiteral("/messages/flags/narrow"), Access::User, updateFlagsNarrow);
    router.add("GET", QStringLiteral("/messages/{message_id}"), Access::User, getMessage);
    router.add("PATCH", QStringLiteral("/messages/{message_id}"), Access::User, editMessage);
    router.add("DELETE", QStringLiteral("/messages/{message_id}"), Access::User, deleteMessage);
    // Adding and removing share one function; these small wrappers only fix the direction.
    router.add("POST", QStringLiteral("/messages/{message_id}/reactions"), Access::User,
               [](const ExchangePtr& exchange) { reaction(exchange, true); });
    router.add("DELETE", QStringLiteral("/messages/{message_id}/reactions"), Access::User,
               [](const ExchangePtr& exchange) { reaction(exchange, false); });
    router.add("GET", QStringLiteral("/messages/{message_id}/read_receipts"), Access::User, readReceipts);
    // The parameters that narrowFilters and window read, named once for the two routes that call
    // both.
    const QStringList window{QStringLiteral("anchor"), QStringLiteral("include_anchor"), QStringLiteral("num_before"),
                             QStringLiteral("num_after"), QStringLiteral("narrow")};
    router.accepts("GET", QStringLiteral("/messages"),
                   window + QStringList{QStringLiteral("client_gravatar"), QStringLiteral("apply_markdown"),
                                        QStringLiteral("message_ids"), QStringLiteral("use_first_unread_anchor"),
                                        QStringLiteral("allow_empty_topic_name")});
    router.accepts("POST", QStringLiteral("/messages"),
                   {QStringLiteral("type"), QStringLiteral("to"), QStringLiteral("content"), QStringLiteral("topic"),
                    QStringLiteral("queue_id"), QStringLiteral("local_id"), QStringLiteral("read_by_sender")});
    router.accepts("POST", QStringLiteral("/messages/flags"),
                   {QStringLiteral("messages"), QStringLiteral("op"), QStringLiteral("flag")});
    // The same window as for reading, plus the change to make to the messages in it.
    router.accepts("POST", QStringLiteral("/messages/flags/narrow"),
                   window + QStringList{QStringLiteral("op"), QStringLiteral("flag")});
    router.accepts("GET", QStringLiteral("/messages/{message_id}"),
                   {QStringLiteral("apply_markdown"), QStringLiteral("allow_empty_topic_name")});
    router.accepts("PATCH", QStringLiteral("/messages/{message_id}"),
                   {QStringLiteral("topic"), QStringLiteral("propagate_mode"), QStringLiteral("send_notification_to_old_thread"),
                    QStringLiteral("send_notification_to_new_thread"), QStringLiteral("content"),
                    QStringLiteral("prev_content_sha256"), QStringLiteral("stream_id")});
    router.accepts("DELETE", QStringLiteral("/messages/{message_id}"), {});
    // Both directions take the same names, so a client can undo a reaction with the parameters it
    // added it with.
    const QStringList emoji{QStringLiteral("emoji_name"), QStringLiteral("emoji_code"), QStringLiteral("reaction_type")};
    router.accepts("POST", QStringLiteral("/messages/{message_id}/reactions"), emoji);
    router.accepts("DELETE", QStringLiteral("/messages/{message_id}/reactions"), emoji);
    router.accepts("GET", QStringLiteral("/messages/{message_id}/read_receipts"), {});
}

} // namespace devserver
