#pragma once

// What CancelSelectModeAction needs of the message selection holder
// (MessagesSelectCubit).
class SelectModeControl {
public:
    virtual ~SelectModeControl() = default;

    virtual void setSelectMode(bool on) = 0;
    // Leaves selection mode and forgets the selected messages, so that none
    // waits to be quoted into the next message.
    virtual void clearSelection() = 0;
};
