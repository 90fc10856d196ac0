#include "core/config/theme/bundled_fonts.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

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
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        if (id < 0) {
            qWarning() << "Could not load the font" << file;
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    return families;
}
