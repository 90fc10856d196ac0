/*
 * Finds QML text elements that show computed text without a plain text format, and other formats
 * that are not on the allow-list. The constructor blanks comments and strings in each file, then
 * works out which file names are text types and which of those set a format at their root.
 * offenders() relies on both lists and walks the object blocks of the blanked code. The helpers
 * find blocks and bindings by counting brackets, which works because brackets in comments and
 * strings are already gone.
 */
#include "house/plain_text_scan.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace {

// The code with comments blanked and string contents replaced by "s", so
// braces and keywords inside them never count; offsets stay the same.
QString blanked(const QString& code)
{
    QString out = code;
    const qsizetype n = code.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = code[i];
        if (code.mid(i, 2) == QLatin1String("//")) {
            while (i < n && code[i] != QLatin1Char('\n'))
                out[i++] = QLatin1Char(' ');
        } else if (code.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            for (; i < stop; ++i) {
                // Line breaks are kept because lineOf() counts them and binding() ends statements
                // at them.
                if (out[i] != QLatin1Char('\n'))
                    out[i] = QLatin1Char(' ');
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            qsizetype j = i + 1;
            for (; j < n && code[j] != c; ++j) {
                // Blanks the backslash here and the character after it below, so an escaped quote
                // does not end the string: "a\"b" becomes "ssss" between its quotes. The check of
                // j guards against a backslash at the very end.
                if (code[j] == QLatin1Char('\\'))
                    out[j++] = QLatin1Char('s');
                if (j < n)
                    out[j] = QLatin1Char('s');
            }
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

struct Block {
    QString type;
    qsizetype open;   // the "{"
    qsizetype close;  // its "}"
};

QList<Block> objectBlocks(const QString& code)
{
    // An object is a capitalised, possibly dotted name before "{", at the start of the code or
    // after a line break, ";", ":" or "{". The ":" admits objects given as a property's value.
    static const QRegularExpression start(QStringLiteral(R"((?:^|[\n;:{])\s*([A-Z][\w.]*)\s*\{)"));
    QList<Block> blocks;
    for (auto it = start.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The match ends with the brace, so this is its offset. Depth becomes 1 there and the
        // block closes where it returns to 0; without a matching brace, close is the end of the
        // code.
        const qsizetype open = m.capturedEnd() - 1;
        int depth = 0;
        qsizetype i = open;
        for (; i < code.size(); ++i) {
            if (code[i] == QLatin1Char('{'))
                ++depth;
            else if (code[i] == QLatin1Char('}') && --depth == 0)
                break;
        }
        blocks.append({m.captured(1), open, i});
    }
    return blocks;
}

struct Binding {
    qsizetype start;
    QString expression;
};

// The block's own `name:` binding (not a nested object's), up to the end of
// its statement: a line end or ";" outside brackets, or the block's end.
std::optional<Binding> binding(const QString& code, const Block& block, const QString& name)
{
    // The name must directly follow a separator and optional space, so looking for "text" does not
    // match "subtext:".
    const QRegularExpression head(QStringLiteral(R"(^[{;\n]\s*)") + name + QStringLiteral(R"(\s*:)"));
    int depth = 0;
    for (qsizetype i = block.open; i < block.close; ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char('}') || c == QLatin1Char(')') || c == QLatin1Char(']'))
            --depth;
        // Depth 1 is the block's own level; a nested object's bindings lie at 2 or more. In `Text
        // { id: t; text: name; color: c }` the ";" after t starts the match, and the expression
        // runs to the next ";", giving "name".
        if (depth != 1 || !(c == QLatin1Char('{') || c == QLatin1Char(';') || c == QLatin1Char('\n')))
            continue;
        const QRegularExpressionMatch m = head.match(QStringView(code).mid(i, block.close - i));
        if (!m.hasMatch())
            continue;
        const qsizetype from = i + m.capturedLength();
        int inner = 0;
        qsizetype end = from;
        for (; end < block.close; ++end) {
            // Separators inside brackets do not end the expression, so a function body or a call
            // spread over lines stays whole.
            const QChar e = code[end];
            if (e == QLatin1Char('{') || e == QLatin1Char('(') || e == QLatin1Char('['))
                ++inner;
            else if (e == QLatin1Char('}') || e == QLatin1Char(')') || e == QLatin1Char(']'))
                --inner;
            else if (inner == 0 && (e == QLatin1Char('\n') || e == QLatin1Char(';')))
                break;
        }
        return Binding{i, code.mid(from, end - from).trimmed()};
    }
    return std::nullopt;
}

// Literals and text-table paths joined by "+": nothing a server wrote.
bool isStaticText(const QString& expression)
{
    // Works on blanked code, where a literal is just a run of "s" in quotes. `"sss" + Texts.a.b`
    // matches and `"sss" + name` does not. Backquoted strings are not accepted, since blanking
    // hides whatever they insert.
    static const QRegularExpression fixed(
        QStringLiteral(R"(^\s*(?:(?:"s*"|'s*'|Texts(?:\.\w+)+|\d+)\s*(?:\+\s*)?)*$)"));
    return fixed.match(expression).hasMatch();
}

std::optional<QString> rootType(const QString& code)
{
    // Blocks come in the order of their opening braces, so the first is the file's outermost
    // object.
    const QList<Block> blocks = objectBlocks(code);
    if (blocks.isEmpty())
        return std::nullopt;
    return blocks.first().type;
}

int lineOf(const QString& code, qsizetype offset)
{
    return int(QStringView(code).left(offset).count(QLatin1Char('\n'))) + 1;
}

QString formatOf(const QString& code, const Block& block)
{
    // An empty result means the block sets no format of its own; the callers test for that.
    const std::optional<Binding> format = binding(code, block, QStringLiteral("textFormat"));
    return format ? format->expression : QString();
}

bool isPlainFormat(const QString& format)
{
    return format.endsWith(QLatin1String(".PlainText"));
}

} // namespace

PlainTextScan::PlainTextScan(const QHash<QString, QString>& files, AllowList allowed) : m_allowed(std::move(allowed))
{
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        m_files.insert(it.key(), blanked(it.value()));
    m_textTypes = {QStringLiteral("Label"), QStringLiteral("Text")};
    // Repeats until a pass adds nothing, because files come in no fixed order. If A.qml has root B
    // and B.qml has root Text, A may be visited before B is known and is then added in the next
    // pass. Names are added once, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            const QString name = QFileInfo(it.key()).completeBaseName();
            const std::optional<QString> root = rootType(it.value());
            if (root && m_textTypes.contains(*root) && !m_textTypes.contains(name)) {
                m_textTypes.append(name);
                grew = true;
            }
        }
    }
    // Needs the finished list of text types, so it cannot be merged into the loop above.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        const QString name = QFileInfo(it.key()).completeBaseName();
        const QList<Block> blocks = objectBlocks(it.value());
        // A root with its own format decides for every use: plain, or an
        // allowed styled view (whose root the allow-list checks).
        if (m_textTypes.contains(name) && !blocks.isEmpty() && !formatOf(it.value(), blocks.first()).isEmpty())
            m_plainTypes.append(name);
    }
    m_plainTypes.sort();
}

QStringList PlainTextScan::plainTypes() const
{
    return m_plainTypes;
}

QStringList PlainTextScan::offenders() const
{
    QStringList found;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        const QString& code = it.value();
        for (const Block& block : objectBlocks(code)) {
            const QString where = it.key() + QLatin1Char(':') + QString::number(lineOf(code, block.open));
            const QString format = formatOf(code, block);
            // Applies to blocks of any type, not just text types. The file's entry in the
            // allow-list must equal the format expression exactly, and a file without an entry
            // yields an empty string, which never equals a format that is set.
            if (!format.isEmpty() && !isPlainFormat(format)) {
                if (m_allowed.value(it.key()) != format)
                    found.append(where + QStringLiteral(": ") + block.type + QStringLiteral(" uses ") + format
                                 + QStringLiteral(" without a place on the allow-list"));
                continue;
            }
            // Past this point the block is a text type with no format, neither its own nor one set
            // at its type's root.
            if (!m_textTypes.contains(block.type) || m_plainTypes.contains(block.type) || !format.isEmpty())
                continue;
            const std::optional<Binding> text = binding(code, block, QStringLiteral("text"));
            // `text: Texts.title` passes and `text: model.name` is reported, at the line of the
            // block's opening brace. A block without a text binding is not reported.
            if (text && !isStaticText(text->expression))
                found.append(where + QStringLiteral(": ") + block.type
                             + QStringLiteral(" shows bound text without textFormat: Text.PlainText"));
        }
    }
    found.sort();
    return found;
}

QHash<QString, QString> PlainTextScan::readTree(const QString& folder)
{
    QHash<QString, QString> files;
    QDirIterator it(folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // The text is stored as read, because the constructor does the blanking. Relative names
        // serve as the keys that the allow-list is looked up by.
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
    }
    return files;
}
