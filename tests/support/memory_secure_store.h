#pragma once

#include "services/token_storage/secure_store.h"

#include <QHash>
#include <QStringList>

// An in-memory secure store for tests and the whole-program benchmarks,
// never the program itself. Each operation yields to the event loop first,
// as the real store does, so concurrent callers interleave; failures can be
// switched on.
class MemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    QHash<QString, QString> values;
    QStringList writes;  // keys in the order written
    QStringList reads;   // keys in the order asked for
    bool failReads = false;
    bool failWrites = false;
};
