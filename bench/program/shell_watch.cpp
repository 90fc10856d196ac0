/*
 * Waits until several independently changing conditions hold at the same time, then for one more
 * frame, and runs a callback. The router, session and navigator signals all lead to check(), which
 * reads the whole state afresh, so their order does not matter. Once it passes, m_ready closes the
 * watch for good.
 */
#include "shell_watch.h"

#include "frame_after.h"

#include "app/app.h"
#include "app/root_view.h"
#include "navigation/app_router.h"
#include "navigation/app_shell_session.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

ShellWatch::ShellWatch(RootView& view, std::function<void()> shown, QObject* parent)
    : QObject(parent), m_view(view), m_shown(std::move(shown))
{
    App* app = view.app();
    // Queued: the shell's start sets several flags one after another, and
    // only the state after all of them counts.
    connect(app->router(), &AppRouter::locationChanged, this, &ShellWatch::check, Qt::QueuedConnection);
    connect(app->shell(), &AppShellSession::loadingChanged, this, &ShellWatch::check, Qt::QueuedConnection);
    connect(app->shell(), &AppShellSession::authorizedChanged, this, &ShellWatch::check, Qt::QueuedConnection);
    connect(app->shell(), &AppShellSession::runningChanged, this, &ShellWatch::check, Qt::QueuedConnection);
    // Looked up only once, so the navigator must already exist under the window here; without it
    // check() never passes.
    m_navigator = view.window()->findChild<QQuickItem*>(QStringLiteral("rootNavigator"));
    // StackView's busy flag has only a meta-object signal.
    if (m_navigator)
        connect(m_navigator, SIGNAL(busyChanged()), this, SLOT(check()), Qt::QueuedConnection);
}

void ShellWatch::check()
{
    // Queued calls can still arrive after the state was accepted; each would otherwise arrange
    // another frame and run m_shown again.
    if (m_ready)
        return;
    App* app = m_view.app();
    AppShellSession* shell = app->shell();
    // A busy value of -1 in the trace means there is no navigator.
    if (qEnvironmentVariableIsSet("HALVORY_BENCH_TRACE"))
        std::fprintf(stderr, "shell watch: location %s, running %d, loading %d, authorized %d, busy %d\n",
                     qPrintable(app->router()->location()), shell->isRunning(), shell->isLoading(),
                     shell->isAuthorized(), m_navigator ? m_navigator->property("busy").toBool() : -1);
    if (app->router()->location() != QStringLiteral("/messenger") || !shell->isRunning() || shell->isLoading()
        || !shell->isAuthorized())
        return;
    // While a transition runs this gives up for now; the busyChanged at its end calls check()
    // again.
    if (!m_navigator || m_navigator->property("busy").toBool())
        return;
    m_ready = true;
    awaitFrame();
}

void ShellWatch::awaitFrame()
{
    afterNextFrame(m_view.window(), this, [this] { m_shown(); });
}
