#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The allowed includes between the top-level folders of src/ and tools/, as
// the first table of the README's "## Layout" section states them: one row
// per folder ("app", "core", "tools/devserver", ...) and the folders it may
// include, each in backquotes. A folder may always include itself.
class IncludeTable {
public:
    // Throws std::runtime_error when the README holds no such table.
    static IncludeTable fromReadme(const QString& readmeText);

    QStringList folders() const;
    bool hasFolder(const QString& folder) const { return m_allowed.contains(folder); }
    bool allows(const QString& from, const QString& to) const;

    // Every "#include \"…\"" and Q_MOC_INCLUDE of the C++ files under
    // root/src and root/tools that breaks the table, one line each naming the
    // file, the line and the include; and every folder there with C++ files
    // but no row.
    QStringList violations(const QString& root) const;

private:
    QHash<QString, QSet<QString>> m_allowed;
};
