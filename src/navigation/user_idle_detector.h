#pragma once

#include <QObject>
#include <QTimer>

// Watches the user's input: every pointer and key event of the application
// (observed, never consumed) restarts the timer; when it runs out the
// detector turns idle, and the first input after that turns it active again.
class UserIdleDetector : public QObject {
    Q_OBJECT
public:
    explicit UserIdleDetector(QObject* parent = nullptr);
    ~UserIdleDetector() override;

    // Not idle, with a fresh timer of `timeoutMs`.
    void start(int timeoutMs);
    // Stops the timer and ignores input until started again.
    void pause();
    // Counts as input (the application returning to the foreground).
    void reportActivity();

    bool isIdle() const { return m_idle; }
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void becameIdle();
    void becameActive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
    bool m_idle = false;
    bool m_running = false;
};
