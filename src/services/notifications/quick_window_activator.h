#pragma once

#include "services/notifications/i_window_activator.h"

class QWindow;

// The application's first top-level window (the root view's), looked up on
// every call since it is created after start-up. Without one, nothing happens.
class QuickWindowActivator : public IWindowActivator {
public:
    bool isMinimized() const override;
    // Minimized: shown normal again.
    void restore() override;
    void show() override;
    // Raised and asked for focus.
    void focus() override;

private:
    static QWindow* window();
};
