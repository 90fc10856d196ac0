#pragma once

class AppRouter;

// Escape in the full-screen video viewer: returns to the previous page.
struct CloseFullscreenVideoIntent {
    bool operator==(const CloseFullscreenVideoIntent&) const = default;
};

class CloseFullscreenVideoAction {
public:
    explicit CloseFullscreenVideoAction(AppRouter& router) : m_router(router) {}

    // Pops the top route.
    void invoke(const CloseFullscreenVideoIntent& intent);

private:
    AppRouter& m_router;
};
