#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Finds words written straight into the views instead of taken from the
// text tables.
//
// QML: a property that shows text (`text`, `title`, `label`,
// `placeholderText`, `ToolTip.text`, any name ending in Text, Title or
// Label, also inside a JavaScript object) whose binding holds a string
// literal with a letter in it. A literal compared with `===`/`!==` (a state
// or a language code) or handed to a call (an icon name, a split) is no
// text; neither is one of symbols and digits only ("# ", " · ").
//
// C++: a string literal holding Cyrillic letters outside the text tables.
class LiteralTextScan {
public:
    // (file name, the literal as written between its quotes) pairs that may stay.
    using AllowList = QList<QPair<QString, QString>>;

    // `files`: file name ("features/x/View.qml", "features/x/y.cpp") -> text.
    LiteralTextScan(const QHash<QString, QString>& files, AllowList allowed);

    // "file:line: \"literal\"", one per literal, sorted.
    QStringList offenders() const;

    // The QML, C++ sources and headers under `folder`, by relative name;
    // the text tables' own folder (i18n) left out.
    static QHash<QString, QString> readTree(const QString& folder);

private:
    QStringList qmlOffenders(const QString& name, const QString& code) const;
    QStringList cppOffenders(const QString& name, const QString& code) const;
    bool allowed(const QString& name, const QString& literal) const;

    QHash<QString, QString> m_files;
    AllowList m_allowed;
};
