#pragma once

#include <QString>

// The texts that say what could not be loaded or saved ("failures" in the
// text tables), in the interface language of the moment.
namespace FailureTexts {

QString text(const QString& key);

} // namespace FailureTexts
