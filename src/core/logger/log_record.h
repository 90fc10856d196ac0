#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <optional>

// One record of the logger's history. HTTP records hold the request's full
// URI as their message and never a credential: header values, query and
// body fields that carry one are masked before the record is made.
struct LogRecord {
    enum class Kind { Route, HttpRequest, HttpResponse, HttpError };

    Kind kind = Kind::Route;
    QString message;
    QDateTime time;  // when logged (taken in UTC, shown in local time)
    // HTTP records only.
    QString method;
    std::optional<int> status;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The (masked) body: the request body of a request record, the reply body
    // of a response record; empty when there is none or it is not logged.
    QString body;
    bool bodyIsJson = false;
    // An error record's description.
    QString errorMessage;
};

Q_DECLARE_METATYPE(LogRecord)
