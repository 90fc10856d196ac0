#pragma once

#include "devserver/dev_chat_store.h"
#include "devserver/dev_exchange.h"

#include <QJsonArray>
#include <QJsonObject>

namespace devserver {

class Organization;
class RenderedTexts;
struct User;

// JSON of the chat endpoints, shaped as the chat server writes it.
namespace chat_json {

// A message as GET "/messages" sends it; a message event carries it without
// "flags" (they go beside it). A long answer passes `texts` to render each
// distinct text once.
QJsonObject message(Organization& organization, const ChatMessage& message, qint64 viewerId, bool applyMarkdown,
                    bool withFlags = true, RenderedTexts* texts = nullptr);
// A user as `viewerId` sees it: the real e-mail ("delivery_email") is shown to
// the user and to administrators (the default visibility), null otherwise.
QJsonObject user(Organization& organization, const User& user, qint64 viewerId, bool withProfileData);
// The legacy presence of one user: "website" and "aggregated".
QJsonObject presence(const UserProfile& profile);
// The modern one: "active_timestamp" and "idle_timestamp".
QJsonObject modernPresence(const UserProfile& profile);

// A JSON list of integers from a parameter ("[1,2]"); nothing when malformed.
std::optional<QList<qint64>> idList(const QString& text);
// Answers 400 with the server's error body.
void badRequest(Exchange& exchange, const QString& msg, const QString& code = QStringLiteral("BAD_REQUEST"),
                const QJsonObject& fields = {});

} // namespace chat_json
} // namespace devserver
