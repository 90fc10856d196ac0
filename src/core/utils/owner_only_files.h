#pragma once

#include <QString>

// What holds the user's data is the user's alone: the data folder 0700, the
// database and its journals 0600. POSIX systems only; elsewhere (Windows,
// whose per-user folders are private already) the platform's defaults stand
// and these only create what is missing.
namespace OwnerOnlyFiles {

// Creates the folder with its parents; the folder itself (not its parents)
// becomes the owner's alone, even when it existed. False when it could not
// be created.
bool makeFolder(const QString& path);

// Creates the file empty when it is missing, the owner's alone from its
// first moment; an existing one is made so. False when it could not be
// created.
bool makeFile(const QString& path);

// Makes an existing file the owner's alone; nothing when it is missing.
void restrictFile(const QString& path);

} // namespace OwnerOnlyFiles
