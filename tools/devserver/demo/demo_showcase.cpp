/*
 * Fills two channels with prepared history: one message for each block kind in "showcase", and
 * 3000 evenly spaced notes in "archive". Both seeders take one clock reading, create their
 * channel, append messages through the chat store and then set the read flags. Each returns early
 * when its channel name already exists, so seeding again adds nothing to it. Message references
 * returned by the store are used up before the next message is added, because growing the list may
 * move its elements.
 */
#include "devserver/demo/demo_showcase.h"

#include "devserver/demo/demo_assets.h"
#include "devserver/dev_server.h"
#include "devserver/endpoints/upload_store.h"

#include <QDateTime>

namespace devserver {

namespace {

// Marks a message read for everyone but, when `unread`, the demo user.
void markRead(const Organization& organization, ChatMessage& message, qint64 demoUserId, bool unread)
{
    // The store has already marked the message read for its sender. `unread` therefore has an
    // effect only on messages the demo user did not write.
    for (const User& user : organization.users()) {
        if (!(unread && user.id == demoUserId))
            message.flags[user.id].insert(QStringLiteral("read"));
    }
}

QList<qint64> colleaguesOf(const Organization& organization, qint64 demoUserId)
{
    QList<qint64> ids;
    for (const User& user : organization.users()) {
        if (user.id != demoUserId)
            ids << user.id;
    }
    // Never empty: without colleagues the demo user stands in. Callers take indexes modulo the
    // list's size, which would otherwise divide by zero.
    return ids.isEmpty() ? QList<qint64>{demoUserId} : ids;
}

void seedBlockKinds(DevServer& server, qint64 demoUserId, qint64 nowSeconds)
{
    Organization& organization = server.organization();
    ChatStore& chat = organization.chat;
    if (chat.channelByName(QStringLiteral("showcase")))
        return;
    const qint64 streamId = chat.addChannel(QStringLiteral("showcase"), QStringLiteral("Every kind of message block")).id;
    const QList<qint64> people = colleaguesOf(organization, demoUserId);
    // Wraps around, so the script works with a small cast: with two colleagues, person(3) is the
    // one at index 1.
    const auto person = [&](int i) { return people.at(i % people.size()); };
    // The lookup is dereferenced directly, so `demoUserId` has to belong to a user of the
    // organization.
    const auto nameOf = [&](qint64 id) { return organization.userById(id)->fullName; };

    UploadStore& uploads = UploadStore::of(server);
    // Uploads get their time in milliseconds, while message timestamps are in seconds.
    const qint64 uploadTime = (nowSeconds - 3600) * 1000;
    // Both files are stored before the script is built, because the message texts embed the path
    // ids they receive.
    const QString image = uploads.addAttachment(person(1), QStringLiteral("sunset.png"), demo::sunsetPng(), uploadTime,
                                                "image/png").pathId;
    const QString file = uploads.addAttachment(person(2), QStringLiteral("meeting-notes.txt"),
                                               demo::meetingNotesText(), uploadTime, "text/plain; charset=utf-8").pathId;

    struct Line {
        qint64 sender;
        QString text;
        bool unread = false;
        QStringList reactions = {};
    };
    const QList<Line> lines{
        {person(0), QStringLiteral("```quote\nThe best way to predict the future is to invent it.\n```\nStill true.")},
        {person(0), QStringLiteral("The fix, in short:\n```cpp\nint answer() { return 42; }\n```")},
        {demoUserId, QStringLiteral("```spoiler Release name\nIt is **Nightjar**.\n```"), false, {QStringLiteral("tada")}},
        {person(1), QStringLiteral("Thanks @_**%1**, and @**%2** please review.").arg(nameOf(person(2)), nameOf(demoUserId)),
         false, {QStringLiteral("+1"), QStringLiteral("+1"), QStringLiteral("heart")}},
        {person(2), QStringLiteral("@**all** the demo is at three :tada: :rocket:")},
        {person(2), QStringLiteral("Docs: https://example.org/guide/messages")},
        {person(3), QStringLiteral("Notes from today: [meeting-notes.txt](/user_uploads/%1)").arg(file), true},
        {person(1), QStringLiteral("[sunset.png](/user_uploads/%1)").arg(image), true, {QStringLiteral("fire")}},
        // A call card on the organization's own meeting server, as the client
        // writes them: the room link first, the public form after it.
        {person(3),
         QStringLiteral("[Halvory standup](/meet/halvory-standup#config.startWithVideoMuted=false) "
                        "(https://meet.example.com/halvory-standup)"),
         true},
    };
    // Must cover each reaction name used above; a missing name would yield an empty emoji code.
    const QHash<QString, QString> codes{{QStringLiteral("+1"), QStringLiteral("1f44d")},
                                        {QStringLiteral("heart"), QStringLiteral("2764")},
                                        {QStringLiteral("tada"), QStringLiteral("1f389")},
                                        {QStringLiteral("fire"), QStringLiteral("1f525")}};
    // Before the everyday demo messages (the oldest is four days old).
    qint64 timestamp = nowSeconds - 5 * 24 * 3600;
    markRead(organization,
             chat.addStreamMessage(organization, person(0), streamId, QStringLiteral("welcome"),
                                   QStringLiteral("Each message below shows one kind of block."), timestamp - 60),
             demoUserId, false);
    for (const Line& line : lines) {
        ChatMessage& message = chat.addStreamMessage(organization, line.sender, streamId,
                                                     QStringLiteral("every block kind"), line.text, timestamp);
        markRead(organization, message, demoUserId, line.unread);
        // Reactors alternate so that a repeated name comes from different users. For "+1", "+1",
        // "heart" they are person(1), the demo user and person(3).
        for (qsizetype i = 0; i < line.reactions.size(); ++i) {
            const QString& name = line.reactions.at(i);
            message.reactions.append(Reaction{name, codes.value(name), QStringLiteral("unicode_emoji"),
                                              i % 2 ? demoUserId : person(int(i) + 1)});
        }
        timestamp += 7 * 60;
    }
}

void seedArchive(Organization& organization, qint64 demoUserId, qint64 nowSeconds)
{
    ChatStore& chat = organization.chat;
    if (chat.channelByName(QStringLiteral("archive")))
        return;
    const qint64 streamId = chat.addChannel(QStringLiteral("archive"), QStringLiteral("Four months of history")).id;
    // The demo user joins the senders here, so the archive also holds messages of their own.
    const QList<qint64> people = colleaguesOf(organization, demoUserId) + QList<qint64>{demoUserId};
    const QStringList topics{QStringLiteral("standup"), QStringLiteral("builds"), QStringLiteral("planning")};
    constexpr int count = 3000;
    // 64-bit on purpose: `span * i` below reaches about 31 thousand million, beyond a 32-bit int.
    const qint64 span = 120LL * 24 * 3600;
    for (int i = 0; i < count; ++i) {
        // Oldest first, runs of one to three messages by one sender.
        const qint64 sender = people.at((i / (1 + i % 3)) % people.size());
        // The notes are 3456 seconds apart (120 days / 3000). They start 126 days ago and end just
        // under an hour before the six-day mark.
        const qint64 timestamp = nowSeconds - 6 * 24 * 3600 - span + span * i / count;
        // The topic changes after 40 notes: 0 to 39 are "standup", 40 to 79 "builds", 80 to 119
        // "planning", then "standup" again.
        ChatMessage& message = chat.addStreamMessage(organization, sender, streamId, topics.at((i / 40) % topics.size()),
                                                     QStringLiteral("Archive note %1 of %2").arg(i + 1).arg(count),
                                                     timestamp);
        // Leaves the last five notes, i from 2995 on, unread for the demo user, except those the
        // demo user sent.
        markRead(organization, message, demoUserId, i >= count - 5);
    }
}

} // namespace

void seedShowcase(DevServer& server, qint64 demoUserId)
{
    const qint64 nowSeconds = QDateTime::currentSecsSinceEpoch();
    seedBlockKinds(server, demoUserId, nowSeconds);
    seedArchive(server.organization(), demoUserId, nowSeconds);
}

} // namespace devserver
