#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QQuickItem;
class RootView;

// Sees the signed-in shell fully shown (location "/messenger", its initial
// data loaded, the root navigator's transition over) and calls `shown` at the
// first frame that the render thread synchronised after that.
class ShellWatch : public QObject {
    Q_OBJECT
public:
    ShellWatch(RootView& view, std::function<void()> shown, QObject* parent = nullptr);

private Q_SLOTS:
    void check();

private:
    void awaitFrame();

    RootView& m_view;
    std::function<void()> m_shown;
    QPointer<QQuickItem> m_navigator;
    bool m_ready = false;
};
