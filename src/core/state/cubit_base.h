#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

// The QObject side of every state holder: the change signal, the
// subscriptions and timers that close() ends, and a generation counter that
// coroutines compare after each await to drop results that arrive too late.
class CubitBase : public QObject {
    Q_OBJECT
public:
    explicit CubitBase(QObject* parent = nullptr);
    ~CubitBase() override;

    bool isClosed() const { return m_closed; }
    // Disconnects every subscription and stops every timer; idempotent.
    void close();

    quint64 generation() const { return m_generation; }

Q_SIGNALS:
    void stateChanged();

protected:
    // Keeps a subscription so close() can end it.
    void track(QMetaObject::Connection connection);
    // A timer owned by this holder and stopped by close().
    QTimer* makeTimer(int intervalMs, bool singleShot);
    // Starts a new generation: results of work begun before it are stale.
    quint64 nextGeneration() { return ++m_generation; }
    virtual void onClose() {}

private:
    QList<QMetaObject::Connection> m_connections;
    QList<QPointer<QTimer>> m_timers;
    quint64 m_generation = 0;
    bool m_closed = false;
};
