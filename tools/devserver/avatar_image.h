#pragma once

#include <QByteArray>
#include <QtGlobal>

class QImage;

namespace devserver {

// A user's picture for "/avatar/<id>": a person's outline on a colour of
// its own per user, drawn as shapes only (no fonts needed).
QByteArray avatarPng(qint64 userId);

// An image as the bytes of a PNG file.
QByteArray pngBytes(const QImage& image);

} // namespace devserver
