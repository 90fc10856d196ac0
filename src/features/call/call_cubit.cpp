/*
 * Moves the call window between floating, minimized and full screen. Most operations copy the
 * current state, change the copy and emit it once; closing starts from a fresh state instead.
 * Minimized and full screen are never both set.
 */
#include "features/call/call_cubit.h"

CallCubit::CallCubit(QObject* parent) : Cubit<CallState>(CallState{}, parent) {}

void CallCubit::openCall(const QString& meetLocationName, const QString& meetUrl)
{
    // Reopening the same URL during a call keeps startedAt, so the count runs on while the window
    // returns to floating.
    CallState next = state();
    // Another meeting (or the first) starts its own count.
    if (!next.isCallActive || next.meetUrl != meetUrl)
        next.startedAt = QDateTime::currentDateTimeUtc();
    next.isCallActive = true;
    next.isMinimized = false;
    next.isFullscreen = false;
    next.meetUrl = meetUrl;
    next.meetLocationName = meetLocationName;
    setState(std::move(next));
}

void CallCubit::closeCall()
{
    // Everything falls back to its default except the dock rectangle, which the next call still
    // needs.
    CallState next;
    next.dockRect = state().dockRect;
    setState(std::move(next));
}

void CallCubit::minimizeCall()
{
    if (!state().isCallActive)
        return;
    CallState next = state();
    next.isMinimized = true;
    next.isFullscreen = false;
    setState(std::move(next));
}

void CallCubit::restoreCall()
{
    if (!state().isCallActive)
        return;
    CallState next = state();
    next.isMinimized = false;
    setState(std::move(next));
}

void CallCubit::toggleFullscreen()
{
    if (!state().isCallActive)
        return;
    CallState next = state();
    next.isFullscreen = !next.isFullscreen;
    next.isMinimized = false;
    setState(std::move(next));
}

void CallCubit::updateDockRect(std::optional<QRectF> rect)
{
    if (!rect && !state().isCallActive)
        return;
    CallState next = state();
    // An absent rectangle leaves the last reported one in place.
    if (rect)
        next.dockRect = rect;
    setState(std::move(next));
}
