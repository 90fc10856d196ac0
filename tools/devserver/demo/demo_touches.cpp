/*
 * Makes small changes to existing messages: a reaction, an edit or a deletion, each changing the
 * chat store and raising the matching event. `touchRecentColleagueMessage` picks a random message
 * among the newest ones not written by the demo user, then rolls for the kind of change. The two
 * public helpers work on a message the caller has already looked up, which must still be in the
 * store.
 */
#include "devserver/demo/demo_touches.h"

#include "devserver/dev_event_hooks.h"
#include "devserver/dev_markdown.h"
#include "devserver/dev_server.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace devserver {

namespace {

constexpr int kRecentWindow = 8;

struct DemoReaction {
    const char* name;
    const char* code;
};

constexpr DemoReaction kReactions[] = {{"+1", "1f44d"}, {"tada", "1f389"}, {"heart", "2764"}, {"eyes", "1f440"}};

// The ids of the newest messages colleagues wrote, newest first.
QList<qint64> recentColleagueMessages(DevServer& server, const DemoOrganization& demo)
{
    QList<qint64> ids;
    const QList<ChatMessage>& messages = server.organization().chat.messages();
    // The limit counts matching messages, not visited ones, so the walk goes further back past the
    // demo user's own.
    for (auto message = messages.crbegin(); message != messages.crend() && ids.size() < kRecentWindow; ++message) {
        if (message->senderId != demo.demoUserId())
            ids.append(message->id);
    }
    return ids;
}

void remove(DevServer& server, const ChatMessage& message)
{
    const qint64 id = message.id;
    // The event is raised first, while the message still exists; removal erases the element that
    // `message` refers to.
    event_hooks::messageDeleted(server, message);
    server.organization().chat.removeMessage(id);
}

} // namespace

void reactAsColleague(DevServer& server, ChatMessage& message, qint64 userId, QRandomGenerator& random)
{
    const DemoReaction& pick = kReactions[random.bounded(int(std::size(kReactions)))];
    // A user holds a given emoji at most once per message. On a repeat nothing changes, no event
    // goes out and no other emoji is tried.
    for (const Reaction& existing : message.reactions) {
        if (existing.userId == userId && existing.emojiName == QLatin1String(pick.name))
            return;
    }
    message.reactions.append(
        Reaction{QString::fromLatin1(pick.name), QString::fromLatin1(pick.code), QStringLiteral("unicode_emoji"), userId});
    event_hooks::reactionChanged(server, message, message.reactions.last(), true);
}

void editAsSender(DevServer& server, ChatMessage& message)
{
    event_hooks::MessageUpdate update;
    update.editorId = message.senderId;
    update.messageId = message.id;
    update.messageIds = {message.id};
    update.isStream = message.isStream;
    update.origStreamId = message.streamId;
    update.origTopic = message.topic;
    // The old text and its rendering are captured before `raw` changes; afterwards the event could
    // no longer carry the original.
    update.origContent = qMakePair(message.raw, renderMarkdown(message.raw, server.organization()));
    message.raw += QStringLiteral(" (edited)");
    message.lastEditTimestamp = QDateTime::currentSecsSinceEpoch();
    event_hooks::messageUpdated(server, update);
}

void touchRecentColleagueMessage(DevServer& server, const DemoOrganization& demo, QRandomGenerator& random)
{
    const QList<qint64> recent = recentColleagueMessages(server, demo);
    // Both lists are indexed with a random number below their size, so neither may be empty.
    if (recent.isEmpty() || demo.colleagues().isEmpty())
        return;
    ChatMessage* message = server.organization().chat.message(recent.at(random.bounded(recent.size())));
    if (!message)
        return;
    // Mostly reactions; edits now and then; a deletion rarely.
    const int roll = random.bounded(10);
    if (roll < 6)
        reactAsColleague(server, *message, demo.colleagues().at(random.bounded(demo.colleagues().size())).id, random);
    else if (roll < 9)
        editAsSender(server, *message);
    else
        remove(server, *message);
}

} // namespace devserver
