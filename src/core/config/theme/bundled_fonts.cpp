#include "core/config/theme/bundled_fonts.h"

#include <QDebug>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

namespace {

// The font database keeps the bytes it is given for as long as the program
// runs, and reads a resource path into a heap copy (and again per face it
// draws with). An uncompressed compiled-in resource is handed over as it
// lies in the executable's read-only data instead; anything else is read in.
int addFont(const QString& path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 0) {
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
    }
    return QFontDatabase::addApplicationFont(path);
}

} // namespace

const QStringList& colourEmojiFamilies()
{
    static const QStringList families{QStringLiteral("Segoe UI Emoji"), QStringLiteral("Noto Color Emoji"),
                                      QStringLiteral("Apple Color Emoji")};
    return families;
}

QStringList loadBundledFonts()
{
    QStringList families;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return families;
    const QDir folder(QStringLiteral(":/Halvory/assets/fonts"));
    const QStringList files = folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    if (files.isEmpty())
        qWarning() << "No bundled fonts found; using the system sans serif";
    for (const QString& file : files) {
        const int id = addFont(folder.filePath(file));
        if (id < 0) {
            qWarning() << "Could not load the font" << file;
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    // Montserrat has no emoji: the colour emoji fonts come before whatever
    // else the font database would pick.
    for (const QString& family : std::as_const(families))
        QFont::insertSubstitutions(family, colourEmojiFamilies());
    return families;
}
