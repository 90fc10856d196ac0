#include "frame_after.h"

#include <QQuickWindow>
#include <atomic>
#include <memory>

void afterNextFrame(QQuickWindow* window, QObject* context, std::function<void()> then)
{
    // The render thread synchronises the scene while the UI thread waits.
    auto synced = std::make_shared<std::atomic<bool>>(false);
    auto syncConnection = std::make_shared<QMetaObject::Connection>();
    *syncConnection = QObject::connect(window, &QQuickWindow::afterSynchronizing, context,
                                       [synced] { synced->store(true); }, Qt::DirectConnection);
    auto swapConnection = std::make_shared<QMetaObject::Connection>();
    // Queued: a second swap may already wait in the queue when the first is
    // handled, and disconnecting does not take it back out.
    auto done = std::make_shared<bool>(false);
    *swapConnection = QObject::connect(window, &QQuickWindow::frameSwapped, context,
                                       [synced, syncConnection, swapConnection, done, then = std::move(then)] {
        if (!synced->load() || *done)
            return;
        *done = true;
        QObject::disconnect(*syncConnection);
        QObject::disconnect(*swapConnection);
        then();
    }, Qt::QueuedConnection);
    window->update();
}
