/*
 * Forwards the intent to the selection holder, which must outlive the action.
 */
#include "core/shortcuts/cancel_select_mode_intent.h"

#include "core/shortcuts/select_mode_control.h"

void CancelSelectModeAction::invoke(const CancelSelectModeIntent&)
{
    m_selection.clearSelection();
}
