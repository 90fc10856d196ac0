#pragma once

#include "devserver/demo/demo_organization.h"
#include "devserver/dev_chat_store.h"

class DevServer;
class QRandomGenerator;

namespace devserver {

// One colleague reacts to, edits or deletes one of the newest colleague
// messages, through the same store and event hooks as the endpoints, so an
// open conversation visibly follows reactions, edits and deletions.
void touchRecentColleagueMessage(DevServer& server, const DemoOrganization& demo, QRandomGenerator& random);

// `userId` reacts to the message with one of a few emoji (nothing when they
// already reacted with it), and the event goes out.
void reactAsColleague(DevServer& server, ChatMessage& message, qint64 userId, QRandomGenerator& random);
// The sender edits the message (" (edited)" appended), and the event goes out.
void editAsSender(DevServer& server, ChatMessage& message);

} // namespace devserver
