#include "support/web_engine_tests.h"

#include <QCoreApplication>
#include <unistd.h>

namespace WebEngineTests {

void prepare(bool fakeMediaDevices)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium's sandbox refuses to run as root, as the test machines do.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (fakeMediaDevices)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
}

} // namespace WebEngineTests
