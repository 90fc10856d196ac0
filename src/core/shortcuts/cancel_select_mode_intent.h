#pragma once

class SelectModeControl;

// Escape in a conversation in selection mode: ends the selection; the
// selected messages are dropped, not kept waiting as quotes.
struct CancelSelectModeIntent {
    bool operator==(const CancelSelectModeIntent&) const = default;
};

class CancelSelectModeAction {
public:
    explicit CancelSelectModeAction(SelectModeControl& selection) : m_selection(selection) {}

    void invoke(const CancelSelectModeIntent& intent);

private:
    SelectModeControl& m_selection;
};
