#pragma once

#include <QImage>
#include <QMutex>
#include <QQuickImageResponse>
#include <QSize>
#include <QString>
#include <memory>

// What an image reader thread's response and the UI thread's fetch share.
// The mutex keeps the response alive while the fetch reports to it.
struct AsyncImageJob {
    QMutex mutex;
    QQuickImageResponse* response = nullptr;
    QImage image;
    QString error;
    QSize requestedSize;

    // A response bound to a new job.
    static QQuickImageResponse* makeResponse(const std::shared_ptr<AsyncImageJob>& job);
    // Decodes `bytes` (scaled to the requested size) or reports why not.
    static void finishWithBytes(const std::shared_ptr<AsyncImageJob>& job, const QByteArray& bytes, const QString& what);
    // The same on a pool thread: a fetch resumes on the UI thread, and a
    // decode there delays whatever the window draws next.
    static void finishWithBytesElsewhere(std::shared_ptr<AsyncImageJob> job, QByteArray bytes, QString what);
    static void finish(const std::shared_ptr<AsyncImageJob>& job, QImage image, QString error);
};
