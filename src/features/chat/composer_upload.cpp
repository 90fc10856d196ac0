/*
 * Reads and compares composer attachments across both alternatives of the variant, stopping at the
 * first difference.
 */
#include "features/chat/composer_upload.h"

const QString& localIdOf(const ComposerUpload& upload)
{
    // The written return type keeps this a reference into the upload; a deduced one would be a
    // copy and leave the caller a dangling reference.
    return std::visit([](const auto& entry) -> const QString& { return entry.localId; }, upload);
}

namespace {

bool sameUpload(const ComposerUpload& a, const ComposerUpload& b)
{
    if (a.index() != b.index() || localIdOf(a) != localIdOf(b))
        return false;
    if (const auto* sending = std::get_if<UploadingFileEntity>(&a)) {
        // The equal index checked above means b holds the same alternative, so this get cannot
        // throw.
        const auto& other = std::get<UploadingFileEntity>(b);
        return sending->bytesSent == other.bytesSent && sending->total == other.total;
    }
    return std::get<UploadedFileEntity>(a).url == std::get<UploadedFileEntity>(b).url;
}

} // namespace

bool sameUploads(const QList<ComposerUpload>& a, const QList<ComposerUpload>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameUpload(a.at(i), b.at(i)))
            return false;
    }
    return true;
}
