#pragma once

#include <QByteArray>
#include <QString>

class DevServer;

namespace devserver::demo {

// The web pages the demo organization links to: the meeting page under
// "/meet/" (named by the registration as the meeting server), reachable as
// "127.0.0.1" and as "localhost" (two origins of one server), and the small
// pages of the service catalogue ("/account/", "/calendar/", "/tasks/",
// "/wiki/").
void addDemoPages(DevServer& server);

// The meeting page: it counts every 100 ms in `window.ticks`, asks for the
// camera and microphone and for the location on load, and writes the
// answers to `window.answers` ("media:granted", "location:denied", ...);
// `window.goToOtherOrigin()` opens the same room on the other host name. The
// title reads "ticks=<n> answers=<a>,<b>" so a host can watch both.
QByteArray meetingPageHtml(const QString& room);

} // namespace devserver::demo
