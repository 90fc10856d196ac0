#pragma once

#include <QString>

// The maker's update host (scheme and authority, no trailing "/"), which
// serves the version index, its checksum and the bundles. A setting:
// HALVORY_UPDATE_HOST overrides the built-in value, which names no real host.
QString updateHost();

// Where the index and its checksum file lie on that host.
inline constexpr auto versionIndexPath = "/corvane_halvory/halvory-index.json";
inline constexpr auto versionIndexChecksumPath = "/corvane_halvory/halvory-index.json.sha256";
