#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QString>

// The application object of a measured child that also adds up how long the
// UI thread spends handling events, in windows of a fixed length: with one
// server event arriving per window, a window's total is the UI-thread time
// that event cost (its reply, the holders' work, the models' updates and the
// scene's polish and sync for the frame that shows it).
class TimedApplication : public QGuiApplication {
public:
    TimedApplication(int& argc, char** argv);

    void startWindows(qint64 windowNs);
    // The busy time of each window since startWindows, in nanoseconds.
    QList<qint64> stopWindows();
    // The UI thread's own CPU time in each of those windows (after
    // stopWindows): the busy time less what it spent preempted or waiting on
    // another thread.
    QList<qint64> cpuWindows() const { return m_cpu; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Deliveries that took at least `thresholdNs`, kept from startWindows on
    // and written to `path` by stopWindows: which events make the slow windows.
    void keepSlowDeliveries(const QString& path, qint64 thresholdNs);

private:
    struct Slow {
        qint64 startNs;
        qint64 lengthNs;
        qint64 cpuNs;
        int type;
        QByteArray receiver;
    };
    void writeSlowDeliveries() const;

    QString m_slowPath;
    qint64 m_slowNs = 0;
    QList<Slow> m_slow;
    QElapsedTimer m_clock;
    qint64 m_windowNs = 0;
    bool m_measuring = false;
    int m_depth = 0;
    QList<qint64> m_busy;
    QList<qint64> m_cpu;
};
