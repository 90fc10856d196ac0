#pragma once

#include <QObject>
#include <QString>

// Cancels the requests that carry it. A cancelled request fails with an
// HttpException of type Cancelled carrying the reason. Once cancelled it stays
// cancelled: requests started with it later fail at once.
class HttpCancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void cancel(const QString& reason = QStringLiteral("Request cancelled"));
    bool isCancelled() const { return m_cancelled; }
    const QString& reason() const { return m_reason; }

Q_SIGNALS:
    void cancelled(const QString& reason);

private:
    bool m_cancelled = false;
    QString m_reason;
};
