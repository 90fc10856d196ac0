#pragma once

#include "devserver/demo/demo_organization.h"

class DevServer;
class QRandomGenerator;

namespace devserver {

// One colleague reacts to, edits or deletes one of the newest colleague
// messages, through the same store and event hooks as the endpoints, so an
// open conversation visibly follows reactions, edits and deletions.
void touchRecentColleagueMessage(DevServer& server, const DemoOrganization& demo, QRandomGenerator& random);

} // namespace devserver
