#pragma once

#include <QByteArray>

namespace devserver::demo {

// The demo's media attachments: a larger photo (the server serves its
// thumbnail), a one-page PDF, and the two generated clips (16:9 and 9:16).
QByteArray largePhotoPng();
QByteArray checklistPdf();
QByteArray wideClip();
QByteArray tallClip();

} // namespace devserver::demo
