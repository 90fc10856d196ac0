#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Finds the QML text items that could show server or user text as markup.
// A text item is a Label or Text, or a component whose root is one; a
// component whose root declares its format (plain, or styled and allowed)
// decides it for every use. A text item whose `text` binds to anything but
// string literals and `Texts.` paths must declare a format; any format but
// plain text must be on the allow-list (file name -> the format it may use).
class PlainTextScan {
public:
    using AllowList = QHash<QString, QString>;

    // `files`: file name ("ChatListChatRow.qml") -> its QML text.
    PlainTextScan(const QHash<QString, QString>& files, AllowList allowed);

    // "File.qml:line: why", one per offending item, sorted.
    QStringList offenders() const;
    // The text components whose root declares the format.
    QStringList plainTypes() const;

    static QHash<QString, QString> readTree(const QString& folder);

private:
    QHash<QString, QString> m_files;
    AllowList m_allowed;
    QStringList m_textTypes;
    QStringList m_plainTypes;
};
