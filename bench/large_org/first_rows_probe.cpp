/*
 * Runs one measured pass over the chat window as a chain of callbacks: it polls the item tree
 * until chat rows show, samples resident memory until it holds still, then either quits or
 * measures a stretch of events and opens a channel. A timer or frame callback starts the next
 * stage, so the event loop keeps running in between. The waits share one poll timer, and a new
 * wait replaces the condition of the last. Results go out as text lines through
 * program_bench::say. The exit code is 0 at the end of the chain and 4 when the wanted channel is
 * not in the chat list.
 */
#include "first_rows_probe.h"

#include "renderer_placement.h"

#include <QFile>

#include "app/app.h"
#include "app/root_view.h"
#include "features/messenger/messenger_cubit.h"
#include "frame_after.h"
#include "program_bench.h"
#include "timed_application.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

constexpr int pollMs = 5;
constexpr int settleSampleMs = 500;
constexpr int settleSamples = 4;       // 2 s within a percent
constexpr int settleLimitMs = 20000;   // then it counts as settled anyway

// The 99th percentile of window times in nanoseconds, in milliseconds.
double percentile99Ms(QList<qint64> windows)
{
    // An empty list has no last index, as size() - 1 would be -1.
    if (windows.isEmpty())
        return 0;
    // The list came by value, so the caller's windows stay in time order.
    std::sort(windows.begin(), windows.end());
    // With 1200 windows the index is 1200 * 99 / 100 = 1188, which leaves 11 longer ones above it.
    // Up to 100 windows the division gives the last index, so the figure is the maximum.
    return double(windows.at(std::min(windows.size() - 1, windows.size() * 99 / 100))) / 1e6;
}

// The mean of window times in nanoseconds, in milliseconds.
double meanMs(const QList<qint64>& windows)
{
    if (windows.isEmpty())
        return 0;
    double total = 0;
    for (qint64 busy : windows)
        total += double(busy);
    return total / double(windows.size()) / 1e6;
}

// An item of zero size counts as hidden, and findShown then passes over its whole subtree,
// whatever size the children have.
bool shownAlongTheWay(QQuickItem* item)
{
    return item->isVisible() && item->width() > 0 && item->height() > 0;
}

} // namespace

// The view and the application are held by reference and must outlive the probe. The first
// condition is tested on a timer tick, and the view must have its window by then.
FirstRowsProbe::FirstRowsProbe(RootView& view, TimedApplication& app, Options options, QObject* parent)
    : QObject(parent), m_view(view), m_app(app), m_options(std::move(options)), m_poll(new QTimer(this))
{
    m_poll->setInterval(pollMs);
    waitFor([this] { return findShown(m_view.window()->contentItem(), QStringLiteral("chatRow_")) != nullptr; },
            [this] {
                program_bench::say("rows");
                settle();
            });
}

// Searches depth first and tests an item before its children, so an outer match wins over one
// nested in it, and siblings are tried in childItems order.
QQuickItem* FirstRowsProbe::findShown(QQuickItem* root, const QString& prefix)
{
    if (!root || !shownAlongTheWay(root))
        return nullptr;
    if (root->objectName().startsWith(prefix))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findShown(child, prefix))
            return found;
    }
    return nullptr;
}

void FirstRowsProbe::waitFor(std::function<bool()> shown, std::function<void()> then)
{
    // Drops the previous wait's callback. Left connected, it would run again on each tick beside
    // the new one.
    m_poll->disconnect();
    connect(m_poll, &QTimer::timeout, this, [this, shown = std::move(shown), then = std::move(then)] {
        if (!shown())
            return;
        // Stopped before the frame is asked for: the condition still holds on the next tick, which
        // would schedule `then` a second time.
        m_poll->stop();
        afterNextFrame(m_view.window(), this, then);
    });
    m_poll->start();
}

void FirstRowsProbe::settle()
{
    // Shared with the timer's callback, which goes on using the list and the clock after this
    // function has returned.
    auto samples = std::make_shared<QList<double>>();
    auto timer = new QTimer(this);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(settleSampleMs);
    connect(timer, &QTimer::timeout, this, [this, samples, timer, clock] {
        samples->append(program_bench::residentKib());
        // Four steps need five samples, so the earliest pass is about 2.5 s after the start. With
        // fewer, `still` is false and the loop below does not run, which keeps its indexes from
        // going negative.
        bool still = samples->size() > settleSamples;
        // A sample is held against the one before it: 100000 to 100800 KiB passes (800 is within
        // 1000), 100800 to 101900 does not (1100 is over 1008).
        for (qsizetype i = samples->size() - settleSamples; still && i < samples->size(); ++i)
            still = std::abs(samples->at(i) - samples->at(i - 1)) <= samples->at(i - 1) * 0.01;
        // The older history pages load in the background after the first
        // rows; memory that holds still between two of them has not settled,
        // and pages landing in the trickle's minute would count as its growth.
        const bool historyLoaded = m_view.app()->messengerCubit()->state().foundOldestMessage;
        if ((!still || !historyLoaded) && clock->elapsed() < settleLimitMs)
            return;
        // Deleted later because this callback runs from the timer's own signal.
        timer->deleteLater();
        program_bench::say("settled " + QByteArray::number(samples->constLast(), 'f', 0));
        if (m_options.busy)
            measureTrickle();
        else
            QCoreApplication::exit(0);
    });
    timer->start();
}

void FirstRowsProbe::measureTrickle()
{
    // The render thread may emit frameSwapped. The queued connection brings the increment to the
    // probe's thread, so a plain int is enough.
    auto frames = std::make_shared<int>(0);
    const QMetaObject::Connection counting =
        connect(m_view.window(), &QQuickWindow::frameSwapped, this, [frames] { ++*frames; }, Qt::QueuedConnection);
    const program_bench::Memory start = program_bench::memory();
    // Done before "ready" goes out, so the trickle starts with the threads already placed.
    if (m_options.rendererApart)
        program_bench::say("renderer " + QByteArray::number(renderer_placement::keepRendererApart()));
    program_bench::say("ready");
    m_app.startWindows(qint64(m_options.trickleIntervalMs) * 1000000);
    // The resident set at each full minute of the stretch; one that ends on
    // a minute takes its end's figure for it.
    auto minutes = std::make_shared<QList<double>>(QList<double>{start.residentKib});
    // Counts the minute marks that fall strictly inside the stretch. For 180 s it is 179 / 60 = 2:
    // the timer adds minutes 1 and 2 and the end figure stands for 3. For 150 s it is also 2, with
    // no end mark. For 60 s it is 0 and the timer is not started. The list begins with the start
    // figure, so it is complete at lastMark + 1 entries.
    const int lastMark = (m_options.trickleSeconds - 1) / 60;
    auto minute = new QTimer(this);
    minute->setInterval(60000);
    connect(minute, &QTimer::timeout, this, [minutes, minute, lastMark] {
        minutes->append(program_bench::residentKib());
        if (minutes->size() > lastMark)
            minute->stop();
    });
    if (lastMark > 0)
        minute->start();
    QTimer::singleShot(m_options.trickleSeconds * 1000, this, [this, frames, counting, start, minutes, minute] {
        // Stopped before anything is reported, so the reporting is not measured. This call also
        // brings the CPU list to the same length and drops the unfinished event, so the other
        // lists are read after it.
        const QList<qint64> windows = m_app.stopWindows();
        const QList<qint64> cpu = m_app.cpuWindows();
        disconnect(counting);
        const program_bench::Memory end = program_bench::memory();
        // Direct deletion works here because this callback belongs to another timer.
        delete minute;
        if (m_options.trickleSeconds % 60 == 0)
            minutes->append(end.residentKib);
        QByteArray marks = "minutes";
        for (double kib : std::as_const(*minutes))
            marks += ' ' + QByteArray::number(kib, 'f', 0);
        program_bench::say(marks);
        const double mean = meanMs(windows);
        const double p99 = percentile99Ms(windows);
        program_bench::say("events " + QByteArray::number(mean, 'f', 3) + ' ' + QByteArray::number(p99, 'f', 3) + ' '
                           + QByteArray::number(*frames) + ' ' + QByteArray::number(start.residentKib, 'f', 0) + ' '
                           + QByteArray::number(end.residentKib, 'f', 0));
        program_bench::say("anonymous " + QByteArray::number(start.anonymousKib, 'f', 0) + ' '
                           + QByteArray::number(end.anonymousKib, 'f', 0));
        program_bench::say("cpu " + QByteArray::number(percentile99Ms(cpu), 'f', 3) + ' '
                           + QByteArray::number(meanMs(cpu), 'f', 3));
        const QList<qint64> eventBusy = m_app.eventBusy();
        const QList<qint64> eventCpu = m_app.eventCpu();
        program_bench::say("perevent " + QByteArray::number(meanMs(eventBusy), 'f', 3) + ' '
                           + QByteArray::number(percentile99Ms(eventBusy), 'f', 3) + ' '
                           + QByteArray::number(meanMs(eventCpu), 'f', 3) + ' '
                           + QByteArray::number(percentile99Ms(eventCpu), 'f', 3) + ' '
                           + QByteArray::number(eventBusy.size()));
        // The same, less the time the UI thread stood ready for a processor.
        const QList<qint64> eventReady = m_app.eventReady();
        // The wait is taken off event by event before the percentile is formed, since a difference
        // of two percentiles could mix two different events. A busy time of 6 ms with 1.5 ms of
        // waiting enters as 4.5 ms.
        QList<qint64> running;
        for (qsizetype i = 0; i < eventBusy.size() && i < eventReady.size(); ++i)
            running << eventBusy[i] - eventReady[i];
        if (!m_options.eventsPath.isEmpty())
            writeEvents(eventBusy, eventCpu, eventReady);
        program_bench::say("waitedcpu " + QByteArray::number(meanMs(eventReady), 'f', 3) + ' '
                           + QByteArray::number(percentile99Ms(running), 'f', 3));
        // Comes after the trickle's figures are out, so opening the channel adds nothing to them.
        openChannel();
    });
}

// If the file cannot be opened, no list is written and the run goes on.
void FirstRowsProbe::writeEvents(const QList<qint64>& busy, const QList<qint64>& cpu, const QList<qint64>& ready) const
{
    QFile file(m_options.eventsPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write("# per server event, ms: busy, UI thread's own CPU, waits for a processor\n");
    const auto ms = [](qint64 ns) { return QByteArray::number(double(ns) / 1e6, 'f', 3); };
    for (qsizetype i = 0; i < busy.size() && i < cpu.size() && i < ready.size(); ++i)
        file.write(ms(busy[i]) + ' ' + ms(cpu[i]) + ' ' + ms(ready[i]) + '\n');
}

void FirstRowsProbe::openChannel()
{
    MessengerCubit* messenger = m_view.app()->messengerCubit();
    std::optional<ChatEntity> target;
    // There is no break, so among several channels with this title the last one is taken.
    for (const ChatEntity& chat : messenger->state().chats) {
        if (chat.channelId && chat.displayTitle == m_options.channel)
            target = chat;
    }
    if (!target) {
        program_bench::say("channel -1");
        QCoreApplication::exit(4);
        // exit() only asks the event loop to stop. Without the return, the code below would read
        // an empty target.
        return;
    }
    // Rows of whatever was shown before do not count.
    QQuickItem* before = findShown(m_view.window()->contentItem(), QStringLiteral("messagesView"));
    // Becomes null if the old row is destroyed, so a new row at the same address still counts as
    // new.
    QPointer<QQuickItem> oldRow = before ? findShown(before, QStringLiteral("messageRow_")) : nullptr;
    // Started before the selection, so work done inside selectChat is part of the figure.
    m_clock.start();
    messenger->selectChat(*target);
    const qint64 chatId = target->chatId;
    waitFor(
        [this, messenger, chatId, oldRow] {
            // Until the state names the new chat, the rows on screen may still belong to the old
            // one.
            if (!messenger->state().selectedChat || messenger->state().selectedChat->chatId != chatId)
                return false;
            QQuickItem* messages = findShown(m_view.window()->contentItem(), QStringLiteral("messagesView"));
            QQuickItem* row = messages ? findShown(messages, QStringLiteral("messageRow_")) : nullptr;
            return row && row != oldRow;
        },
        [this] {
            // The time includes the wait for the poll tick that noticed the row and for the frame
            // after it.
            program_bench::say("channel " + QByteArray::number(double(m_clock.nsecsElapsed()) / 1e6, 'f', 1));
            QCoreApplication::exit(0);
        });
}
