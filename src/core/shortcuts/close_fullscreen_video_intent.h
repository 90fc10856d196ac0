#pragma once

class PageStack;

// Escape in the full-screen video viewer: returns to the previous page.
struct CloseFullscreenVideoIntent {
    bool operator==(const CloseFullscreenVideoIntent&) const = default;
};

class CloseFullscreenVideoAction {
public:
    explicit CloseFullscreenVideoAction(PageStack& pages) : m_pages(pages) {}

    // Pops the top page.
    void invoke(const CloseFullscreenVideoIntent& intent);

private:
    PageStack& m_pages;
};
