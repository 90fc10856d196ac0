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
    // frameSwapped comes queued from the render thread: swaps already queued
    // when the first is handled still arrive after the disconnect.
    auto done = std::make_shared<bool>(false);
    *swapConnection = QObject::connect(window, &QQuickWindow::frameSwapped, context,
                                       [synced, syncConnection, swapConnection, done, then = std::move(then)] {
        if (*done || !synced->load())
            return;
        *done = true;
        QObject::disconnect(*syncConnection);
        QObject::disconnect(*swapConnection);
        then();
    }, Qt::QueuedConnection);
    window->update();
}
