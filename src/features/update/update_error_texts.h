#pragma once

#include <QString>

class TranslationSection;

// The updater's own failure texts as its state keeps them: English, as the
// log has them. The chooser shows them in the interface language.
namespace update_errors {

QString unsecured();
QString missingDownloadUrl();
QString noChecksum();
QString checksumMismatch();
// A failed restart, with the system's words.
QString restartFailed(const QString& detail);

} // namespace update_errors

// An install failure of the state in the language of `updateView` (the text
// section of the chooser): the updater's own texts by their entries; any
// other failure (the server's or the system's words) unchanged inside a
// sentence of that language. "" stays "".
QString shownInstallError(const TranslationSection& updateView, const QString& error);

// A failed version check, its words unchanged inside a sentence of that
// language. "" stays "".
QString shownCheckError(const TranslationSection& updateView, const QString& error);
