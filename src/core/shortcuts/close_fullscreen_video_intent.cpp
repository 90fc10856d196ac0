/*
 * Pops whichever page is on top, ignoring a pop that finds none.
 */
#include "core/shortcuts/close_fullscreen_video_intent.h"

#include "core/shortcuts/page_stack.h"

void CloseFullscreenVideoAction::invoke(const CloseFullscreenVideoIntent&)
{
    m_pages.pop();
}
