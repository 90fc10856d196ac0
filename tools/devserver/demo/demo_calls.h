#pragma once

#include <QtGlobal>

class DevServer;

namespace devserver::demo {

// A call card in the first channel: a colleague's invitation whose first
// link is the server's own meeting page (relative, so it follows the port)
// and which also names a public meeting address, as call messages do.
void seedCallCard(DevServer& server, qint64 demoUserId, qint64 streamId);

} // namespace devserver::demo
