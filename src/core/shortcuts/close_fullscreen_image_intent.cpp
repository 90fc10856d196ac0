#include "core/shortcuts/close_fullscreen_image_intent.h"

#include "navigation/app_router.h"

void CloseFullscreenImageAction::invoke(const CloseFullscreenImageIntent&)
{
    m_router.pop();
}
