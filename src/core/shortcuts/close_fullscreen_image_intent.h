#pragma once

class AppRouter;

// Escape in the full-screen image viewer: returns to the previous page.
struct CloseFullscreenImageIntent {
    bool operator==(const CloseFullscreenImageIntent&) const = default;
};

class CloseFullscreenImageAction {
public:
    explicit CloseFullscreenImageAction(AppRouter& router) : m_router(router) {}

    // Pops the top route.
    void invoke(const CloseFullscreenImageIntent& intent);

private:
    AppRouter& m_router;
};
