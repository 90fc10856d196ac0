#pragma once

#include "features/call/call_geometry.h"

#include <QObject>
#include <QRectF>

// The floating call window's geometry for its view: the area it lives in and
// the call's state go in, the geometry to animate to comes out. Header drags
// and handle drags move and resize the stored geometry; the first layout
// centres the window. The dock rectangle is in the area's coordinates.
class CallWindowLayout : public QObject {
    Q_OBJECT
    Q_PROPERTY(double areaWidth READ areaWidth WRITE setAreaWidth NOTIFY inputChanged)
    Q_PROPERTY(double areaHeight READ areaHeight WRITE setAreaHeight NOTIFY inputChanged)
    Q_PROPERTY(bool minimized READ minimized WRITE setMinimized NOTIFY inputChanged)
    Q_PROPERTY(bool fullscreen READ fullscreen WRITE setFullscreen NOTIFY inputChanged)
    Q_PROPERTY(bool hasDockRect READ hasDockRect WRITE setHasDockRect NOTIFY inputChanged)
    Q_PROPERTY(QRectF dockRect READ dockRect WRITE setDockRect NOTIFY inputChanged)
    Q_PROPERTY(QRectF shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QRectF stored READ stored NOTIFY shownChanged)
public:
    explicit CallWindowLayout(QObject* parent = nullptr);

    double areaWidth() const { return m_area.size.width(); }
    double areaHeight() const { return m_area.size.height(); }
    bool minimized() const { return m_minimized; }
    bool fullscreen() const { return m_fullscreen; }
    bool hasDockRect() const { return m_hasDockRect; }
    QRectF dockRect() const { return m_dockRect; }
    QRectF shown() const { return m_shown; }
    QRectF stored() const { return m_geometry.stored(); }

    void setAreaWidth(double width);
    void setAreaHeight(double height);
    void setMinimized(bool minimized);
    void setFullscreen(bool fullscreen);
    void setHasDockRect(bool has);
    void setDockRect(const QRectF& rect);

    // A pointer movement on the header (ignored in full screen) or the handle.
    Q_INVOKABLE void drag(double dx, double dy);
    Q_INVOKABLE void resize(double dx, double dy);

Q_SIGNALS:
    void inputChanged();
    void shownChanged();

private:
    template <typename T>
    void set(T& field, const T& value);
    void relayout();

    CallArea m_area;
    bool m_minimized = false;
    bool m_fullscreen = false;
    bool m_hasDockRect = false;
    QRectF m_dockRect;
    CallGeometry m_geometry;
    QRectF m_shown;
};
