/*
 * Writes the first message of a new channel: builds Markdown from the channel's privacy, creator
 * and description, stores it as a message from the creator, then announces it through the event
 * hook. The message is stored first because the hook takes the stored message.
 */
#include "devserver/endpoints/channel_created_notice.h"

#include "devserver/dev_event_hooks.h"
#include "devserver/dev_organization.h"
#include "devserver/dev_server.h"

namespace devserver {

void postChannelCreatedNotice(DevServer& server, const Channel& channel, qint64 creatorId, bool inviteOnly)
{
    Organization& organization = server.organization();
    const User* creator = organization.userById(creatorId);
    const QString kind = inviteOnly ? QStringLiteral("Private, protected history") : QStringLiteral("Public");
    const QString who = creator ? QStringLiteral("@_**%1|%2**").arg(creator->fullName).arg(creatorId)
                                : QStringLiteral("unknown");
    const QString description =
        channel.description.trimmed().isEmpty() ? QStringLiteral("*No description.*") : channel.description;
    // One arg() call fills the three places in a single pass, so a "%1" inside the description
    // stays as typed.
    const QString raw = QStringLiteral("**%1** channel created by %2. **Description:**\n```` quote\n%3\n````")
                            .arg(kind, who, description);
    const ChatMessage& message = organization.chat.addStreamMessage(organization, creatorId, channel.id,
                                                                    QStringLiteral("channel events"), raw);
    event_hooks::messageSent(server, message);
}

} // namespace devserver
