#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// The area the floating call window lives in: the size its parent gives it
// and the system insets, in logical pixels.
struct CallArea {
    QSizeF size;
    QMarginsF insets;
};

// Where the floating call window stands and how big it is: the first
// geometry centred in the usable area, kept inside the area at every
// layout, moved and resized by the pointer, and the geometry shown for the
// window's state. Full screen and minimized never change the stored
// geometry, so restoring returns to it. All values are logical pixels.
class CallGeometry {
public:
    static constexpr double margin = 16;
    static constexpr double minWidth = 360;
    static constexpr double minHeight = 260;
    static constexpr double firstWidthShare = 0.55;
    static constexpr double firstHeightShare = 0.6;
    // The header (52) and the divider below it.
    static constexpr double headerHeight = 52 + 1;

    // The area less the insets and the margins, at least 1 × 1.
    static QSizeF usableSize(const CallArea& area);
    // Per axis between the minimum and the usable size, whichever is
    // smaller: a small area keeps up to 360 × 260.
    static QSizeF clampSize(const QSizeF& size, const CallArea& area);
    // Inside the margins; a window larger than the room sits at the top-left margin.
    static QPointF clampPosition(const QPointF& position, const QSizeF& size, const CallArea& area);
    static QRectF firstGeometry(const CallArea& area);

    // At every layout: the first geometry once, then the stored size and
    // position clamped to the area.
    void layout(const CallArea& area);
    // The geometry the window is animated to.
    QRectF shownGeometry(const CallArea& area, bool isMinimized, bool isFullscreen,
                         const std::optional<QRectF>& dockRect) const;
    // A pointer movement on the header; the header does not drag in full screen.
    void drag(const QPointF& delta, const CallArea& area, bool isFullscreen);
    // A pointer movement on the resize handle.
    void resize(const QPointF& delta, const CallArea& area);
    // The height of the meeting area below the header.
    static double meetingHeight(double windowHeight);

    bool isInitialized() const { return m_initialized; }
    QRectF stored() const { return {m_position, m_size}; }

private:
    QPointF m_position;
    QSizeF m_size;
    bool m_initialized = false;
};
