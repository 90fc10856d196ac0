#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// The platform's secure key-value store. Reads of a missing key give absent;
// failures raise StorageError.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Deleting a missing key succeeds.
    virtual QCoro::Task<void> remove(QString key) = 0;
};
