/*
 * Turns link texts into URLs, classifies them by scheme and origin, compares a link's visible text
 * with its target, and pulls href values out of message HTML. The predicates share two helpers,
 * one for web schemes and one for default ports, so they agree on what counts as http(s) and as
 * the same port. Text comparison runs in two steps: the text is first read as an address, then
 * compared by the rules of its scheme. HTML extraction decodes entities before any URL is parsed.
 * The functions keep no state besides patterns and a table built once.
 */
#include "core/utils/links.h"

#include "core/config/app_constants.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int effectivePort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Every href="..." value of the HTML, in order, entity-decoded.
QStringList hrefValues(const QString& html)
{
    // Matches only double-quoted, non-empty values; static, so the pattern is compiled once.
    static const QRegularExpression href(QStringLiteral(R"re(href="([^"]+)")re"));
    QStringList values;
    for (auto it = href.globalMatch(html); it.hasNext();)
        values.append(decodeHtmlEntities(it.next().captured(1)));
    return values;
}

} // namespace

std::optional<QUrl> parseUrlWithBase(const std::optional<QString>& text, const QString& baseUrl)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed);
    if (!url.isValid())
        return std::nullopt;
    // A link with its own scheme is returned without looking at the base, so an unusable base only
    // matters for relative links.
    if (!url.scheme().isEmpty())
        return url;
    const QUrl base(baseUrl);
    if (!base.isValid() || base.scheme().isEmpty())
        return std::nullopt;
    return base.resolved(url);
}

std::optional<QUrl> parseUrlWithBase(const std::optional<QString>& text)
{
    return parseUrlWithBase(text, AppConstants::baseUrl());
}

bool isAllowedUrlScheme(const QUrl& url, bool allowContactSchemes)
{
    const QString scheme = url.scheme().toLower();
    if (isWebScheme(scheme))
        return true;
    return allowContactSchemes && (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"));
}

bool isExternalToBase(const QUrl& url, const QString& baseUrl)
{
    if (!isWebScheme(url.scheme().toLower()))
        return false;
    const QUrl base(baseUrl);
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty())
        return true;
    return url.host().toLower() != base.host().toLower() || effectivePort(url) != effectivePort(base);
}

bool isExternalToBase(const QUrl& url)
{
    return isExternalToBase(url, AppConstants::baseUrl());
}

bool isContactScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("mailto") || scheme == QLatin1String("tel");
}

namespace {

// The address a link's text names; `schemeless` when the text left the
// scheme out ("example.com/a").
std::optional<QUrl> addressInText(const QString& text, bool& schemeless)
{
    // The part before "@" may hold no colon or slash, so a full URL with user info does not pass
    // for an e-mail address.
    static const QRegularExpression email(QStringLiteral(R"(^[^@\s/:]+@[^@\s/]+\.[^@\s/]+$)"));
    // Needs a dot and a last label of two or more characters that starts with a letter:
    // "example.com:8080/a" matches, while "1.2" and "e.g" do not.
    static const QRegularExpression host(
        QStringLiteral(R"(^(?:[\p{L}\p{N}_-]+\.)+\p{L}[\p{L}\p{N}-]+(?::\d+)?(?:[/?#]\S*)?$)"));
    schemeless = false;
    const QString trimmed = text.trimmed();
    // White space inside the text means it is prose, not an address.
    if (trimmed.isEmpty() || trimmed.contains(QRegularExpression(QStringLiteral("\\s"))))
        return std::nullopt;
    if (trimmed.contains(QLatin1String("://")) || trimmed.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        const QUrl url(trimmed);
        return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
    }
    if (email.match(trimmed).hasMatch())
        return QUrl(QStringLiteral("mailto:") + trimmed);
    if (host.match(trimmed).hasMatch()) {
        schemeless = true;
        const QUrl url(QStringLiteral("http://") + trimmed);
        return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
    }
    return std::nullopt;
}

QString withoutTrailingSlash(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Reduces a phone number to its digits and plus signs, so that "+1-555-0100" and "+1.555.0100"
// both compare as "+15550100".
QString dialled(const QString& number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit() || c == QLatin1Char('+'))
            digits += c;
    }
    return digits;
}

bool sameWebAddress(const QUrl& named, const QUrl& target, bool schemeless)
{
    if (!isWebScheme(target.scheme().toLower()) || named.host().toLower() != target.host().toLower())
        return false;
    if (!schemeless && named.scheme().toLower() != target.scheme().toLower())
        return false;
    if ((!schemeless || named.port() != -1) && effectivePort(named) != effectivePort(target))
        return false;
    // Trailing slashes do not count: "/a/" and "/a" are equal, and "/" becomes empty, which the
    // next test treats as naming only the host.
    const QString path = withoutTrailingSlash(named.path(QUrl::FullyDecoded));
    if (path.isEmpty() && !named.hasQuery() && !named.hasFragment())
        return true;
    // The query must match exactly, but a fragment in the target is ignored when the text has
    // none.
    return path == withoutTrailingSlash(target.path(QUrl::FullyDecoded))
        && named.query(QUrl::FullyDecoded) == target.query(QUrl::FullyDecoded)
        && (!named.hasFragment() || named.fragment(QUrl::FullyDecoded) == target.fragment(QUrl::FullyDecoded));
}

} // namespace

bool linkTextNamesOtherAddress(const QString& text, const QUrl& target)
{
    bool schemeless = false;
    const std::optional<QUrl> named = addressInText(text, schemeless);
    if (!named)
        return false;
    const QString scheme = named->scheme().toLower();
    if (scheme == QLatin1String("mailto")) {
        return target.scheme().toLower() != scheme
            || named->path(QUrl::FullyDecoded).toLower() != target.path(QUrl::FullyDecoded).toLower()
            || named->query(QUrl::FullyDecoded) != target.query(QUrl::FullyDecoded);
    }
    if (scheme == QLatin1String("tel"))
        return target.scheme().toLower() != scheme || dialled(named->path()) != dialled(target.path());
    if (!isWebScheme(scheme))
        return true;
    return !sameWebAddress(*named, target, schemeless);
}

bool isOwnSecurePage(const QUrl& url, const QString& baseUrl)
{
    const QUrl base(baseUrl.trimmed());
    const QString scheme = url.scheme().toLower();
    // Both hosts must be present before they are compared; otherwise two empty ones would be
    // equal.
    if (!url.isValid() || url.host().isEmpty() || !base.isValid() || base.host().isEmpty())
        return false;
    const QString host = url.host().toLower();
    // QUrl gives an IPv6 host without its brackets, hence "::1". The pattern is anchored at both
    // ends, so a name such as "127.0.0.1.example.com" is not taken for loopback.
    const bool loopback = host == QLatin1String("localhost") || host == QLatin1String("::1")
        || QRegularExpression(QStringLiteral("^127\\.\\d+\\.\\d+\\.\\d+$")).match(host).hasMatch();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && loopback))
        return false;
    // The scheme must equal the base's too, so an https page does not match an http loopback base.
    // An address carrying user info is refused even on the right origin.
    return scheme == base.scheme().toLower() && host == base.host().toLower() && effectivePort(url) == effectivePort(base)
        && url.userInfo().isEmpty();
}

QString extractMeetingLink(const QString& html, const QString& baseUrl)
{
    for (const QString& link : hrefValues(html)) {
        // Resolving only serves to test the scheme; the link itself is returned as the HTML has
        // it, so a relative one stays relative.
        const std::optional<QUrl> url = parseUrlWithBase(link, baseUrl);
        if (url && isWebScheme(url->scheme().toLower()))
            return link;
    }
    return {};
}

QString extractMeetingLink(const QString& html)
{
    return extractMeetingLink(html, AppConstants::baseUrl());
}

QString extractMeetingName(const QString& html)
{
    const QStringList links = hrefValues(html);
    if (links.isEmpty())
        return {};
    const QUrl url(links.first());
    if (!url.isValid())
        return {};
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return {};
    // The part after the last slash: "/call/room1" gives "room1", and a path ending in a slash
    // gives "".
    return path.section(QLatin1Char('/'), -1);
}

QString decodeHtmlEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    // The digit limits keep each number within a uint: at most 9999999 in decimal and 0xFFFFFF in
    // hex. Names are case-sensitive in the table below, so "&AMP;" stays as written.
    static const QRegularExpression reference(QStringLiteral(R"(&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]+);)"));
    QString result;
    qsizetype copied = 0;
    // One pass over the source text, never over the result: "&amp;lt;" gives "&lt;" and is not
    // decoded again to "<".
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        QString replacement;
        if (name.startsWith(QLatin1Char('#'))) {
            const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
            bool ok = false;
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // Null, surrogates and values beyond Unicode are not characters.
            if (ok && code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else {
            static const QHash<QString, QString> named{
                {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
                {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
                {QStringLiteral("apos"), QStringLiteral("'")},
            };
            replacement = named.value(name);
        }
        // `copied` stays put here, so the reference goes out with the next stretch of text. In
        // "a&foo;b&amp;c" the second match copies "a&foo;b", adds "&" and moves `copied` to 12,
        // leaving "c" for the end.
        if (replacement.isEmpty())
            continue; // left as written
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        result += replacement;
        copied = match.capturedEnd();
    }
    result += QStringView(text).mid(copied);
    return result;
}
