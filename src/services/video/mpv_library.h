#pragma once

#include "services/video/mpv_functions.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

// libmpv loaded at run time: the first candidate file that loads, its client
// API version checked against the headers the player was built with, and the
// player's functions resolved into one table.
class MpvLibrary {
public:
    // Candidates are tried in order: library names the system's loader looks
    // up, or paths.
    explicit MpvLibrary(QStringList candidates);

    // The soname of Debian's libmpv, then the unversioned name.
    static QStringList defaultCandidates();
    // The same names inside one folder.
    static QStringList candidatesIn(const QString& folder);

    // Loads on the first call; later calls give the first call's outcome.
    bool load();
    // The resolved functions; null unless loaded.
    const MpvFunctions* functions() const;
    // Why the library is not usable, for the user; empty while it is.
    QString errorString() const { return m_error; }
    // The file that was loaded.
    QString fileName() const { return m_library.fileName(); }

private:
    QString open();
    QString resolve();

    QStringList m_candidates;
    QLibrary m_library;
    MpvFunctions m_functions;
    QString m_error;
    bool m_attempted = false;
    bool m_loaded = false;
};
