#pragma once

#include <QList>

namespace devserver {

class ChatStore;

namespace demo {

// The organization's custom profile fields 1 (team > position) and 2
// (manager) for the demo cast, in the seed's order (the demo account
// first); the head of engineering has no manager, the last colleague neither field.
void seedProfileFields(ChatStore& chat, const QList<qint64>& cast);

} // namespace demo
} // namespace devserver
