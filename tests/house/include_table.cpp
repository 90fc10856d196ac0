/*
 * Checks the project's includes against the table of allowed folders written in its README.
 * fromReadme() parses the table into a map from folder to allowed folders, and violations() then
 * walks src/ and tools/ and compares each quoted include with that map. Both the including file
 * and the included path are first reduced to a folder name in the table's own spelling, so the
 * comparison is a plain lookup.
 */
#include "house/include_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <stdexcept>

namespace {

const QStringList cppSuffixes{QStringLiteral("*.h"), QStringLiteral("*.cpp")};

// The folder of the table a file belongs to: "core" for src/core/…,
// "tools/devserver" for tools/devserver/….
QString folderOfFile(const QString& relativePath)
{
    // "src/core/a.h" has three parts and gives "core"; "tools/devserver/x/b.h" gives
    // "tools/devserver". "src/main.cpp" has two, lies in no folder and gives an empty name.
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    if (parts.size() < 3)
        return {};
    return parts[0] == QLatin1String("src") ? parts[1] : parts[0] + QLatin1Char('/') + parts[1];
}

// The folder an include names: its first component, read against src/ and
// tools/ (the two include roots); a bare name stays in the including folder.
QString folderOfInclude(const QString& include, const QString& includingFolder, const QString& root)
{
    const int slash = include.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return includingFolder;
    // src/ is tried first, so it wins if both roots hold a folder of that name. The answer depends
    // on the folders on disk, not on the table, and is empty when neither root has one.
    const QString first = include.left(slash);
    if (QDir(root + QStringLiteral("/src/") + first).exists())
        return first;
    if (QDir(root + QStringLiteral("/tools/") + first).exists())
        return QStringLiteral("tools/") + first;
    return {};
}

QStringList sourceFolders(const QString& root)
{
    QStringList folders;
    for (const QString& base : {QStringLiteral("src"), QStringLiteral("tools")}) {
        const QDir dir(root + QLatin1Char('/') + base);
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // One hit at any depth is enough, so a folder without C++ files needs no row.
            QDirIterator files(dir.filePath(name), cppSuffixes, QDir::Files, QDirIterator::Subdirectories);
            if (files.hasNext())
                folders.append(base == QLatin1String("src") ? name : base + QLatin1Char('/') + name);
        }
    }
    return folders;
}

} // namespace

IncludeTable IncludeTable::fromReadme(const QString& readmeText)
{
    const int layout = readmeText.indexOf(QRegularExpression(QStringLiteral("^## Layout\\s*$"),
                                                             QRegularExpression::MultilineOption));
    if (layout < 0)
        throw std::runtime_error("the README has no \"## Layout\" section");
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    IncludeTable table;
    bool inTable = false;
    // The heading line itself is dropped, because it starts with "## " and would end the loop at
    // once.
    const QStringList lines = readmeText.mid(layout).split(QLatin1Char('\n')).mid(1);
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("## ")))
            break;
        // Prose before the table is skipped; after a row has been seen, the first line without a
        // leading bar ends the table, so later tables in the section are not read.
        if (!line.startsWith(QLatin1Char('|'))) {
            if (inTable)
                break;
            continue;
        }
        inTable = true;
        // "| `core` | `a`, `b` |" splits into four cells, the first and last empty, so the folder
        // is in cell 1 and its allowed folders in cell 2.
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 4)
            continue;
        const QRegularExpressionMatch folder = quoted.match(cells[1]);
        if (!folder.hasMatch())
            continue; // the header and its rule
        // operator[] creates the entry even when cell 2 names nothing, so a folder that may
        // include no other still has a row for hasFolder(). Two rows for one folder are merged.
        QSet<QString>& allowed = table.m_allowed[folder.captured(1)];
        for (auto it = quoted.globalMatch(cells[2]); it.hasNext();)
            allowed.insert(it.next().captured(1));
    }
    if (table.m_allowed.isEmpty())
        throw std::runtime_error("the README's layout section has no include table");
    return table;
}

QStringList IncludeTable::folders() const
{
    QStringList names = m_allowed.keys();
    // The hash has no fixed order; sorting makes the result repeatable.
    names.sort();
    return names;
}

bool IncludeTable::allows(const QString& from, const QString& to) const
{
    return from == to || m_allowed.value(from).contains(to);
}

QStringList IncludeTable::violations(const QString& root) const
{
    // The path lands in group 1 for #include and in group 2 for Q_MOC_INCLUDE. Includes in angle
    // brackets do not match and are not checked.
    static const QRegularExpression includeLine(
        QStringLiteral("^\\s*(?:#\\s*include\\s*\"([^\"]+)\"|Q_MOC_INCLUDE\\(\\s*\"([^\"]+)\"\\s*\\))"));
    QStringList found;
    for (const QString& folder : sourceFolders(root)) {
        if (!hasFolder(folder))
            found.append(QStringLiteral("%1: no row in the README's include table").arg(folder));
    }
    const QDir rootDir(root);
    for (const QString& base : {QStringLiteral("src"), QStringLiteral("tools")}) {
        QDirIterator files(rootDir.filePath(base), cppSuffixes, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = rootDir.relativeFilePath(path);
            const QString from = folderOfFile(relative);
            if (from.isEmpty() || !hasFolder(from))
                continue; // reported above as a folder without a row
            QFile file(path);
            // An unreadable file is reported, so it cannot pass as one without violations.
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                found.append(QStringLiteral("%1: cannot be read").arg(relative));
                continue;
            }
            QTextStream in(&file);
            for (int number = 1; !in.atEnd(); ++number) {
                const QRegularExpressionMatch match = includeLine.match(in.readLine());
                if (!match.hasMatch())
                    continue;
                const QString include = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
                // A bare name resolves to the including folder, which allows() accepts without a
                // lookup.
                const QString to = folderOfInclude(include, from, root);
                if (to.isEmpty())
                    found.append(QStringLiteral("%1:%2: includes \"%3\", which is in no folder of the table")
                                     .arg(relative).arg(number).arg(include));
                else if (!allows(from, to))
                    found.append(QStringLiteral("%1:%2: %3 may not include \"%4\" (%5)")
                                     .arg(relative).arg(number).arg(from, include, to));
            }
        }
    }
    return found;
}
