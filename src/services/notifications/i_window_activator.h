#pragma once

// The program's main window as a clicked notification brings it forward.
// Each call may fail (throw); callers ignore failures.
class IWindowActivator {
public:
    virtual ~IWindowActivator() = default;

    virtual bool isMinimized() const = 0;
    virtual void restore() = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
};
