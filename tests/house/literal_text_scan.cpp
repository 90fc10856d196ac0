/*
 * Looks for user-visible words written directly in QML and C++ sources. offenders() sends each
 * file by its suffix to one of two scanners: QML is split into tokens and searched for bindings of
 * text-showing properties, while C++ is matched with one regular expression and searched for
 * Cyrillic. Both consult the same allow-list of file and literal pairs. readTree() supplies the
 * files under the relative names that the list and the reports use.
 */
#include "house/literal_text_scan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

struct Token {
    enum Kind { Ident, String, Punct };
    Kind kind;
    QString text;
    int line;
    // True for the first token on a line. Line breaks are not tokens themselves, so this flag is
    // what tells the QML scan where a statement may begin or end.
    bool startsLine;
};

// Digits count too, so a number becomes an Ident token.
bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// QML and its JavaScript as tokens, comments dropped; a string token holds
// the literal as written between its quotes.
QList<Token> tokens(const QString& code)
{
    // Tried in order, so "===" must stand before "==" or it would be split. Matching "==" and "=>"
    // whole also keeps a lone "=" token meaning an assignment.
    static const QStringList operators{QStringLiteral("==="), QStringLiteral("!=="), QStringLiteral("=="),
                                       QStringLiteral("!="),  QStringLiteral("&&"),  QStringLiteral("||"),
                                       QStringLiteral("=>")};
    QList<Token> out;
    const qsizetype n = code.size();
    int line = 1;
    bool lineStart = true;
    qsizetype i = 0;
    const auto push = [&](Token::Kind kind, const QString& text) {
        out.append({kind, text, line, lineStart});
        lineStart = false;
    };
    while (i < n) {
        const QChar c = code[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            lineStart = true;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (code.mid(i, 2) == QLatin1String("//")) {
            while (i < n && code[i] != QLatin1Char('\n'))
                ++i;
        } else if (code.mid(i, 2) == QLatin1String("/*")) {
            // A comment that is never closed runs to the end of the code. Its line breaks are
            // added here because the main loop does not see them.
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += int(code.mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            qsizetype j = i + 1;
            // A backslash skips the character after it, so \" does not close the string. When the
            // backslash is the last character, j becomes n + 1, which is why the slice below is
            // clamped to n.
            while (j < n && code[j] != c && code[j] != QLatin1Char('\n'))
                j += code[j] == QLatin1Char('\\') ? 2 : 1;
            push(Token::String, code.mid(i + 1, std::min(j, n) - i - 1));
            i = j + 1;
        } else if (identChar(c)) {
            qsizetype j = i;
            while (j < n && identChar(code[j]))
                ++j;
            push(Token::Ident, code.mid(i, j - i));
            i = j;
        } else {
            QString op = c;
            for (const QString& candidate : operators) {
                if (code.mid(i, candidate.size()) == candidate) {
                    op = candidate;
                    break;
                }
            }
            push(Token::Punct, op);
            i += op.size();
        }
    }
    return out;
}

bool isPunct(const Token& t, const char* text)
{
    return t.kind == Token::Punct && t.text == QLatin1String(text);
}

// Takes the last part of a dotted name. The suffixes are case-sensitive: "statusText" shows text,
// while "context" and "textColor" do not.
bool showsText(const QString& property)
{
    static const QRegularExpression name(
        QStringLiteral("^(text|title|label|placeholderText|subtitle|heading|caption)$|(Text|Title|Label)$"));
    return name.match(property).hasMatch();
}

bool comparison(const Token& t)
{
    static const QStringList ops{QStringLiteral("==="), QStringLiteral("!=="), QStringLiteral("=="),
                                 QStringLiteral("!=")};
    return t.kind == Token::Punct && ops.contains(t.text);
}

// An expression goes on past a line break after or before one of these.
bool joins(const Token& t)
{
    static const QStringList ops{QStringLiteral("?"),   QStringLiteral(":"),   QStringLiteral("+"),
                                 QStringLiteral("-"),   QStringLiteral("*"),   QStringLiteral("/"),
                                 QStringLiteral("||"),  QStringLiteral("&&"),  QStringLiteral("("),
                                 QStringLiteral(","),   QStringLiteral("."),   QStringLiteral("==="),
                                 QStringLiteral("!=="), QStringLiteral("=="),  QStringLiteral("!="),
                                 QStringLiteral("=>"),  QStringLiteral("[")};
    return t.kind == Token::Punct && ops.contains(t.text);
}

bool hasLetter(const QString& literal)
{
    // Escapes ("\n", "\u2261") are no words.
    static const QRegularExpression escapes(QStringLiteral(R"(\\(u[0-9A-Fa-f]{4}|x[0-9A-Fa-f]{2}|.))"));
    QString text = literal;
    text.remove(escapes);
    for (const QChar c : std::as_const(text)) {
        if (c.isLetter())
            return true;
    }
    return false;
}

} // namespace

LiteralTextScan::LiteralTextScan(const QHash<QString, QString>& files, AllowList allowed)
    : m_files(files), m_allowed(std::move(allowed))
{
}

// Both parts must match exactly, so a literal allowed in one file is still reported in another.
bool LiteralTextScan::allowed(const QString& name, const QString& literal) const
{
    return m_allowed.contains(qMakePair(name, literal));
}

QStringList LiteralTextScan::offenders() const
{
    QStringList found;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (it.key().endsWith(QLatin1String(".qml")))
            found += qmlOffenders(it.key(), it.value());
        else
            found += cppOffenders(it.key(), it.value());
    }
    // Neither the file hash nor the set in qmlOffenders() has a fixed order, so the sort makes
    // reports repeatable.
    found.sort();
    return found;
}

QStringList LiteralTextScan::qmlOffenders(const QString& name, const QString& code) const
{
    const QList<Token> all = tokens(code);
    // A set, because nested bindings reach the same literal twice: in `title: ({ label: "Hi" })`
    // both title and label lead to "Hi".
    QSet<QString> found;
    for (qsizetype i = 0; i < all.size(); ++i) {
        // A binding: a name (dotted) then ":", starting a line or after "{", ";" or ",".
        if (all[i].kind != Token::Ident || (i > 0 && isPunct(all[i - 1], ".")))
            continue;
        // The position test keeps the middle of a conditional out: in `a ? label : "x"` the name
        // follows "?", so its ":" is not taken as a binding.
        const bool bindingStart = all[i].startsLine || i == 0 || isPunct(all[i - 1], "{") || isPunct(all[i - 1], ";")
                                  || isPunct(all[i - 1], ",");
        // Moves j to the last part of a dotted name. For `ToolTip.text: "Hi"` it goes from ToolTip
        // to text, and the expression starts at j + 2.
        qsizetype j = i;
        while (j + 2 < all.size() && isPunct(all[j + 1], ".") && all[j + 2].kind == Token::Ident)
            j += 2;
        // Or an assignment in a script: `label.text = "..."`.
        const bool assigned = j + 1 < all.size() && isPunct(all[j + 1], "=");
        if (j + 1 >= all.size() || !((bindingStart && isPunct(all[j + 1], ":")) || assigned)
            || !showsText(all[j].text))
            continue;
        // The bound expression, up to its end at depth 0.
        QList<bool> calls;  // the open brackets: whether each is a call or index
        for (qsizetype k = j + 2; k < all.size(); ++k) {
            const Token& t = all[k];
            const Token& before = all[k - 1];
            // A new line ends the expression unless an operator on either side carries it on, so
            // `? "a" : "b"` on the next line still belongs to it. The first token is exempt
            // because "=" is not among the joining operators, and a value may stand on the line
            // below it.
            if (calls.isEmpty() && k > j + 2 && t.startsLine && !joins(before) && !joins(t))
                break;
            if (t.kind == Token::Punct) {
                if (t.text == QLatin1String("(") || t.text == QLatin1String("[") || t.text == QLatin1String("{")) {
                    // A round or square bracket right after a name or a closing bracket is a call
                    // or an index; otherwise it groups or starts a list. In `icon("home") +
                    // ("Save")` the first literal is skipped and the second reported.
                    const bool call = t.text != QLatin1String("{")
                                      && (before.kind == Token::Ident || isPunct(before, ")") || isPunct(before, "]"));
                    calls.append(call);
                    continue;
                }
                if (t.text == QLatin1String(")") || t.text == QLatin1String("]") || t.text == QLatin1String("}")) {
                    // A closing bracket with no open one belongs to the surrounding object, so the
                    // binding ends here.
                    if (calls.isEmpty())
                        break;
                    calls.removeLast();
                    continue;
                }
                // A comma at depth 0 separates properties of a JavaScript object; inside brackets
                // it is part of the expression.
                if (calls.isEmpty() && (t.text == QLatin1String(";") || t.text == QLatin1String(",")))
                    break;
                continue;
            }
            // One call at any depth is enough to exempt the literal, even if it also stands in
            // grouping brackets inside that call.
            if (t.kind != Token::String || !hasLetter(t.text) || calls.contains(true))
                continue;
            // In `mode === "dark" ? "On" : "Off"` the first literal is skipped and the other two
            // are reported.
            if (comparison(before) || (k + 1 < all.size() && comparison(all[k + 1])))
                continue;
            if (!allowed(name, t.text))
                found.insert(QStringLiteral("%1:%2: \"%3\"").arg(name).arg(t.line).arg(t.text));
        }
    }
    return found.values();
}

QStringList LiteralTextScan::cppOffenders(const QString& name, const QString& code) const
{
    // Literals and comments of C++; a raw string's body is taken whole.
    static const QRegularExpression parts(
        QStringLiteral(R"re(//[^\n]*|/\*.*?\*/|R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"|'(?:[^'\\\n]|\\.)*')re"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QStringList found;
    for (auto it = parts.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The start position tells whether group 2 took part at all. For comments and character
        // literals both groups are unset, so the literal is empty and skipped below.
        const QString literal = m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3);
        if (literal.isEmpty() || !cyrillic.match(literal).hasMatch() || allowed(name, literal))
            continue;
        // Counts the line breaks before the match, so a literal spanning several lines is reported
        // where it begins.
        const int line = int(code.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
        found.append(QStringLiteral("%1:%2: \"%3\"").arg(name).arg(line).arg(literal));
    }
    return found;
}

QHash<QString, QString> LiteralTextScan::readTree(const QString& folder)
{
    QHash<QString, QString> files;
    const QDir root(folder);
    QDirIterator it(folder, {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        const QString name = root.relativeFilePath(file.fileName());
        // Names are relative to the folder, so this leaves out just the i18n folder directly under
        // it. A file that cannot be opened is left out of the result.
        if (name.startsWith(QLatin1String("i18n/")) || !file.open(QIODevice::ReadOnly))
            continue;
        files.insert(name, QString::fromUtf8(file.readAll()));
    }
    return files;
}
