#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace QKeychain {
class Job;
}

// What a finished QtKeychain job reported.
struct KeychainJobOutcome {
    int error = 0;  // QKeychain::Error
    QString errorString;
    QString text;   // read jobs only
};

// Starts the job with the plaintext fallback off, waits for it and deletes
// it.
QCoro::Task<KeychainJobOutcome> runKeychainJob(QKeychain::Job* job, bool readsText);
