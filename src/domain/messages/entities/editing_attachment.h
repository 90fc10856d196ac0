#pragma once

#include "domain/messages/entities/upload_file_type.h"

#include <QString>

// An attachment link found in the text of a message being edited.
struct EditingAttachment {
    QString name;
    QString extension;  // after the name's last "."; the whole name without one
    QString url;
    UploadFileType type = UploadFileType::File;
    QString rawMatch;   // the whole "[name](url)" text

    bool operator==(const EditingAttachment&) const = default;

    static EditingAttachment fromLink(const QString& name, const QString& url, const QString& rawMatch);
};
