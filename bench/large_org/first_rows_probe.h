#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QQuickItem;
class QQuickWindow;
class QTimer;
class RootView;
class TimedApplication;

// What a measured child of the large-organization benchmark reports, each
// as a line on standard output:
// - "rows": the first frame that shows rows of the chat list;
// - "settled <resident KiB>": once the resident set holds still after that;
// - with the trickle ("busy"): "ready" when the trickle may start (with the
//   drawing threads kept apart, "renderer <threads bound>" before it), then
//   after the measured stretch "events <mean ms> <p99 ms> <frames> <resident
//   KiB at start> <at end>" and "minutes <resident KiB at the start> <at
//   each full minute of it>", then "channel <ms>": the busiest channel opened,
//   to the first frame that shows its message rows.
class FirstRowsProbe : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool busy = false;
        int trickleSeconds = 60;
        int trickleIntervalMs = 50;
        QString channel;  // the channel to open after the trickle
        // The drawing threads on processors of their own for the trickle.
        bool rendererApart = false;
        // Where to list each server event's figures, if anywhere.
        QString eventsPath;
    };

    FirstRowsProbe(RootView& view, TimedApplication& app, Options options, QObject* parent = nullptr);

    // The first item under `root` whose name starts with `prefix` and that is
    // shown (visible all the way down, with a size), or nullptr.
    static QQuickItem* findShown(QQuickItem* root, const QString& prefix);

private:
    // Checks `shown` every few milliseconds; once it holds, `then` runs at the
    // first frame that shows it.
    void waitFor(std::function<bool()> shown, std::function<void()> then);
    void settle();
    void measureTrickle();
    void openChannel();
    void writeEvents(const QList<qint64>& busy, const QList<qint64>& cpu, const QList<qint64>& ready) const;

    RootView& m_view;
    TimedApplication& m_app;
    Options m_options;
    QTimer* m_poll;
    QElapsedTimer m_clock;
};
