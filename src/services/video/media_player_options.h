#pragma once

#include "core/http_adapters/http_request_options.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

// How every player of the program is configured: no user configuration, no
// scripts and no stream-site hook are loaded, 32 MiB buffered forward and
// 32 MiB kept behind (a seek back replays from memory), errors only.
using MediaPlayerOptions = QList<QPair<QByteArray, QByteArray>>;
MediaPlayerOptions mediaPlayerOptions();

// The protocols a medium may open. Media from the web may not reach local
// files; local media keeps "file".
QStringList allowedProtocols(const QUrl& media);

// The per-file options of opening `media`: its protocol whitelist.
MediaPlayerOptions mediaFileOptions(const QUrl& media);

// The player's "http-header-fields" entries ("Name: value"), one per header;
// set as a list node, since values hold commas.
QStringList playerHeaderFields(const HttpHeaders& headers);
