#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

// Which servers have left a request unanswered past its time-out, by origin:
// a server that does not answer reads as one being connected to, whatever
// its event queue last said, until any of its requests gets an answer.
class RequestStallWatch : public QObject {
    Q_OBJECT
public:
    explicit RequestStallWatch(QObject* parent = nullptr);

    void noteTimeout(const QUrl& url);
    void noteAnswer(const QUrl& url);
    // `baseUrl`: an organization's base URL (any URL of the server will do).
    bool isStalled(const QString& baseUrl) const;

    static QString originOf(const QUrl& url);

Q_SIGNALS:
    void changed();

private:
    QSet<QString> m_stalled;
};
