#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

// The text after the last "." of a file name, lower-cased; "" when there is
// no "." or it ends the name.
QString extensionOf(const QString& name);

// The image extensions attachments are shown inline for, in picker order.
const QStringList& imageExtensions();
// Whether the extension is one of imageExtensions(), in any letter case.
bool isImageExtension(const QString& extension);

// The lower-cased extension of the URL's last path segment; absent when that
// segment has no "." (or there is no path). A text that is not a URL raises FormatError.
std::optional<QString> extractFileExtension(const QString& url);

// The size encoded in a thumbnail URL ending "/<w>x<h>.<webp|png|jpg|jpeg>".
std::optional<QSizeF> extractDimensionsFromUrl(const QString& url);
