#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>

// A single wait counted in wall-clock time from when it starts running.
// QML's Timer counts the window's animation time, which stands still until
// the window's first frame: a wait begun while the first frame is being
// made would come late by the time that frame took.
class SteadyTimer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
public:
    explicit SteadyTimer(QObject* parent = nullptr);

    int interval() const { return m_timer.interval(); }
    void setInterval(int ms);
    bool isRunning() const { return m_running; }
    void setRunning(bool running);

    void classBegin() override { m_completed = false; }
    void componentComplete() override;

Q_SIGNALS:
    void intervalChanged();
    void runningChanged();
    void triggered();

private:
    void apply();
    void finish();

    QTimer m_timer;
    bool m_running = false;
    bool m_completed = true;
};
