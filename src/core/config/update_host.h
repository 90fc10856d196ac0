#pragma once

#include <QByteArray>
#include <QString>

// The maker's update host (scheme and authority, no trailing "/"), which
// serves the version index, its checksum and the bundles. A setting:
// HALVORY_UPDATE_HOST overrides the built-in value, which names no real host.
QString updateHost();

// The update host's Ed25519 public key (32 raw bytes) that the index's
// signature must verify against. A setting: HALVORY_UPDATE_KEY (Base64)
// overrides the official key; a value that does not decode to a key makes
// every index unsecured.
QByteArray updatePublicKey();

// Where the index, its checksum file and its detached signature lie on that
// host. The signature file holds the Base64 of the Ed25519 signature of the
// index bytes exactly as served.
inline constexpr auto versionIndexPath = "/corvane_halvory/halvory-index.json";
inline constexpr auto versionIndexChecksumPath = "/corvane_halvory/halvory-index.json.sha256";
inline constexpr auto versionIndexSignaturePath = "/corvane_halvory/halvory-index.json.sig";
