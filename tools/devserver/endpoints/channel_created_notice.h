#pragma once

#include <QtGlobal>

class DevServer;

namespace devserver {

struct Channel;

// The chat server's notice of a new channel, posted into its "channel
// events" topic as the API's server does, so the channel has a first
// message. No notification bot lives here: the creator sends it.
void postChannelCreatedNotice(DevServer& server, const Channel& channel, qint64 creatorId, bool inviteOnly);

} // namespace devserver
