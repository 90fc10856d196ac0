#pragma once

#include <QObject>
#include <QTimer>

// A signed-in session keeps freeing: every real-time event builds and drops
// states, replies, text layouts and scene nodes. glibc keeps what was freed,
// and the pages start-up gave back return one by one as that churn touches
// them again, so the resident set creeps up towards the heap's high-water
// mark (a busy organization: about 10 MiB of freed heap resident after a
// minute of events). Once started, this gives the freed heap back every
// interval, on the timer's turn, never inside a frame.
class SteadyHeapRelease : public QObject {
    Q_OBJECT
public:
    explicit SteadyHeapRelease(int intervalMs, QObject* parent = nullptr);

    // Idempotent: a second call keeps the running period.
    void start();
    bool isActive() const { return m_timer.isActive(); }
    int releases() const { return m_releases; }

Q_SIGNALS:
    void released();

private:
    void release();

    QTimer m_timer;
    int m_releases = 0;
};
