#pragma once

#include "devserver/dev_chat_store.h"
#include "devserver/dev_exchange.h"

#include <QJsonArray>
#include <QJsonObject>

namespace devserver {

class Organization;
struct User;

// JSON of the chat endpoints, shaped as the chat server writes it.
namespace chat_json {

QJsonObject message(Organization& organization, const ChatMessage& message, qint64 viewerId, bool applyMarkdown);
QJsonObject user(Organization& organization, const User& user, bool withProfileData);
QJsonObject presence(const UserProfile& profile);

// A JSON list of integers from a parameter ("[1,2]"); nothing when malformed.
std::optional<QList<qint64>> idList(const QString& text);
// A boolean parameter ("true"/"false"); `fallback` when absent.
bool boolParam(const Exchange& exchange, const QString& name, bool fallback);
// Answers 400 with the server's error body.
void badRequest(Exchange& exchange, const QString& msg, const QString& code = QStringLiteral("BAD_REQUEST"));

} // namespace chat_json
} // namespace devserver
