#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace devserver {

// A user's picture for "/avatar/<id>": a person's outline on a colour of
// its own per user, drawn as shapes only (no fonts needed).
QByteArray avatarPng(qint64 userId);

} // namespace devserver
