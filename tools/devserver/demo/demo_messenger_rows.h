#pragma once

#include <QList>

class DevServer;

namespace devserver {

// The chat list's less common rows for the demo organization: a chat with
// oneself, a channel of twelve topics (more than a channel row unfolds at
// once) and a channel the demo user muted. Its messages are older than the
// main history, so ids still grow with time when it runs first.
void seedMessengerRows(DevServer& server, qint64 demoUserId, const QList<qint64>& colleagueIds);

} // namespace devserver
