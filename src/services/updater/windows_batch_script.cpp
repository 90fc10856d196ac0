#include "services/updater/windows_batch_script.h"

#include <QStringList>

namespace {

QByteArray joined(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// A value inside `set "NAME=..."`: the quotes keep "&", "(" and ")"
// literal; "%" would still expand, so it is doubled.
QString setValue(const QString& value)
{
    return QString(value).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

} // namespace

QByteArray WindowsBatchScript::batchText(qint64 processId, const QString& stagingFolder, const QString& installFolder,
                                         const QString& executableName)
{
    return joined({
        QStringLiteral("@echo off"),
        QStringLiteral("setlocal"),
        QStringLiteral("set \"PID=%1\"").arg(processId),
        QStringLiteral("set \"SRC=") + setValue(stagingFolder) + QStringLiteral("\""),
        QStringLiteral("set \"DST=") + setValue(installFolder) + QStringLiteral("\""),
        QStringLiteral("set \"EXE=") + setValue(executableName) + QStringLiteral("\""),
        QStringLiteral(":wait"),
        QStringLiteral("tasklist /FI \"PID eq %PID%\" | find \"%PID%\" >nul"),
        QStringLiteral("if not errorlevel 1 ("),
        QStringLiteral("  timeout /T 1 /NOBREAK >nul"),
        QStringLiteral("  goto wait"),
        QStringLiteral(")"),
        QStringLiteral("xcopy \"%SRC%\\*\" \"%DST%\\\" /E /H /C /I /Y >nul"),
        QStringLiteral("start \"\" \"%DST%\\%EXE%\""),
        QStringLiteral("rmdir /S /Q \"%SRC%\""),
        QStringLiteral("del \"%~f0\""),
        QString(),
    });
}

QByteArray WindowsBatchScript::scriptHostText(const QString& batchPath)
{
    // cmd /c strips the outer pair of quotes of its command line, so the
    // path goes in two pairs: `cmd /c ""<path>""` (each doubled for VBScript).
    QString path = batchPath;
    path.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return joined({
        QStringLiteral("Set shell = CreateObject(\"WScript.Shell\")"),
        QStringLiteral("shell.Run \"cmd /c \"\"\"\"") + path + QStringLiteral("\"\"\"\"\", 0, False"),
        QStringLiteral("Set fso = CreateObject(\"Scripting.FileSystemObject\")"),
        QStringLiteral("fso.DeleteFile WScript.ScriptFullName, True"),
        QString(),
    });
}
