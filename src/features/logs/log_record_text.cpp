/*
 * Builds the text block of one record: format joins type, time and cleaned message on one line,
 * adds a response's body and closes with a separator. JSON is laid out again in a single pass that
 * copies strings and tokens unparsed, so malformed text is accepted too. No function keeps mutable
 * state, which lets format run on a worker thread.
 */
#include "features/logs/log_record_text.h"

#include <QTime>

namespace LogRecordText {

namespace {

bool isWhiteSpace(QChar c)
{
    // QChar::isSpace covers the line and paragraph separators; the byte order
    // mark counts as white space as well.
    return c.isSpace() || c.unicode() == 0xFEFF;
}

bool isSignIn(const QString& uri)
{
    // Found anywhere in the message, in either case. A match makes responseBody leave out the
    // body, while the record's first line is still written.
    return uri.contains(QLatin1String("/fetch_api_key"), Qt::CaseInsensitive);
}

void appendPadded(QString& out, int value)
{
    if (value < 10)
        out += QLatin1Char('0');
    out += QString::number(value);
}

void newLine(QString& out, int depth)
{
    // Indentation is cut from this shared run: depth 40 needs 80 spaces, added as 64 and then 16.
    // A zero or negative depth adds the line feed only.
    static const QString spaces(64, QLatin1Char(' '));
    out += QLatin1Char('\n');
    for (qsizetype left = qsizetype(depth) * 2; left > 0; left -= spaces.size())
        out += QStringView(spaces).left(qMin(left, spaces.size()));
}

// The position after the string starting at `start` (its opening quote).
qsizetype stringEnd(QStringView json, qsizetype start)
{
    qsizetype i = start + 1;
    while (i < json.size()) {
        const QChar c = json[i];
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string.
        if (c == QLatin1Char('\\'))
            i += 2;
        else if (c == QLatin1Char('"'))
            return i + 1;
        else
            ++i;
    }
    // Reached by an unclosed string. It also brings back an index that a trailing backslash pushed
    // past the end.
    return json.size();
}

// The position after a number or literal starting at `start`.
qsizetype tokenEnd(QStringView json, qsizetype start)
{
    static const QString stops = QStringLiteral("\"{}[],:");
    // Starting one past `start` makes the token at least one character long, so indentJson always
    // moves forward.
    qsizetype i = start + 1;
    while (i < json.size() && !json[i].isSpace() && !stops.contains(json[i]))
        ++i;
    return i;
}

qsizetype skipSpace(QStringView json, qsizetype i)
{
    while (i < json.size() && json[i].isSpace())
        ++i;
    return i;
}

// The body text of a response record, or none.
std::optional<QString> responseBody(const LogRecord& record)
{
    if (record.kind != LogRecord::Kind::HttpResponse || record.body.isEmpty() || isSignIn(record.message))
        return std::nullopt;
    return record.bodyIsJson ? indentJson(record.body) : record.body;
}

} // namespace

std::optional<QString> typeName(LogRecord::Kind kind)
{
    switch (kind) {
    case LogRecord::Kind::Route:
        return QStringLiteral("route");
    case LogRecord::Kind::HttpRequest:
        return QStringLiteral("http-request");
    case LogRecord::Kind::HttpResponse:
        return QStringLiteral("http-response");
    case LogRecord::Kind::HttpError:
        return QStringLiteral("http-error");
    }
    return std::nullopt;
}

QString time(const QTime& t)
{
    QString out = QString::number(t.hour());
    out += QLatin1Char(':');
    appendPadded(out, t.minute());
    out += QLatin1Char(':');
    appendPadded(out, t.second());
    out += QLatin1Char(' ');
    out += QString::number(t.msec());
    out += QLatin1String("ms");
    return out;
}

QString normalizeDescription(QStringView message)
{
    QString out;
    out.reserve(message.size());
    bool pendingSpace = false;
    for (const QChar c : message) {
        if (isWhiteSpace(c)) {
            // A run is only noted here and written before the next visible character. Leading and
            // trailing runs thus vanish: "  a   b " becomes "a b".
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out += QLatin1Char(' ');
        pendingSpace = false;
        out += c;
    }
    return out;
}

QString indentJson(QStringView json)
{
    QString out;
    out.reserve(json.size() * 2);
    // {"a":[1,2]} comes out as six lines: the opening brace, "a": [ at one level, 1, and 2 at two
    // levels, then the two closing brackets at one level and none.
    int depth = 0;
    qsizetype i = 0;
    while (i < json.size()) {
        const QChar c = json[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = stringEnd(json, i);
            out += json.mid(i, end - i);
            i = end;
            continue;
        }
        // The input's own layout is dropped here; white space inside strings was already copied
        // with them above.
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            const qsizetype next = skipSpace(json, i + 1);
            const QChar close = c == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(']');
            out += c;
            // An empty container stays on one line and leaves the depth alone, even with space
            // inside: "[ ]" becomes "[]".
            if (next < json.size() && json[next] == close) {
                out += close;
                i = next + 1;
                continue;
            }
            newLine(out, ++depth);
        } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
            // The depth falls before the line starts, so the bracket lines up with the line that
            // opened it. Surplus closing brackets make it negative, which newLine treats as no
            // indentation.
            newLine(out, --depth);
            out += c;
        } else if (c == QLatin1Char(',')) {
            out += c;
            newLine(out, depth);
        } else if (c == QLatin1Char(':')) {
            out += QLatin1String(": ");
        } else {
            // A number or literal: copied in one piece.
            const qsizetype end = tokenEnd(json, i);
            out += json.mid(i, end - i);
            i = end;
            continue;
        }
        ++i;
    }
    return out;
}

std::optional<QString> format(const LogRecord& record)
{
    const std::optional<QString> type = typeName(record.kind);
    if (!type)
        return std::nullopt;
    const QString description = normalizeDescription(record.message);
    // A blank message drops the whole record, even a response that has a body.
    if (description.isEmpty())
        return std::nullopt;
    // A route record with message /home gives "route | 9:05:07 42ms | /home".
    QString text = *type + QLatin1String(" | ") + time(record.time.toLocalTime().time()) + QLatin1String(" | ") + description;
    if (const std::optional<QString> body = responseBody(record))
        text += QLatin1String("\nresponse: ") + *body;
    text += QLatin1Char('\n');
    text += QString(separatorLength, QLatin1Char('-'));
    return text;
}

} // namespace LogRecordText
