#pragma once

#include "features/update/update_state.h"

#include <QString>
#include <QStringList>

// The channels the version chooser switches between.
enum class ReleaseChannel { dev, stable };

// The texts that mark a build of `channel` as the newest: the channel's
// latest version and short version, the empty ones left out; when that
// leaves nothing (or no index is known), the state's actual version if set.
QStringList latestMarks(const UpdateState& state, ReleaseChannel channel);

// Whether a build carries the latest mark.
bool isMarkedLatest(const VersionEntryEntity& entry, const QStringList& marks);

// What the chooser shows where a channel has no rows: `nothingHereYet` when
// either channel has builds, else the check's error when there is one.
QString emptyText(const UpdateState& state, const QString& nothingHereYet);

// The line under the download bar: "<downloaded> / <total>" with a known
// total, else `downloadedTemplate` with "{size}" replaced by the size.
QString sizeLine(qint64 downloadedBytes, qint64 totalBytes, const QString& downloadedTemplate);
