#pragma once

#include <QObject>
#include <QString>

// The file side of the log file, used on one worker thread: every append
// opens the file again (so a deleted file comes back), writes, flushes and
// closes. Past the size limit the file becomes "<name>.1", replacing an
// older one, and a new file starts.
class LogFileAppender : public QObject {
    Q_OBJECT
public:
    LogFileAppender(QString directory, QString fileName, qint64 maxBytes);

    // Creates the folder and, unless it exists, the file (owner-only); the
    // file's path, or "" when that failed.
    QString open();
    void append(const QString& text);

private:
    void rotateFor(qint64 incoming);

    QString m_directory;
    QString m_fileName;
    QString m_path;
    qint64 m_maxBytes;
};
