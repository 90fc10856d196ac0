/*
 * Builds the text of a shell script that swaps a staged program folder into place once the old
 * process has ended. text() puts the quoted values into variables at the top, and the fixed lines
 * after them use those variables in double quotes.
 */
#include "services/updater/posix_shell_script.h"

#include <QStringList>

QString PosixShellScript::quoted(const QString& value)
{
    // A single quote cannot be escaped inside single quotes, so it closes the word, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

QByteArray PosixShellScript::text(qint64 processId, const QString& stagingFolder, const QString& installFolder,
                                  const QString& executableName, const QString& scriptPath)
{
    // The staging folder is expected directly inside the install folder: with dst /opt/app and src
    // /opt/app/new, the first move carries it to /opt/app._corvane_old/new, which is what "staged"
    // names. An existing "old" folder rules out the swap, because mv would put dst inside it. The
    // empty last element ends the script with a newline.
    const QStringList lines{
        QStringLiteral("#!/bin/sh"),
        QStringLiteral("pid=") + quoted(QString::number(processId)),
        QStringLiteral("src=") + quoted(stagingFolder),
        QStringLiteral("dst=") + quoted(installFolder),
        QStringLiteral("exe=") + quoted(executableName),
        QStringLiteral("self=") + quoted(scriptPath),
        QStringLiteral("while kill -0 \"$pid\" 2>/dev/null; do sleep 1; done"),
        QStringLiteral("old=\"$dst._corvane_old\""),
        QStringLiteral("staged=\"$old/${src##*/}\""),
        QStringLiteral("swapped=0"),
        QStringLiteral("if [ -w \"$(dirname \"$dst\")\" ] && [ ! -e \"$old\" ] && mv \"$dst\" \"$old\"; then"),
        QStringLiteral("  if mv \"$staged\" \"$dst\"; then"),
        QStringLiteral("    swapped=1"),
        QStringLiteral("  else"),
        QStringLiteral("    mv \"$old\" \"$dst\""),
        QStringLiteral("  fi"),
        QStringLiteral("fi"),
        QStringLiteral("if [ \"$swapped\" = 0 ]; then"),
        QStringLiteral("  cp -a \"$src/.\" \"$dst/\""),
        QStringLiteral("  rm -rf \"$src\""),
        QStringLiteral("fi"),
        QStringLiteral("cd \"$dst\" && \"$dst/$exe\" </dev/null >/dev/null 2>&1 &"),
        QStringLiteral("rm -rf \"$old\""),
        QStringLiteral("rm -f \"$self\""),
        QString(),
    };
    return lines.join(QLatin1Char('\n')).toUtf8();
}
