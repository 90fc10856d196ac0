/*
 * Checks the text of the scripts that finish an update and the quoting of values put into them.
 * The two Windows texts are compared whole with expected strings, so a changed command, order or
 * line ending fails the test, and no Windows is needed. The POSIX quoting is tested by its effect
 * instead: a real /bin/sh reads the quoted word and prints it back.
 */
#include "services/updater/posix_shell_script.h"
#include "services/updater/windows_batch_script.h"

#include <QProcess>
#include <QtTest>

class TstUpdateScripts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void batch_data();
    void batch();
    void scriptHost_data();
    void scriptHost();
    void shellQuoting_data();
    void shellQuoting();
};

void TstUpdateScripts::batch_data()
{
    QTest::addColumn<QString>("install");
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("installInFile");  // as the set lines carry it

    QTest::newRow("plain") << "C:\\Apps\\Halvory" << "halvory.exe" << "C:\\Apps\\Halvory";
    // In a batch file "%" starts a variable, and "%%" stands for one plain "%". Without the
    // doubling, %PATH% in a folder name would be replaced by the variable's value.
    QTest::newRow("percent") << "C:\\100%\\%PATH%" << "a%b.exe" << "C:\\100%%\\%%PATH%%";
    // Inside the quotes of set "DST=..." an ampersand does not separate commands, so it stays as
    // it is.
    QTest::newRow("ampersand") << "C:\\R&D\\Halvory" << "halvory.exe" << "C:\\R&D\\Halvory";
    QTest::newRow("(x86) and space") << "C:\\Program Files (x86)\\Halvory" << "halvory.exe"
                                     << "C:\\Program Files (x86)\\Halvory";
    QTest::newRow("Cyrillic") << QStringLiteral("C:\\Users\\Пётр\\Программы") << "halvory.exe"
                              << QStringLiteral("C:\\Users\\Пётр\\Программы");
}

void TstUpdateScripts::batch()
{
    QFETCH(QString, install);
    QFETCH(QString, exe);
    QFETCH(QString, installInFile);

    const QString staging = install + QStringLiteral("\\_update_staging");
    const QString exeInFile = QString(exe).replace(QStringLiteral("%"), QStringLiteral("%%"));
    // The batch loops while find still sees the process id in the output of tasklist, since files
    // of a running program cannot be overwritten. Only then does it copy the staged files, start
    // the program and remove the staging folder. Deleting itself comes last, as cmd reads a batch
    // file while running it.
    const QString expected = QStringLiteral("@echo off\r\n"
                                            "setlocal\r\n"
                                            "set \"PID=1234\"\r\n"
                                            "set \"SRC=")
                           + installInFile + QStringLiteral("\\_update_staging\"\r\n"
                                                            "set \"DST=")
                           + installInFile + QStringLiteral("\"\r\n"
                                                            "set \"EXE=")
                           + exeInFile
                           + QStringLiteral("\"\r\n"
                                            ":wait\r\n"
                                            "tasklist /FI \"PID eq %PID%\" | find \"%PID%\" >nul\r\n"
                                            "if not errorlevel 1 (\r\n"
                                            "  timeout /T 1 /NOBREAK >nul\r\n"
                                            "  goto wait\r\n"
                                            ")\r\n"
                                            "xcopy \"%SRC%\\*\" \"%DST%\\\" /E /H /C /I /Y >nul\r\n"
                                            "start \"\" \"%DST%\\%EXE%\"\r\n"
                                            "rmdir /S /Q \"%SRC%\"\r\n"
                                            "del \"%~f0\"\r\n");
    QCOMPARE(QString::fromUtf8(WindowsBatchScript::batchText(1234, staging, install, exe)), expected);
}

void TstUpdateScripts::scriptHost_data()
{
    QTest::addColumn<QString>("batch");
    QTest::newRow("plain") << "C:\\Apps\\Halvory\\_corvane_update_1.bat";
    QTest::newRow("ampersand and brackets") << "C:\\R&D (x86)\\_corvane_update_1.bat";
    QTest::newRow("percent and Cyrillic") << QStringLiteral("C:\\Пётр 100%\\_corvane_update_1.bat");
}

void TstUpdateScripts::scriptHost()
{
    // Within a VBScript string two quotes give one, so four before the path and four after it
    // leave two on each side. cmd drops the outer pair, and the inner one keeps "R&D (x86)"
    // together as one path.
    QFETCH(QString, batch);
    // VBScript doubles each quote: the command run is cmd /c ""<path>"".
    const QString expected = QStringLiteral("Set shell = CreateObject(\"WScript.Shell\")\r\n"
                                            "shell.Run \"cmd /c \"\"\"\"")
                           + batch
                           + QStringLiteral("\"\"\"\"\", 0, False\r\n"
                                            "Set fso = CreateObject(\"Scripting.FileSystemObject\")\r\n"
                                            "fso.DeleteFile WScript.ScriptFullName, True\r\n");
    const QByteArray text = WindowsBatchScript::scriptHostText(batch);
    QCOMPARE(QString::fromUtf8(text), expected);
    // Counted in the raw bytes: four lines, the last one ended as well.
    QCOMPARE(text.count("\r\n"), 4);
}

void TstUpdateScripts::shellQuoting_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("space") << "/opt/my apps/x";
    // Nothing can be escaped inside a single-quoted shell word, so a quote in the value needs
    // treatment of its own.
    QTest::newRow("quote") << "/opt/it's/x";
    // Read unquoted, $HOME would be expanded and `id` would be run.
    QTest::newRow("dollar and backtick") << "/opt/$HOME/`id`/x";
    QTest::newRow("Cyrillic and newline") << QStringLiteral("/opt/Пётр\nx");
}

// The shell reads every quoted word back as exactly the value.
void TstUpdateScripts::shellQuoting()
{
    QFETCH(QString, value);
    QProcess shell;
    // The value is an argument and not the format, and %s adds no newline, so the output is the
    // word itself. If the quoting let it split, printf would join the parts without the blank:
    // "/opt/my apps/x" would come back as "/opt/myapps/x".
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("printf %s ") + PosixShellScript::quoted(value)});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), value);
}

QTEST_GUILESS_MAIN(TstUpdateScripts)
#include "tst_update_scripts.moc"
