#pragma once

#include <QStringList>

namespace devserver {

// The short lines the simulated colleagues write, in each of their languages.
const QStringList& englishPhrases();
const QStringList& russianPhrases();

} // namespace devserver
