/*
 * Computes the call window's rectangle from the area it lives in. The stored position and size are
 * set by the first layout, then changed by drag, resize and later layouts, each passing through
 * the clamps. What is shown is derived from them on request, so minimizing or full screen leaves
 * them untouched.
 */
#include "features/call/call_geometry.h"

#include <algorithm>

namespace {

double clampAxis(double value, double minimum, double usable)
{
    // The bounds are ordered first because std::clamp needs low <= high, and the usable size can
    // be below the minimum. With minimum 360 and usable 300 the range is 300 to 360, so 500
    // becomes 360.
    return std::clamp(value, std::min(minimum, usable), std::max(minimum, usable));
}

} // namespace

QSizeF CallGeometry::usableSize(const CallArea& area)
{
    const QMarginsF& i = area.insets;
    return {std::max(1.0, area.size.width() - i.left() - i.right() - 2 * margin),
            std::max(1.0, area.size.height() - i.top() - i.bottom() - 2 * margin)};
}

QSizeF CallGeometry::clampSize(const QSizeF& size, const CallArea& area)
{
    const QSizeF usable = usableSize(area);
    return {clampAxis(size.width(), minWidth, usable.width()), clampAxis(size.height(), minHeight, usable.height())};
}

QPointF CallGeometry::clampPosition(const QPointF& position, const QSizeF& size, const CallArea& area)
{
    const QMarginsF& i = area.insets;
    const double left = i.left() + margin;
    const double top = i.top() + margin;
    // Raising the limit to at least left keeps the clamp valid. In an area 300 wide without
    // insets, a 360 wide window gives 300 - 360 - 16 = -76, so x becomes 16.
    const double right = std::max(left, area.size.width() - size.width() - i.right() - margin);
    const double bottom = std::max(top, area.size.height() - size.height() - i.bottom() - margin);
    return {std::clamp(position.x(), left, right), std::clamp(position.y(), top, bottom)};
}

QRectF CallGeometry::firstGeometry(const CallArea& area)
{
    const QSizeF usable = usableSize(area);
    // An area 1032 wide without insets has 1000 usable: the width is 550 and x is 16 + 225 = 241.
    const QSizeF size = clampSize({firstWidthShare * usable.width(), firstHeightShare * usable.height()}, area);
    const QPointF position(area.insets.left() + margin + (usable.width() - size.width()) / 2,
                           area.insets.top() + margin + (usable.height() - size.height()) / 2);
    return {position, size};
}

void CallGeometry::layout(const CallArea& area)
{
    if (!m_initialized) {
        const QRectF first = firstGeometry(area);
        m_position = first.topLeft();
        m_size = first.size();
        m_initialized = true;
    }
    // Size goes first, since the position's limits depend on it.
    m_size = clampSize(m_size, area);
    m_position = clampPosition(m_position, m_size, area);
}

QRectF CallGeometry::shownGeometry(const CallArea& area, bool isMinimized, bool isFullscreen,
                                   const std::optional<QRectF>& dockRect) const
{
    // Minimized wins over full screen; without a dock rectangle the window shrinks to a single
    // point at its stored position.
    if (isMinimized) {
        if (dockRect)
            return *dockRect;
        const QSizeF point(1, 1);
        return {clampPosition(m_position, point, area), point};
    }
    if (isFullscreen)
        return {QPointF(area.insets.left() + margin, area.insets.top() + margin), usableSize(area)};
    return stored();
}

void CallGeometry::drag(const QPointF& delta, const CallArea& area, bool isFullscreen)
{
    if (isFullscreen)
        return;
    m_position = clampPosition(m_position + delta, m_size, area);
}

void CallGeometry::resize(const QPointF& delta, const CallArea& area)
{
    m_size = clampSize(QSizeF(m_size.width() + delta.x(), m_size.height() + delta.y()), area);
    // Growing past the edge pushes the window back: at x 241 and width 550 in a 1032 wide area,
    // dragging by 300 gives width 850 and x 166.
    m_position = clampPosition(m_position, m_size, area);
}

double CallGeometry::meetingHeight(double windowHeight)
{
    return std::max(0.0, windowHeight - headerHeight);
}
