/*
 * Brings the main window forward through Qt's window list. Each operation looks the window up
 * again and does nothing when there is none.
 */
#include "services/notifications/quick_window_activator.h"

#include <QGuiApplication>
#include <QWindow>

QWindow* QuickWindowActivator::window()
{
    // Also covers a missing application object or one without a GUI, which has no windows to list.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* candidate : windows) {
        // Dialogs and popups that belong to another window are skipped.
        if (!candidate->transientParent())
            return candidate;
    }
    return nullptr;
}

bool QuickWindowActivator::isMinimized() const
{
    QWindow* target = window();
    return target && (target->windowStates() & Qt::WindowMinimized);
}

void QuickWindowActivator::restore()
{
    if (QWindow* target = window())
        target->showNormal();
}

void QuickWindowActivator::show()
{
    if (QWindow* target = window())
        target->show();
}

void QuickWindowActivator::focus()
{
    if (QWindow* target = window()) {
        target->raise();
        target->requestActivate();
    }
}
