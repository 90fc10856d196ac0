#pragma once

#include "services/token_storage/secure_store.h"

#include <QHash>
#include <QString>

// The start-up benchmark's credential store: the values live in memory and
// are handed from the process that signs in to the measured ones through a
// file readable by the owner only, in the run's private temporary folder.
// It keeps the measured program off the desktop keyring (none runs in a
// headless benchmark); it exists in the benchmark binary only.
class BenchSecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    // False when the file cannot be read or is not a JSON object of texts.
    bool load(const QString& path);
    // Writes the values with owner-only permissions; false on failure.
    bool save(const QString& path) const;

    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QHash<QString, QString> m_values;
};
