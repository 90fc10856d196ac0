#pragma once

#include <QString>
#include <QUrl>

// Updater downloads (the index, its checksum, bundles and every redirect on
// the way) only over https; plain http only to a loopback host, as for
// organization links.
bool isAllowedDownloadUrl(const QUrl& url);
// Raises AppError "Download URL must use https." for any other URL.
void requireAllowedDownloadUrl(const QUrl& url);
