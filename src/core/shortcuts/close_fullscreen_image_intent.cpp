/*
 * Pops whichever page is on top; a false result is ignored.
 */
#include "core/shortcuts/close_fullscreen_image_intent.h"

#include "core/shortcuts/page_stack.h"

void CloseFullscreenImageAction::invoke(const CloseFullscreenImageIntent&)
{
    m_pages.pop();
}
