#pragma once

class PageStack;

// Escape in the full-screen image viewer: returns to the previous page.
struct CloseFullscreenImageIntent {
    bool operator==(const CloseFullscreenImageIntent&) const = default;
};

class CloseFullscreenImageAction {
public:
    explicit CloseFullscreenImageAction(PageStack& pages) : m_pages(pages) {}

    // Pops the top page.
    void invoke(const CloseFullscreenImageIntent& intent);

private:
    PageStack& m_pages;
};
