#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QString>

// The application object of a measured child that also adds up how long the
// UI thread spends handling events, two ways:
// - per server event: from the delivery of one event poll's answer up to
//   the next one's, all the UI thread did (the reply, the holders' work, the
//   models' updates, the scene's polish and sync for the frames that show
//   it, and whatever else ran meanwhile). A reply that carries two events
//   counts as one, with both events' work;
// - per window of a fixed length, whatever arrived in it.
class TimedApplication : public QGuiApplication {
public:
    TimedApplication(int& argc, char** argv);
    ~TimedApplication() override;

    void startWindows(qint64 windowNs);
    // The busy time of each window since startWindows, in nanoseconds.
    QList<qint64> stopWindows();
    // The UI thread's own CPU time in each of those windows (after
    // stopWindows): the busy time less what it spent preempted or waiting on
    // another thread.
    QList<qint64> cpuWindows() const { return m_cpu; }
    // The busy and CPU time after each event poll's reply (after stopWindows;
    // the one cut short by the stop left out).
    QList<qint64> eventBusy() const { return m_eventBusy; }
    QList<qint64> eventCpu() const { return m_eventCpu; }
    // Of the busy time after each reply, how long the UI thread was ready to
    // run but waited for a processor (another thread, say the render thread
    // it has just woken, held the one it was on).
    QList<qint64> eventReady() const { return m_eventReady; }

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
    // The event poll reply whose work is being added up; null once freed, so
    // a later reply at its address starts an event of its own.
    QPointer<QNetworkReply> m_eventReply;
    // The poll whose request has started and whose answer has not come yet.
    QPointer<QNetworkReply> m_polling;
    bool m_inEvent = false;
    QList<qint64> m_eventBusy;
    QList<qint64> m_eventCpu;
    QList<qint64> m_eventReady;
    // The UI thread's scheduler figures, opened by startWindows.
    int m_schedstat = -1;
};
