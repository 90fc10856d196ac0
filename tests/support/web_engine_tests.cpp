/*
 * Sets process-wide state in order: shared OpenGL contexts, the sandbox, then optional Chromium
 * flags, which replace any value already in that variable.
 */
#include "support/web_engine_tests.h"

#include "core/utils/web_engine_sandbox.h"

#include <QCoreApplication>

namespace WebEngineTests {

void prepare(bool fakeMediaDevices)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebEngineSandbox::prepare();
    if (fakeMediaDevices)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
}

} // namespace WebEngineTests
