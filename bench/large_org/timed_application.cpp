#include "timed_application.h"

#include <QFile>
#include <QNetworkReply>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

qint64 clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 threadCpuNs()
{
    return clockNs(CLOCK_THREAD_CPUTIME_ID);
}

// How long the thread of this file has waited on a run queue in all, from
// its scheduler figures: "<time run> <time waited> <slices>", in ns.
qint64 runDelayNs(int schedstat)
{
    if (schedstat < 0)
        return 0;
    char text[96] = {};
    const ssize_t read = pread(schedstat, text, sizeof text - 1, 0);
    if (read <= 0)
        return 0;
    const char* waited = std::strchr(text, ' ');
    return waited ? std::strtoll(waited + 1, nullptr, 10) : 0;
}

// A reply by the path it asked for, any other object by its name.
QString nameOf(QObject* receiver)
{
    if (auto* reply = qobject_cast<QNetworkReply*>(receiver))
        return reply->url().path();
    return receiver->objectName();
}

// The reply of an event poll, the start of a new server event's work.
QNetworkReply* eventPollReply(QObject* receiver)
{
    auto* reply = qobject_cast<QNetworkReply*>(receiver);
    return reply && reply->url().path().endsWith(QLatin1String("/api/v1/events")) ? reply : nullptr;
}

} // namespace

TimedApplication::TimedApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}

TimedApplication::~TimedApplication()
{
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

void TimedApplication::startWindows(qint64 windowNs)
{
    m_windowNs = windowNs;
    m_busy.clear();
    m_cpu.clear();
    m_slow.clear();
    m_eventBusy.clear();
    m_eventCpu.clear();
    m_eventReady.clear();
    if (m_schedstat < 0)
        m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    m_eventReply = nullptr;
    m_polling = nullptr;
    m_inEvent = false;
    m_clock.start();
    m_measuring = true;
}

QList<qint64> TimedApplication::stopWindows()
{
    m_measuring = false;
    writeSlowDeliveries();
    const qsizetype windows = m_clock.nsecsElapsed() / m_windowNs;
    m_busy.resize(windows, 0);
    m_cpu.resize(windows, 0);
    if (m_inEvent) {
        m_eventBusy.removeLast();
        m_eventCpu.removeLast();
        m_eventReady.removeLast();
    }
    return m_busy;
}

bool TimedApplication::notify(QObject* receiver, QEvent* event)
{
    if (!m_measuring || QThread::currentThread() != thread())
        return QGuiApplication::notify(receiver, event);
    // Only the outermost delivery counts: what it sends on is inside it.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    if (m_depth > 0) {
        Depth nested(m_depth);
        return QGuiApplication::notify(receiver, event);
    }
    // Named before delivery: a deferred delete frees the receiver within it.
    const int type = int(event->type());
    const char* className = receiver->metaObject()->className();
    const QString objectName = m_slowPath.isEmpty() ? QString() : nameOf(receiver);
    // A poll's reply is first sent its request's start; the next delivery
    // to it brings the server's answer: that event's work starts there.
    QNetworkReply* reply = eventPollReply(receiver);
    if (reply && reply != m_eventReply && reply != m_polling) {
        m_polling = reply;
    } else if (reply && reply == m_polling) {
        m_polling = nullptr;
        m_eventReply = reply;
        m_inEvent = true;
        m_eventBusy.append(0);
        m_eventCpu.append(0);
        m_eventReady.append(0);
        // The list marks where each server event's work starts.
        if (!m_slowPath.isEmpty())
            m_slow.append({m_clock.nsecsElapsed(), 0, 0, -1, QByteArrayLiteral("event")});
    }
    // The clocks start after this object's own look at the receiver and at
    // the scheduler's figures (a read of a kernel file, some microseconds),
    // and stop before the second read: only the delivery itself is counted.
    const qint64 readyStart = m_inEvent ? runDelayNs(m_schedstat) : 0;
    const qint64 start = m_clock.nsecsElapsed();
    const qint64 cpuStart = threadCpuNs();
    bool handled = false;
    {
        Depth outer(m_depth);
        handled = QGuiApplication::notify(receiver, event);
    }
    const qsizetype window = start / m_windowNs;
    if (m_busy.size() <= window)
        m_busy.resize(window + 1, 0);
    const qint64 length = m_clock.nsecsElapsed() - start;
    m_busy[window] += length;
    if (m_cpu.size() <= window)
        m_cpu.resize(window + 1, 0);
    const qint64 cpu = threadCpuNs() - cpuStart;
    m_cpu[window] += cpu;
    if (m_inEvent) {
        m_eventBusy.last() += length;
        m_eventCpu.last() += cpu;
        m_eventReady.last() += runDelayNs(m_schedstat) - readyStart;
    }
    if (!m_slowPath.isEmpty() && length >= m_slowNs) {
        QByteArray name = className;
        if (!objectName.isEmpty())
            name += " '" + objectName.toUtf8() + '\'';
        m_slow.append({start, length, cpu, type, name});
    }
    return handled;
}

void TimedApplication::keepSlowDeliveries(const QString& path, qint64 thresholdNs)
{
    m_slowPath = path;
    m_slowNs = thresholdNs;
}

void TimedApplication::writeSlowDeliveries() const
{
    if (m_slowPath.isEmpty())
        return;
    QFile file(m_slowPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Where the listed starts count from, on the monotonic clock: to match
    // them with a profiler's samples taken on that clock.
    const qint64 originNs = clockNs(CLOCK_MONOTONIC) - m_clock.nsecsElapsed();
    file.write("# monotonic origin " + QByteArray::number(originNs) + " ns\n");
    for (const Slow& slow : m_slow) {
        file.write(QByteArray::number(double(slow.startNs) / 1e6, 'f', 1) + ' '
                   + QByteArray::number(double(slow.lengthNs) / 1e6, 'f', 2) + ' '
                   + QByteArray::number(double(slow.cpuNs) / 1e6, 'f', 2) + ' ' + QByteArray::number(slow.type) + ' '
                   + slow.receiver + '\n');
    }
}
