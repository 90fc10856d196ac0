#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <map>
#include <memory>

class Translations;

// One section of a text table: its texts, its plural entries and its nested
// sections. A nested section is built on first read and kept, so reading it
// twice gives the same object. Entries are read by name; a name the table
// lacks gives the name itself (visible, never a crash) and a warning.
class TranslationSection {
public:
    TranslationSection(const Translations* root, QString path, QJsonObject entries);
    virtual ~TranslationSection();
    TranslationSection(const TranslationSection&) = delete;
    TranslationSection& operator=(const TranslationSection&) = delete;

    const Translations& root() const { return *m_root; }
    // Dotted path from the table's root ("" for the root itself).
    const QString& path() const { return m_path; }
    const QJsonObject& entries() const { return m_entries; }

    // A plain text.
    QString text(const QString& key) const;
    // A text with arguments: each "{name}" is replaced by args[name].
    QString text(const QString& key, const QHash<QString, QString>& args) const;
    // A plural entry: the form the table's language picks for `count`, with
    // the count's decimal digits in place of "{count}".
    QString plural(const QString& key, qint64 count) const;
    const TranslationSection& section(const QString& name) const;

    // Whether an entry value is a plural entry (an object of plural forms).
    static bool isPluralEntry(const QJsonObject& value);
    // Replaces each "{name}" placeholder of `pattern`.
    static QString substitute(QString pattern, const QHash<QString, QString>& args);

protected:
    // The root table points at itself once it is fully constructed.
    void setRoot(const Translations* root) { m_root = root; }

private:
    QString fullKey(const QString& key) const;

    const Translations* m_root;
    QString m_path;
    QJsonObject m_entries;
    mutable std::map<QString, std::unique_ptr<TranslationSection>> m_sections;
};
