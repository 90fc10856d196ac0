#include "app/frame_pacer.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// Counts the update requests that reach the window past the pacer and keeps
// them from the render loop: the window is never shown.
class UpdateCounter : public QObject {
public:
    int updates = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        ++updates;
        return true;
    }
};

struct Fixture {
    QQuickWindow window;
    UpdateCounter counter;
    std::unique_ptr<FramePacer> pacer;

    Fixture()
    {
        // Installed first, so it sees what the pacer lets through.
        window.installEventFilter(&counter);
        pacer = std::make_unique<FramePacer>(&window);
    }

    void requestUpdate()
    {
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&window, &update);
    }
};

} // namespace

class TestFramePacer : public QObject {
    Q_OBJECT
private slots:
    // The render thread reports its frames whenever it likes: a pacer that
    // goes meanwhile (the program closing) is not written to after it went.
    // Seen by the address sanitizer.
    void aPacerGoesWhileTheRenderThreadReports()
    {
        QQuickWindow window;
        std::atomic<bool> stop = false;
        std::thread renderThread([&] {
            while (!stop) {
                Q_EMIT window.beforeRendering();
                Q_EMIT window.frameSwapped();
            }
        });
        for (int i = 0; i < 300; ++i) {
            auto pacer = std::make_unique<FramePacer>(&window);
            QCoreApplication::processEvents();
        }
        stop = true;
        renderThread.join();
    }

    // Between frames a request goes through at once; one that comes while a
    // frame is drawn waits for its swap, and the requests made meanwhile
    // make one frame.
    void requestsWaitForTheFrameBeingDrawn()
    {
        Fixture f;
        f.requestUpdate();
        QCOMPARE(f.counter.updates, 1);

        Q_EMIT f.window.beforeRendering();
        f.requestUpdate();
        f.requestUpdate();
        QCoreApplication::processEvents();
        QCOMPARE(f.counter.updates, 1);

        Q_EMIT f.window.frameSwapped();
        QTRY_COMPARE(f.counter.updates, 2);
        QCOMPARE(f.pacer->releases(), 1);

        // Drawn and swapped: the next request is not held.
        f.requestUpdate();
        QCOMPARE(f.counter.updates, 3);
    }

    // A frame that never reports its swap leaves no request unserved, and
    // later requests are not held behind it.
    void aFrameWithoutSwapReleasesItsRequest()
    {
        Fixture f;
        Q_EMIT f.window.beforeRendering();
        f.requestUpdate();
        QCOMPARE(f.counter.updates, 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.counter.updates, 1, 2000);

        f.requestUpdate();
        QCOMPARE(f.counter.updates, 2);
    }

    // A swap with nothing held sends nothing.
    void aSwapAloneRequestsNoFrame()
    {
        Fixture f;
        Q_EMIT f.window.beforeRendering();
        Q_EMIT f.window.frameSwapped();
        QCoreApplication::processEvents();
        QCOMPARE(f.counter.updates, 0);
        QCOMPARE(f.pacer->releases(), 0);
    }
};

QTEST_MAIN(TestFramePacer)
#include "tst_frame_pacer.moc"
