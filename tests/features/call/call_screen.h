#pragma once

// The shell's window, 1280 × 800, with the test's own call holder in place
// of the program's, for the call views shown over it.

#include "features/authentication/screen_fixture.h"
#include "features/call/call_cubit.h"

#include <memory>

std::unique_ptr<ScreenFixture> makeCallScreen(const std::shared_ptr<CallCubit>& cubit);
