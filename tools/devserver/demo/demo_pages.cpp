/*
 * Builds small HTML pages and registers them as public GET routes at the server root. The service
 * pages are fixed text, rendered once when they are registered, while the meeting page is rendered
 * for each request because it shows the room from the path. Text put into the markup goes through
 * escaped() first, and the meeting script is a constant that takes no value from the request.
 */
#include "devserver/demo/demo_pages.h"

#include "devserver/dev_event_queues.h"
#include "devserver/dev_router.h"
#include "devserver/dev_server.h"

namespace devserver::demo {

namespace {

// Turns <, >, & and double quotes into entities, then encodes as UTF-8 to match the charset the
// pages declare.
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray servicePage(const QString& title, const QString& body)
{
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + escaped(title)
           + "</title><style>body{font-family:sans-serif;margin:40px;color:#223}</style></head><body><h1>"
           + escaped(title) + "</h1><p>" + escaped(body) + "</p></body></html>";
}

// The handler captures the finished bytes by value, so they outlive this call and each request
// gets the same page.
void addServicePage(Router& router, const char* path, const QString& title, const QString& body)
{
    const QByteArray html = servicePage(title, body);
    router.add(
        "GET", QString::fromLatin1(path), Access::Public,
        [html](const ExchangePtr& exchange) { exchange->respond(Response::text(200, html, "text/html; charset=utf-8")); },
        Mount::Root);
}

} // namespace

QByteArray meetingPageHtml(const QString& room)
{
    // note() shows an answer at once, but the title changes only on the next tick, for example to
    // "ticks=3 answers=media:denied". The first tick, after 100 ms, replaces the "Meeting" title.
    // goToOtherOrigin() keeps the port and path, so the room stays the same.
    static const QByteArray script = R"JS(
window.ticks = 0;
window.answers = [];
setInterval(function () {
  window.ticks += 1;
  document.getElementById('ticks').textContent = window.ticks;
  document.title = 'ticks=' + window.ticks + ' answers=' + window.answers.join(',');
}, 100);
function note(answer) {
  window.answers.push(answer);
  document.getElementById('answers').textContent = window.answers.join(', ');
}
window.askMedia = function () {
  if (!navigator.mediaDevices) { note('media:unavailable'); return; }
  navigator.mediaDevices.getUserMedia({video: true, audio: true})
    .then(function (stream) { note('media:granted'); stream.getTracks().forEach(function (t) { t.stop(); }); })
    .catch(function (e) { note('media:denied'); });
};
window.askLocation = function () {
  if (!navigator.geolocation) { note('location:unavailable'); return; }
  navigator.geolocation.getCurrentPosition(function () { note('location:granted'); },
                                           function () { note('location:denied'); });
};
window.goToOtherOrigin = function () {
  var other = location.hostname === 'localhost' ? '127.0.0.1' : 'localhost';
  location.href = location.protocol + '//' + other + ':' + location.port + location.pathname;
};
window.askMedia();
window.askLocation();
)JS";
    // The room is escaped in both places, and the ids "ticks" and "answers" must match those the
    // script looks up.
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Meeting " + escaped(room)
           + "</title><style>body{font-family:sans-serif;background:#1b1f2a;color:#eef;margin:24px}"
             "b{font-size:32px}</style></head><body><h2>Meeting: "
           + escaped(room) + "</h2><p>Running for <b id=\"ticks\">0</b> ticks</p><p>Answers: <span id=\"answers\">"
             "</span></p><script>" + script + "</script></body></html>";
}

void addDemoPages(DevServer& server)
{
    // Must stay the prefix of the route below, or clients would be sent to a page that is not
    // served.
    EventQueues::of(server).jitsiServerUrl = QStringLiteral("/meet");
    Router& router = server.router();
    router.add(
        "GET", QStringLiteral("/meet/{room}"), Access::Public,
        [](const ExchangePtr& exchange) {
            const QString room = exchange->request().pathParameters.value(QStringLiteral("room"));
            exchange->respond(Response::text(200, meetingPageHtml(room), "text/html; charset=utf-8"));
        },
        Mount::Root);
    // Paths are read as Latin-1 and so must be ASCII; titles and bodies may hold any text.
    addServicePage(router, "/account/", QStringLiteral("Personal account"),
                   QStringLiteral("Your profile, security and billing."));
    addServicePage(router, "/calendar/", QStringLiteral("Calendar"), QStringLiteral("No meetings today."));
    addServicePage(router, "/tasks/", QStringLiteral("Tasks"), QStringLiteral("Three boards, twelve open tasks."));
    addServicePage(router, "/wiki/", QStringLiteral("База знаний"), QStringLiteral("Инструкции и регламенты."));
}

} // namespace devserver::demo
