#pragma once

#include <QString>
#include <QStringList>

// How every player of the program is set up: one demuxer buffer, quiet logs,
// and only the protocols a video attachment can arrive by.
struct VideoEngineSettings {
    qint64 bufferBytes = 32 * 1024 * 1024;
    QString logLevel = QStringLiteral("error");
    QStringList protocolWhitelist{QStringLiteral("udp"),  QStringLiteral("rtp"),  QStringLiteral("tcp"),
                                  QStringLiteral("tls"),  QStringLiteral("data"), QStringLiteral("file"),
                                  QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("crypto")};
};
