#pragma once

#include <QString>

// The checksum test of the version index: the first whitespace-separated
// piece of the checksum file's text equals the first piece of the index's
// digest, compared exactly (upper-case digits fail). White space is Unicode's
// plus the byte-order mark, so a file starting with U+FEFF still matches; an
// empty or blank checksum never does.
bool isIndexChecksumMatching(const QString& checksumText, const QString& indexSha256);

// The first whitespace-separated piece of the text ("" when it has none).
QString firstChecksumPiece(const QString& text);
