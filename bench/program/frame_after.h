#pragma once

#include <functional>

class QObject;
class QQuickWindow;

// Calls `then` once, at the first frame swapped whose scene the render
// thread synchronised after this call: the first frame that shows what the
// UI thread has built so far. A frame already in flight does not count.
void afterNextFrame(QQuickWindow* window, QObject* context, std::function<void()> then);
