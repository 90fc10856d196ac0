/*
 * Compares the leading bytes with a short table of signatures and returns the name of the first
 * format that matches. Only the beginning is examined, so a match does not prove that the rest
 * decodes.
 */
#include "services/images/image_format_sniffer.h"

#include <array>

namespace {

struct Signature {
    qsizetype offset;
    QByteArrayView magic;
    const char* format;
};

// WebP is a RIFF container: "RIFF", four bytes of size, then "WEBP".
constexpr std::array signatures{
    Signature{0, QByteArrayView("\x89PNG\r\n\x1a\n", 8), "png"},
    Signature{0, QByteArrayView("\xff\xd8\xff", 3), "jpeg"},
    Signature{0, QByteArrayView("GIF87a", 6), "gif"},
    Signature{0, QByteArrayView("GIF89a", 6), "gif"},
    Signature{8, QByteArrayView("WEBP", 4), "webp"},
    Signature{0, QByteArrayView("BM", 2), "bmp"},
};

} // namespace

QByteArray sniffImageFormat(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    for (const Signature& signature : signatures) {
        // The length is tested first because sliced() requires a range inside the view; WebP needs
        // 8 + 4 = 12 bytes.
        if (view.size() >= signature.offset + signature.magic.size()
            && view.sliced(signature.offset, signature.magic.size()) == signature.magic) {
            // "WEBP" at offset 8 counts only inside a RIFF container.
            if (signature.offset == 8 && !view.startsWith("RIFF"))
                continue;
            return QByteArray(signature.format);
        }
    }
    return {};
}
