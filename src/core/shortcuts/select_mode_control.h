#pragma once

// What CancelSelectModeAction needs of the message selection holder
// (MessagesSelectCubit).
class SelectModeControl {
public:
    virtual ~SelectModeControl() = default;

    virtual void setSelectMode(bool on) = 0;
};
