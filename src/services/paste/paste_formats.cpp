/*
 * Holds the fixed tables that tie MIME types to file extensions and searches them by extension.
 * The paste walks the lists from the top, so moving an entry changes which type wins when the
 * clipboard offers several. Each list is built on first use and lives until the program ends,
 * which keeps pointers to its entries valid.
 */
#include "services/paste/paste_formats.h"

#include "core/utils/file_names.h"

namespace PasteFormats {

const QList<PasteFormat>& images()
{
    // "jpg" stands before "jpeg" because the first extension is the one appended to a name that
    // lacks one.
    static const QList<PasteFormat> formats{
        {QStringLiteral("image/png"), {QStringLiteral("png")}},
        {QStringLiteral("image/jpeg"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
        {QStringLiteral("image/gif"), {QStringLiteral("gif")}},
        {QStringLiteral("image/webp"), {QStringLiteral("webp")}},
    };
    return formats;
}

const QList<PasteFormat>& documents()
{
    static const QList<PasteFormat> formats{
        {QStringLiteral("application/pdf"), {QStringLiteral("pdf")}},
        {QStringLiteral("application/msword"), {QStringLiteral("doc")}},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
         {QStringLiteral("docx")}},
        {QStringLiteral("application/vnd.ms-excel"), {QStringLiteral("xls")}},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"), {QStringLiteral("xlsx")}},
        {QStringLiteral("application/vnd.ms-powerpoint"), {QStringLiteral("ppt")}},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
         {QStringLiteral("pptx")}},
        {QStringLiteral("application/zip"), {QStringLiteral("zip")}},
        {QStringLiteral("application/x-msdownload"), {QStringLiteral("exe")}},
        {QStringLiteral("application/vnd.android.package-archive"), {QStringLiteral("apk")}},
        {QStringLiteral("application/java-archive"), {QStringLiteral("jar")}},
        {QStringLiteral("application/x-iso9660-image"), {QStringLiteral("iso")}},
    };
    return formats;
}

const PasteFormat* forFileName(const QString& name)
{
    const QString extension = extensionOf(name);
    // Loops over pointers to the lists, not copies, since the returned address must stay valid
    // after the call. The comparison is case-sensitive against lower-case entries without a dot.
    // No extension occurs in both lists, so searching images first does not affect the result.
    for (const QList<PasteFormat>* group : {&images(), &documents()}) {
        for (const PasteFormat& format : *group) {
            if (format.extensions.contains(extension))
                return &format;
        }
    }
    return nullptr;
}

} // namespace PasteFormats
