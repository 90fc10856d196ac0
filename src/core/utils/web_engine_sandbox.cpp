/*
 * Uses one environment variable as the only state: prepare() sets it for a root process, and
 * isOff() reads it back.
 */
#include "core/utils/web_engine_sandbox.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr char sandboxSwitch[] = "QTWEBENGINE_DISABLE_SANDBOX";

bool runsAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

WebEngineSandbox::WebEngineSandbox(QObject* parent) : QObject(parent) {}

bool WebEngineSandbox::prepare()
{
    // A switch that is already on is left alone, so a second call does not warn again.
    if (runsAsRoot() && !isOff()) {
        qputenv(sandboxSwitch, "1");
        qWarning("Running as root: web pages (calls, the personal account) run without the web engine's sandbox");
    }
    return isOff();
}

bool WebEngineSandbox::isOff()
{
    // An unset or non-numeric value reads as 0.
    return qEnvironmentVariableIntValue(sandboxSwitch) != 0;
}
