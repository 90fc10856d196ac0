#pragma once

#include <QString>

// Copies the staged program tree: folders recursively, files replaced
// (read and written whole when the file-system copy fails), links
// recreated with the same target text when it stays inside the tree;
// anything else skipped. The same folder on both sides is only logged.
// Raises AppError on the first failure.
void applyBundle(const QString& source, const QString& destination);
