/*
 * Walks a folder, keeps the files whose names end in one of a rule's suffixes and matches the
 * rule's pattern against their text line by line. hitsUnder does the reading, hands the text of a
 * file to hitsIn and puts the relative path before the hits it gets back; the three factories just
 * fill in a rule. As lines are matched apart, a construct split over two lines gives no hit.
 */
#include "house/source_rule_scan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

QStringList SourceRule::hitsIn(const QString& text) const
{
    const QRegularExpression expression(pattern);
    QStringList hits;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (expression.match(lines[i]).hasMatch())
            hits.append(QStringLiteral("%1: %2").arg(i + 1).arg(lines[i].trimmed()));
    }
    return hits;
}

QStringList SourceRule::hitsUnder(const QString& folder) const
{
    QStringList hits;
    const QDir root(folder);
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const bool read = std::any_of(suffixes.cbegin(), suffixes.cend(),
                                      [&path](const QString& suffix) { return path.endsWith(suffix); });
        if (!read)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        for (const QString& hit : hitsIn(QString::fromUtf8(file.readAll())))
            hits.append(root.relativeFilePath(path) + QLatin1Char(':') + hit);
    }
    // QDirIterator promises no order, so sorting keeps the list the same between runs. It compares
    // text: a.h:10 comes before a.h:2.
    hits.sort();
    return hits;
}

SourceRule SourceRule::stringConnections()
{
    return {QStringLiteral("string connections"), {QStringLiteral(".cpp"), QStringLiteral(".h")},
            QStringLiteral(R"((?<![\w])(SIGNAL|SLOT)\s*\()")};
}

SourceRule SourceRule::conversationHolderCasts()
{
    return {QStringLiteral("conversation holder casts"), {QStringLiteral(".cpp"), QStringLiteral(".h")},
            QStringLiteral(R"(\b(qobject_cast|dynamic_cast)\s*<\s*(const\s+)?(ChatCubit|ChannelChatCubit)\s*\*)")};
}

SourceRule SourceRule::enumNumbersInQml()
{
    const QString named = QStringLiteral(R"([\w.]*(kind|Kind|type|Type))");
    const QString compared = QStringLiteral(R"(\s*(===|!==|==|!=)\s*)");
    const QString number = QStringLiteral(R"(-?\d+)");
    // Both orders count: "kind === 0" matches the first half, "2 !== entry.chatType" the second.
    return {QStringLiteral("enum numbers in QML"), {QStringLiteral(".qml")},
            QStringLiteral(R"(\b%1%2%3\b|\b%3%2%1\b)").arg(named, compared, number)};
}
