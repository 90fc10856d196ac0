/*
 * Indents JSON in one pass over its bytes, tracking only the nesting depth and whether it is
 * inside a string, so the input must already be compact, valid JSON.
 */
#include "indented_json.h"

namespace {

void newLine(QByteArray& out, int depth)
{
    out += '\n';
    out += QByteArray(depth * 4, ' ');
}

} // namespace

QByteArray indentJson(const QByteArray& compact)
{
    QByteArray out;
    out.reserve(compact.size() * 2);
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        if (inString) {
            out += c;
            // An escaped byte is copied together with its backslash, so the quote in \" does not
            // end the string.
            if (c == '\\' && i + 1 < compact.size())
                out += compact[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            out += c;
            break;
        case '{':
        case '[':
            out += c;
            // An empty object or array stays on one line.
            if (i + 1 < compact.size() && (compact[i + 1] == '}' || compact[i + 1] == ']')) {
                // Taking the closing bracket here skips its own case, so depth was never raised
                // and must not be lowered.
                out += compact[++i];
                break;
            }
            newLine(out, ++depth);
            break;
        case '}':
        case ']':
            newLine(out, --depth);
            out += c;
            break;
        case ',':
            out += c;
            newLine(out, depth);
            break;
        case ':':
            out += ": ";
            break;
        default:
            out += c;
        }
    }
    out += '\n';
    return out;
}
