/*
 * Builds the video player's settings: fixed options for a player, a protocol whitelist for one
 * medium, and HTTP header fields in two shapes.
 */
#include "services/video/media_player_options.h"

#include <QByteArrayList>

MediaPlayerOptions mediaPlayerOptions()
{
    return {
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"input-default-bindings", "no"},
        {"demuxer-max-bytes", "32MiB"},
        {"demuxer-max-back-bytes", "32MiB"},
        {"title", "Corvane Video"},
        {"msg-level", "all=error"},
        {"access-references", "no"},
        {"load-unsafe-playlists", "no"},
    };
}

QStringList allowedProtocols(const QUrl& media)
{
    QStringList protocols{QStringLiteral("udp"), QStringLiteral("rtp"), QStringLiteral("tcp"), QStringLiteral("tls"),
                          QStringLiteral("data"), QStringLiteral("http"), QStringLiteral("https"),
                          QStringLiteral("crypto")};
    if (media.isLocalFile())
        protocols.insert(5, QStringLiteral("file"));
    return protocols;
}

MediaPlayerOptions mediaFileOptions(const QUrl& media)
{
    // The brackets keep the list together as one value; without them its commas would separate
    // further demuxer options.
    return {{"demuxer-lavf-o", "protocol_whitelist=[" + allowedProtocols(media).join(u',').toUtf8() + "]"}};
}

QStringList playerHeaderFields(const HttpHeaders& headers)
{
    QStringList fields;
    for (const auto& [name, value] : headers)
        fields << QString::fromUtf8(name + ": " + value);
    return fields;
}

QByteArray perFileHeaderFields(const HttpHeaders& headers)
{
    QByteArrayList entries;
    for (const QString& field : playerHeaderFields(headers)) {
        QByteArray entry = field.toUtf8();
        // Only the offending field is dropped; the others are still sent.
        if (entry.contains('\\') || entry.contains('\n') || entry.contains('\r'))
            continue;
        // "Accept: a,b" becomes "Accept: a\,b", since a bare comma starts the next field. Fields
        // with backslashes of their own are gone by now, so each backslash in the result is an
        // escape.
        entries << entry.replace(',', "\\,");
    }
    return entries.join(',');
}
