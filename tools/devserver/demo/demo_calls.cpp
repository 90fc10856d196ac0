/*
 * Adds a call invitation, dated two minutes back, to an existing channel and marks it read for
 * each user, so it raises no unread count. If the channel is missing, nothing is added.
 */
#include "devserver/demo/demo_calls.h"

#include "devserver/dev_server.h"

#include <QDateTime>

namespace devserver::demo {

void seedCallCard(DevServer& server, qint64 demoUserId, qint64 streamId)
{
    Organization& organization = server.organization();
    ChatStore& chat = organization.chat;
    if (!chat.channel(streamId))
        return;
    // The first user other than the demo user sends the card; the demo user does so only when
    // there is nobody else.
    qint64 sender = demoUserId;
    for (const User& user : organization.users()) {
        if (user.id != demoUserId) {
            sender = user.id;
            break;
        }
    }
    ChatMessage& message = chat.addStreamMessage(
        organization, sender, streamId, QStringLiteral("calls"),
        QStringLiteral("[Weekly sync](/meet/weekly-sync#config.startWithVideoMuted=false) (https://meet.example.com/weekly-sync)"),
        QDateTime::currentSecsSinceEpoch() - 120);
    for (const User& user : organization.users())
        message.flags[user.id].insert(QStringLiteral("read"));
}

} // namespace devserver::demo
