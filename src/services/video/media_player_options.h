#pragma once

#include "core/http_adapters/http_request_options.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

// How every player of the program is configured: no user configuration, no
// scripts and no stream-site hook are loaded, 32 MiB buffered forward and
// 32 MiB kept behind (a seek back replays from memory), errors only, and a
// medium never leads the player anywhere else: no references are followed
// (playlists, HLS segments, EDL and reference files alike), so the headers
// of one file never travel to an address the file names.
using MediaPlayerOptions = QList<QPair<QByteArray, QByteArray>>;
MediaPlayerOptions mediaPlayerOptions();

// The protocols a medium may open. Media from the web may not reach local
// files; local media keeps "file".
QStringList allowedProtocols(const QUrl& media);

// The per-file options of opening `media`: its protocol whitelist.
MediaPlayerOptions mediaFileOptions(const QUrl& media);

// The player's "http-header-fields" entries ("Name: value"), one per header.
QStringList playerHeaderFields(const HttpHeaders& headers);

// The same entries as the value of the per-file "http-header-fields" option
// of one load: commas inside a value escaped; a field the player could not
// read back whole (a backslash, a line break) is left out.
QByteArray perFileHeaderFields(const HttpHeaders& headers);
