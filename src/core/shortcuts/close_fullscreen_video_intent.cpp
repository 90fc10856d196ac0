#include "core/shortcuts/close_fullscreen_video_intent.h"

#include "navigation/app_router.h"

void CloseFullscreenVideoAction::invoke(const CloseFullscreenVideoIntent&)
{
    m_router.pop();
}
