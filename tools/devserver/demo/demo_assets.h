#pragma once

#include <QByteArray>
#include <QString>

namespace devserver::demo {

// The demo organization's attachments, made at start so nothing binary is
// kept in the tree: a PNG drawn with QPainter (shapes only, no text, so no
// font database or GUI application is needed) and a small text file.
QByteArray sunsetPng();
QByteArray meetingNotesText();
// The demo organization's icon: a rounded square with two speech bubbles.
QByteArray realmIconPng();

// A small SVG icon for a service card of the demo catalogue.
QByteArray serviceIconSvg(const QString& name);

} // namespace devserver::demo
