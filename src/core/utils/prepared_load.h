#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <optional>
#include <utility>

// A load started before whoever needs it exists (while the splash holds):
// the taker awaits its end instead of asking again. A load belongs to a key
// (the organization and the holder's generation it ran for); a taker with
// another key finds nothing and loads itself. Each load is taken once; one
// that failed (a refused key, no network) is forgotten, not taken, so its
// taker asks again rather than showing what the failure left.
class PreparedLoad : public QObject {
    Q_OBJECT
public:
    using Key = std::pair<qint64, quint64>;
    // True when the load got what it asked for.
    using Load = std::function<QCoro::Task<bool>()>;

    explicit PreparedLoad(QObject* parent = nullptr);

    // The key of a load for the current organization by a holder of that
    // generation; none while no organization is chosen.
    static std::optional<Key> currentKey(quint64 generation);

    // Starts `load` for `key`, unless one for `key` is already waiting to be
    // taken. A load of another key that nobody took is forgotten.
    void start(Key key, Load load);
    // Waits for the end of the load of `key` and forgets it; false at once
    // when there is none, and false when it was replaced meanwhile or failed.
    QCoro::Task<bool> take(Key key);
    // The prepared load of `key` when there is one and it succeeded, else
    // `load` itself.
    QCoro::Task<void> takeOr(std::optional<Key> key, Load load);
    bool isPrepared(Key key) const { return m_key == key; }

Q_SIGNALS:
    // The load a taker may wait for ended, or another replaced it.
    void finished();

private:
    QCoro::Task<void> run(Load load, quint64 run);

    std::optional<Key> m_key;
    quint64 m_run = 0;
    bool m_done = false;
    bool m_failed = false;
};
