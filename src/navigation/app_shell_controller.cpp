/*
 * Passes branch switches to the attached router; the guarded pointer makes calls after its
 * destruction no-ops.
 */
#include "navigation/app_shell_controller.h"

#include "navigation/app_router.h"

void AppShellController::attach(AppRouter* shell)
{
    m_shell = shell;
}

void AppShellController::goToBranch(int index)
{
    if (auto* router = qobject_cast<AppRouter*>(m_shell.data()))
        router->goBranch(index);
}
