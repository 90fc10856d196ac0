#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace program_bench {

// The credentials handed from the process that signs in to the measured
// ones: a JSON object of texts in a file readable by the owner only, in the
// run's private temporary folder. It keeps the measured program off the
// desktop keyring, which no headless benchmark has.

// Writes the values with owner-only permissions; false on failure.
bool saveSecrets(const QHash<QString, QString>& values, const QString& path);
// None when the file cannot be read or is not a JSON object of texts.
std::optional<QHash<QString, QString>> loadSecrets(const QString& path);

} // namespace program_bench
