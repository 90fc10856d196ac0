/*
 * Turns property writes and pointer movements into the rectangle the view animates to. Each setter
 * stores a changed input, announces it and runs relayout; drag and resize change the stored
 * geometry first and then do the same. shownChanged follows only when the resulting rectangle
 * differs.
 */
#include "features/call/call_window_layout.h"

CallWindowLayout::CallWindowLayout(QObject* parent) : QObject(parent) {}

template <typename T>
void CallWindowLayout::set(T& field, const T& value)
{
    // An unchanged value stops here, so a binding that writes the same value again causes no
    // signal or layout.
    if (field == value)
        return;
    field = value;
    Q_EMIT inputChanged();
    relayout();
}

void CallWindowLayout::setAreaWidth(double width)
{
    QSizeF size = m_area.size;
    size.setWidth(width);
    set(m_area.size, size);
}

void CallWindowLayout::setAreaHeight(double height)
{
    QSizeF size = m_area.size;
    size.setHeight(height);
    set(m_area.size, size);
}

void CallWindowLayout::setMinimized(bool minimized) { set(m_minimized, minimized); }
void CallWindowLayout::setFullscreen(bool fullscreen) { set(m_fullscreen, fullscreen); }
void CallWindowLayout::setHasDockRect(bool has) { set(m_hasDockRect, has); }
void CallWindowLayout::setDockRect(const QRectF& rect) { set(m_dockRect, rect); }

void CallWindowLayout::drag(double dx, double dy)
{
    // Before the first layout there is no position to move from, and that layout would overwrite
    // the movement anyway.
    if (!m_geometry.isInitialized())
        return;
    m_geometry.drag({dx, dy}, m_area, m_fullscreen);
    relayout();
}

void CallWindowLayout::resize(double dx, double dy)
{
    // Unlike drag, which leaves the full-screen check to the geometry, both states are refused
    // here.
    if (!m_geometry.isInitialized() || m_fullscreen || m_minimized)
        return;
    m_geometry.resize({dx, dy}, m_area);
    relayout();
}

void CallWindowLayout::relayout()
{
    // The first layout waits for the area: a window centred in an empty
    // area would keep a stale position.
    if (m_area.size.isEmpty())
        return;
    // Must precede shownGeometry, which reads the position and size clamped here.
    m_geometry.layout(m_area);
    const std::optional<QRectF> dock = m_hasDockRect ? std::optional<QRectF>(m_dockRect) : std::nullopt;
    const QRectF next = m_geometry.shownGeometry(m_area, m_minimized, m_fullscreen, dock);
    if (next == m_shown)
        return;
    m_shown = next;
    Q_EMIT shownChanged();
}
