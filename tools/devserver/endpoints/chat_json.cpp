/*
 * Turns the organization's messages, users and presence into the JSON of the chat endpoints, and
 * holds two request helpers: one parses id lists, the other answers 400. The builders read the
 * stored data and return fresh objects. What a viewer may differ in, such as message flags or a
 * user's delivery address, is decided by the viewerId passed in. Users or channels that cannot be
 * found become empty strings, so a message can still be written.
 */
#include "devserver/endpoints/chat_json.h"

#include "devserver/dev_markdown.h"
#include "devserver/dev_organization.h"
#include "devserver/endpoints/rendered_texts.h"
#include "core/utils/json_integer.h"

#include <QJsonDocument>
#include <algorithm>

namespace devserver::chat_json {

QJsonObject message(Organization& organization, const ChatMessage& message, qint64 viewerId, bool applyMarkdown,
                    bool withFlags, RenderedTexts* texts)
{
    // May be null; the sender's name and address are then written as empty strings.
    const User* sender = organization.userById(message.senderId);
    QJsonArray reactions;
    for (const Reaction& reaction : message.reactions) {
        reactions.append(QJsonObject{
            {QStringLiteral("emoji_name"), reaction.emojiName},
            {QStringLiteral("emoji_code"), reaction.emojiCode},
            {QStringLiteral("reaction_type"), reaction.reactionType},
            {QStringLiteral("user_id"), reaction.userId}});
    }
    // The type of this field depends on the message: the channel's name as a string for a channel
    // message, a list of user objects for a direct one.
    QJsonValue displayRecipient;
    if (message.isStream) {
        const Channel* channel = organization.chat.channel(message.streamId);
        displayRecipient = channel ? channel->name : QString();
    } else {
        QJsonArray recipients;
        // A participant without a user record stays in the list with the id and empty texts, so
        // the number of recipients is kept.
        for (qint64 id : message.participants) {
            const User* user = organization.userById(id);
            recipients.append(QJsonObject{{QStringLiteral("id"), id},
                                          {QStringLiteral("email"), user ? user->email : QString()},
                                          {QStringLiteral("full_name"), user ? user->fullName : QString()},
                                          {QStringLiteral("is_mirror_dummy"), false}});
        }
        displayRecipient = recipients;
    }
    // Flags are kept per viewer, and a viewer without an entry gets an empty list. Sorting makes
    // the order the same from one answer to the next.
    QStringList flags = message.flags.value(viewerId).values();
    std::sort(flags.begin(), flags.end());
    // The content has three sources: the raw text when Markdown is not applied, the shared
    // RenderedTexts when one is passed, and a rendering of its own otherwise. content_type follows
    // the first choice, so the two must change together.
    QJsonObject json{
        {QStringLiteral("id"), message.id},
        {QStringLiteral("sender_id"), message.senderId},
        {QStringLiteral("content"), !applyMarkdown ? message.raw
                                    : texts       ? texts->of(message.raw)
                                                  : renderMarkdown(message.raw, organization)},
        {QStringLiteral("content_type"), applyMarkdown ? QStringLiteral("text/html") : QStringLiteral("text/x-markdown")},
        {QStringLiteral("recipient_id"), message.recipientId},
        {QStringLiteral("timestamp"), message.timestamp},
        {QStringLiteral("client"), QStringLiteral("website")},
        {QStringLiteral("subject"), message.topic},
        {QStringLiteral("topic_links"), QJsonArray()},
        {QStringLiteral("is_me_message"), message.raw.startsWith(QLatin1String("/me "))},
        {QStringLiteral("reactions"), reactions},
        {QStringLiteral("submessages"), QJsonArray()},
        {QStringLiteral("flags"), QJsonArray::fromStringList(flags)},
        {QStringLiteral("sender_full_name"), sender ? sender->fullName : QString()},
        {QStringLiteral("sender_email"), sender ? sender->email : QString()},
        {QStringLiteral("sender_realm_str"), QStringLiteral("zulip")},
        {QStringLiteral("display_recipient"), displayRecipient},
        {QStringLiteral("type"), message.isStream ? QStringLiteral("stream") : QStringLiteral("private")},
        {QStringLiteral("avatar_url"), QStringLiteral("/avatar/%1").arg(message.senderId)},
    };
    // Direct messages carry no "stream_id" at all, rather than a null or zero one.
    if (message.isStream)
        json.insert(QStringLiteral("stream_id"), message.streamId);
    if (!withFlags)
        json.remove(QStringLiteral("flags"));
    // The two timestamps appear only on messages that were edited or moved.
    if (message.lastEditTimestamp)
        json.insert(QStringLiteral("last_edit_timestamp"), *message.lastEditTimestamp);
    if (message.lastMovedTimestamp)
        json.insert(QStringLiteral("last_moved_timestamp"), *message.lastMovedTimestamp);
    return json;
}

QJsonObject user(Organization& organization, const User& user, qint64 viewerId, bool withProfileData)
{
    const User* viewer = organization.userById(viewerId);
    // A lower role number means more rights: 100 is an owner, up to 200 counts as administrator,
    // 600 is a guest. A viewer with role 400 gets their own delivery address but null for another
    // user, as does a viewer who is not found.
    const bool seesEmail = user.id == viewerId || (viewer && viewer->role <= 200);
    const UserProfile& profile = organization.chat.profile(user.id);
    QJsonObject json{{QStringLiteral("email"), user.email},
                     {QStringLiteral("user_id"), user.id},
                     {QStringLiteral("avatar_version"), 1},
                     {QStringLiteral("is_admin"), user.role <= 200},
                     {QStringLiteral("is_owner"), user.role == 100},
                     {QStringLiteral("is_guest"), user.role == 600},
                     {QStringLiteral("role"), user.role},
                     {QStringLiteral("is_bot"), profile.isBot},
                     {QStringLiteral("full_name"), user.fullName},
                     {QStringLiteral("timezone"), profile.timezone},
                     {QStringLiteral("is_active"), user.isActive},
                     {QStringLiteral("date_joined"), profile.dateJoined},
                     {QStringLiteral("delivery_email"), seesEmail ? QJsonValue(user.email) : QJsonValue()},
                     {QStringLiteral("avatar_url"), QStringLiteral("/avatar/%1").arg(user.id)}};
    // Bots have no "profile_data" key even when profile data is asked for.
    if (withProfileData && !profile.isBot)
        json.insert(QStringLiteral("profile_data"), profile.profileData);
    return json;
}

QJsonObject presence(const UserProfile& profile)
{
    const QJsonObject detail{{QStringLiteral("client"), QStringLiteral("website")},
                             {QStringLiteral("status"), profile.presenceStatus},
                             {QStringLiteral("timestamp"), profile.presenceTimestamp},
                             {QStringLiteral("pushable"), false}};
    // "aggregated" is the same record without "pushable", so status and timestamp cannot differ
    // between the two.
    QJsonObject aggregated = detail;
    aggregated.remove(QStringLiteral("pushable"));
    return {{QStringLiteral("website"), detail}, {QStringLiteral("aggregated"), aggregated}};
}

QJsonObject modernPresence(const UserProfile& profile)
{
    // While the user is active both timestamps are the presence time. Otherwise the active one
    // falls back to the last activity: idle at 500 and last active at 300 gives active 300, idle
    // 500.
    const bool active = profile.presenceStatus == QLatin1String("active");
    return {{QStringLiteral("active_timestamp"), active ? profile.presenceTimestamp : profile.lastActiveTimestamp},
            {QStringLiteral("idle_timestamp"), profile.presenceTimestamp}};
}

std::optional<QList<qint64>> idList(const QString& text)
{
    // Malformed JSON gives a null document, which is not an array and so yields nothing. "[]" is
    // valid and yields an empty list, which callers must tell apart from nothing.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QList<qint64> ids;
    for (const QJsonValue& value : document.array()) {
        // One element that cannot be read as an integer rejects the whole list, so no shortened
        // list is returned.
        const std::optional<qint64> id = JsonInteger::truncated(value);
        if (!id)
            return std::nullopt;
        ids.append(*id);
    }
    return ids;
}

void badRequest(Exchange& exchange, const QString& msg, const QString& code, const QJsonObject& fields)
{
    exchange.respond(Response::error(400, msg, code, fields));
}

} // namespace devserver::chat_json
