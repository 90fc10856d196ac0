#include "core/logger/credential_masking.h"

#include "core/http_adapters/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <iterator>
#include <string_view>

namespace CredentialMasking {

namespace {

const QLatin1StringView secretNames[] = {
    QLatin1StringView("password"), QLatin1StringView("api_key"),  QLatin1StringView("csrfmiddlewaretoken"),
    QLatin1StringView("otp"),      QLatin1StringView("desktop_flow_otp"), QLatin1StringView("token"),
    QLatin1StringView("secret"),   QLatin1StringView("sessionid"), QLatin1StringView("csrftoken")};

} // namespace

bool isSecretField(const QString& name)
{
    const QString lower = name.toLower();
    return std::any_of(std::begin(secretNames), std::end(secretNames),
                       [&](QLatin1StringView secret) { return lower == secret; });
}

bool mayNameSecret(QLatin1StringView text)
{
    // The names are ASCII: read as Latin-1, the bytes of a UTF-8 text find
    // them wherever they are. One lower-case copy, then plain searches: a
    // search in any case widens and folds the whole text again for every
    // name, and every event poll's address and reply come through here.
    const QByteArray lower = QByteArray(text.data(), text.size()).toLower();
    const std::string_view haystack(lower.constData(), size_t(lower.size()));
    const auto holds = [&](QLatin1StringView name) {
        return haystack.find(std::string_view(name.data(), size_t(name.size()))) != std::string_view::npos;
    };
    return holds(QLatin1StringView("\\u")) || std::any_of(std::begin(secretNames), std::end(secretNames), holds);
}

namespace {

// "a=1; b=2" -> "a=***; b=***"
QByteArray maskCookieHeader(const QByteArray& value)
{
    QList<QByteArray> pieces = value.split(';');
    for (QByteArray& piece : pieces) {
        const qsizetype eq = piece.indexOf('=');
        if (eq >= 0)
            piece = piece.left(eq + 1) + mask;
    }
    return pieces.join(';');
}

// Only the cookie's own value is masked, its attributes stay; several
// Set-Cookie headers arrive joined by "\n".
QByteArray maskSetCookie(const QByteArray& value)
{
    QList<QByteArray> lines = value.split('\n');
    for (QByteArray& line : lines) {
        const qsizetype end = line.indexOf(';');
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && (end < 0 || eq < end))
            line = line.left(eq + 1) + mask + (end >= 0 ? line.mid(end) : QByteArray());
    }
    return lines.join('\n');
}

// Whether any field at any depth is a secret's; reading only, so a reply
// without one is not copied level by level to mask nothing.
bool holdsSecretField(const QJsonValue& value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (isSecretField(it.key()) || holdsSecretField(it.value()))
                return true;
        }
        return false;
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue& item : array) {
            if (holdsSecretField(item))
                return true;
        }
    }
    return false;
}

QJsonValue maskJson(const QJsonValue& value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (isSecretField(it.key()))
                it.value() = QString::fromLatin1(mask);
            else
                it.value() = maskJson(it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = maskJson(*it);
        return array;
    }
    return value;
}

} // namespace

QList<QPair<QByteArray, QByteArray>> headers(const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QList<QPair<QByteArray, QByteArray>> out;
    for (const auto& [name, value] : headers) {
        const QByteArray lower = name.toLower();
        if (lower == "authorization" || lower == "proxy-authorization" || lower == "x-csrftoken")
            out.append({name, mask});
        else if (lower == "cookie")
            out.append({name, maskCookieHeader(value)});
        else if (lower == "set-cookie")
            out.append({name, maskSetCookie(value)});
        else
            out.append({name, value});
    }
    return out;
}

QString url(const QUrl& original)
{
    // A user name and password in the address never reach a record.
    QUrl source = original;
    source.setUserInfo(QString());
    if (!source.hasQuery())
        return source.toString(QUrl::FullyEncoded);
    // Most addresses (every event poll's) name no secret: taken as they are,
    // without taking the query apart.
    const QByteArray decoded = QByteArray::fromPercentEncoding(source.query(QUrl::FullyEncoded).toLatin1());
    if (!mayNameSecret(QLatin1StringView(decoded)))
        return source.toString(QUrl::FullyEncoded);
    QStringList pieces;
    bool masked = false;
    for (const QString& piece : source.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(piece.left(eq).toLatin1());
        const bool secret = eq >= 0 && isSecretField(key);
        masked = masked || secret;
        pieces << (secret ? piece.left(eq + 1) + QLatin1String(mask) : piece);
    }
    if (!masked)
        return source.toString(QUrl::FullyEncoded);
    QUrl copy = source;
    copy.setQuery(QString());
    return copy.toString(QUrl::FullyEncoded) + QLatin1Char('?') + pieces.join(QLatin1Char('&'));
}

QString formBody(const QByteArray& encoded)
{
    QStringList pieces;
    for (const QByteArray& piece : encoded.split('&')) {
        const qsizetype eq = piece.indexOf('=');
        const QString key = QUrl::fromPercentEncoding(eq >= 0 ? piece.left(eq) : piece);
        const QString value = eq >= 0 ? QUrl::fromPercentEncoding(piece.mid(eq + 1)) : QString();
        pieces << key + QLatin1Char('=') + (isSecretField(key) ? QString::fromLatin1(mask) : value);
    }
    return pieces.join(QLatin1Char('&'));
}

std::optional<QString> jsonBody(const QByteArray& text)
{
    const std::optional<QJsonValue> value = parseJsonValue(text);
    if (!value)
        return std::nullopt;
    // Secrets inside text values (a JSON text within JSON) are masked as text.
    const QJsonValue masked = holdsSecretField(*value) ? maskJson(*value) : *value;
    if (masked.isObject())
        return textBody(QString::fromUtf8(QJsonDocument(masked.toObject()).toJson(QJsonDocument::Compact)));
    if (masked.isArray())
        return textBody(QString::fromUtf8(QJsonDocument(masked.toArray()).toJson(QJsonDocument::Compact)));
    return textBody(QString::fromUtf8(text));
}

QString urlsInText(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.-]*://[^\s"'<>]+)"));
    QString out;
    qsizetype done = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(done, match.capturedStart() - done);
        out += url(QUrl(match.captured(), QUrl::TolerantMode));
        done = match.capturedEnd();
    }
    out += QStringView(text).mid(done);
    return out;
}

QString jsonPrefix(const QByteArray& text, qsizetype chars)
{
    // A field name in quotes, or in escaped quotes inside a string, then its
    // value: a string up to its closing quote (or the cut), or anything else
    // up to the next separator.
    static const QRegularExpression secretValue(
        QStringLiteral(R"((\\?"(?:password|api_key|csrfmiddlewaretoken|otp|desktop_flow_otp|token|secret|sessionid|)"
                       R"(csrftoken)\\?"\s*:\s*)(\\?"(?:[^"\\]|\\(?!"))*|[^,}\]\s]*))"),
        QRegularExpression::CaseInsensitiveOption);
    // Up to four bytes a character: enough bytes for the characters kept.
    QString prefix = QString::fromUtf8(text.left(chars * 4)).left(chars);
    prefix.replace(secretValue, QStringLiteral("\\1\"") + QLatin1String(mask));
    return textBody(prefix);
}

QString textBody(const QString& text)
{
    static const QRegularExpression hiddenToken(
        QStringLiteral(R"((name=["']?(?:csrfmiddlewaretoken|api_key|password)["']?[^>]*?value=["'])[^"']*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyValue(
        QStringLiteral(R"((\\?["']?(?:api_key|password|csrfmiddlewaretoken)\\?["']?\s*[:=]\s*\\?["']?)[^"'\\&\s,}]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Both patterns need one of these names: most texts hold none, and a
    // search for them is far cheaper than the two replacements.
    static const QLatin1String names[] = {QLatin1String("api_key"), QLatin1String("password"),
                                          QLatin1String("csrfmiddlewaretoken")};
    if (std::none_of(std::begin(names), std::end(names),
                     [&](QLatin1String name) { return text.contains(name, Qt::CaseInsensitive); }))
        return text;
    QString out = text;
    out.replace(hiddenToken, QStringLiteral("\\1") + QLatin1String(mask));
    out.replace(keyValue, QStringLiteral("\\1") + QLatin1String(mask));
    return out;
}

} // namespace CredentialMasking
