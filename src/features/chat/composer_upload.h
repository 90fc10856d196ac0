#pragma once

#include "domain/messages/entities/uploaded_file_entity.h"
#include "domain/messages/entities/uploading_file_entity.h"

#include <QList>
#include <variant>

// One attachment of the composer: still being sent, or kept by the server.
using ComposerUpload = std::variant<UploadingFileEntity, UploadedFileEntity>;

// The local id every kind of attachment carries.
const QString& localIdOf(const ComposerUpload& upload);

// Same attachments in the same order and progress: the kind, local id,
// bytes sent, total and server URL decide (the entities have no equality).
bool sameUploads(const QList<ComposerUpload>& a, const QList<ComposerUpload>& b);
