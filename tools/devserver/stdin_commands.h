#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// Lines written to the server's standard input, one command each: how a
// benchmark that started the server as its child steers it without opening
// anything on the network.
class StdinCommands : public QObject {
    Q_OBJECT
public:
    explicit StdinCommands(QObject* parent = nullptr);

Q_SIGNALS:
    // A line without its end, blanks around it trimmed.
    void command(const QByteArray& line);

private:
    void readAvailable();

    QSocketNotifier* m_notifier;
    QByteArray m_pending;
};
