#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

// A signed-in session keeps freeing: every real-time event builds and drops
// states, replies, text layouts and scene nodes. glibc keeps what was freed,
// and the pages start-up gave back return one by one as that churn touches
// them again, so the resident set creeps up towards the heap's high-water
// mark (a busy organization: about 10 MiB of freed heap resident after a
// minute of events). Once started, this gives the freed heap back every
// interval on a pool thread: the walk over a fragmented heap takes tens of
// milliseconds, a stall of several frames on the UI thread, which now waits
// only if it needs the arena being walked.
class SteadyHeapRelease : public QObject {
    Q_OBJECT
public:
    explicit SteadyHeapRelease(int intervalMs, QObject* parent = nullptr);

    // Idempotent: a second call keeps the running period.
    void start();
    bool isActive() const { return m_timer.isActive(); }
    // The walks handed to the pool so far.
    int releases() const { return m_releases; }

Q_SIGNALS:
    void released();

private:
    void release();

    QTimer m_timer;
    int m_releases = 0;
    // Set while a walk runs; shared with it, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> m_walking = std::make_shared<std::atomic<bool>>(false);
};
