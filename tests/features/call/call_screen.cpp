/*
 * Registers a factory that returns the caller's own shared cubit, so a test keeps a handle on it.
 */
#include "features/call/call_screen.h"

std::unique_ptr<ScreenFixture> makeCallScreen(const std::shared_ptr<CallCubit>& cubit)
{
    auto screen = std::make_unique<ScreenFixture>([cubit](ShellHarness& h) {
        h.container.registerLazySingleton<CallCubit>([cubit](DependencyContainer&) { return cubit; });
    });
    screen->h->window()->resize(1280, 800);
    return screen;
}
