/*
 * Sorts a clicked link into a download, a user card, a launch or nothing, then runs the matching
 * action. decide() only computes the decision from the link and the base URL; route() carries it
 * out, with the base URL taken from the launch actions.
 */
#include "core/widgets/message/link_router.h"

#include "core/utils/links.h"
#include "core/utils/spawn_guarded.h"
#include "core/widgets/message/rich_text_writer.h"

namespace {

const QString uploadsPrefix = QStringLiteral("/user_uploads/");

} // namespace

LinkRouter::LinkRouter(Actions actions) : m_actions(std::move(actions)) {}

LinkRouter::Decision LinkRouter::decide(const QString& link, const QString& baseUrl)
{
    QString trimmed = link.trimmed();
    const QString askFirstPrefix = QString::fromLatin1(RichTextWriter::askFirstLinkPrefix.data(),
                                                       qsizetype(RichTextWriter::askFirstLinkPrefix.size()));
    // The marker is stripped before the other checks, so a marked mention or upload link is still
    // recognised. The flag itself only reaches a Launch decision.
    const bool askFirst = trimmed.startsWith(askFirstPrefix);
    if (askFirst)
        trimmed = trimmed.mid(askFirstPrefix.size()).trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString mentionPrefix = QString::fromLatin1(RichTextWriter::mentionLinkPrefix.data(),
                                                      qsizetype(RichTextWriter::mentionLinkPrefix.size()));
    if (trimmed.startsWith(mentionPrefix)) {
        bool ok = false;
        const qint64 id = trimmed.mid(mentionPrefix.size()).toLongLong(&ok);
        // A mention link without a numeric id leads nowhere; it is not tried as a URL.
        if (!ok)
            return {};
        return {.kind = Decision::Kind::UserCard, .userId = id};
    }
    // A path relative to the server is taken as it stands, before any URL parsing.
    if (trimmed.startsWith(uploadsPrefix))
        return {.kind = Decision::Kind::Download, .downloadPath = trimmed};
    const std::optional<QUrl> url = parseUrlWithBase(trimmed, baseUrl);
    if (!url)
        return {};
    // A full URL into the server's own uploads becomes a download too. Only its encoded path is
    // kept, without host or query, so a blank in a file name appears as "%20".
    const QString path = url->path(QUrl::FullyEncoded);
    if (path.startsWith(uploadsPrefix) && isAllowedUrlScheme(*url, false) && !isExternalToBase(*url, baseUrl))
        return {.kind = Decision::Kind::Download, .downloadPath = path};
    if (!isAllowedUrlScheme(*url, true))
        return {};
    return {.kind = Decision::Kind::Launch, .url = *url, .askFirst = askFirst};
}

void LinkRouter::route(const QString& link)
{
    const Decision decision = decide(link, m_actions.launch.baseUrl);
    switch (decision.kind) {
    case Decision::Kind::Download:
        // An action that was not supplied makes its link do nothing.
        if (m_actions.download)
            m_actions.download(decision.downloadPath);
        return;
    case Decision::Kind::UserCard:
        if (m_actions.openUserCard)
            m_actions.openUserCard(decision.userId);
        return;
    case Decision::Kind::Launch:
        // The launch is a coroutine nobody awaits, so spawnGuarded() reports its failure under
        // this label.
        spawnGuarded(launchUrlSafely(m_actions.launch, decision.url, decision.askFirst),
                     QStringLiteral("message link"));
        return;
    case Decision::Kind::Nothing:
        return;
    }
}
