/*
 * Carries a decoded image or an error from the thread that produced it to the response Qt Quick is
 * waiting on. makeResponse ties a response to a job, the finishWith functions decode and shrink,
 * and finish publishes the result under the job's mutex. The job is reference counted, so a fetch
 * can still finish after its response has been deleted.
 */
#include "services/images/async_image_job.h"

#include "services/images/image_format_sniffer.h"

#include <QQuickTextureFactory>
#include <QThreadPool>

namespace {

class AsyncImageResponse : public QQuickImageResponse {
public:
    // The back pointer is set without the lock, so the response must be made before the job
    // reaches another thread.
    explicit AsyncImageResponse(std::shared_ptr<AsyncImageJob> job) : m_job(std::move(job)) { m_job->response = this; }

    ~AsyncImageResponse() override
    {
        // Waits for a finish() in progress. Later ones find a null pointer and emit nothing.
        QMutexLocker lock(&m_job->mutex);
        m_job->response = nullptr;
    }

    QQuickTextureFactory* textureFactory() const override
    {
        QMutexLocker lock(&m_job->mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_job->image);
    }

    QString errorString() const override
    {
        QMutexLocker lock(&m_job->mutex);
        return m_job->error;
    }

private:
    std::shared_ptr<AsyncImageJob> m_job;
};

} // namespace

QQuickImageResponse* AsyncImageJob::makeResponse(const std::shared_ptr<AsyncImageJob>& job)
{
    return new AsyncImageResponse(job);
}

void AsyncImageJob::finishWithBytes(const std::shared_ptr<AsyncImageJob>& job, const QByteArray& bytes, const QString& what)
{
    // With the format named, the reader loads at most that one plugin.
    const QByteArray format = sniffImageFormat(bytes);
    QImage image = format.isEmpty() ? QImage() : QImage::fromData(bytes, format.constData());
    // An unrecognised format, or a failed decode with the named one, gets a second try in which Qt
    // probes the formats itself.
    if (image.isNull())
        image = QImage::fromData(bytes);
    if (image.isNull()) {
        finish(job, {}, QStringLiteral("Not an image: ") + what);
        return;
    }
    // Covers the size asked for, and is only ever made smaller: a larger
    // copy would hold more memory and show no more detail.
    if (job->requestedSize.isValid() && !job->requestedSize.isEmpty()) {
        // A 400x200 image asked for at 100x100 gives 200x100 and is shrunk; a 50x50 one gives
        // 100x100 and stays as it is.
        const QSize covering = image.size().scaled(job->requestedSize, Qt::KeepAspectRatioByExpanding);
        if (covering.width() < image.width())
            image = image.scaled(covering, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    finish(job, std::move(image), {});
}

void AsyncImageJob::finishWithBytesElsewhere(std::shared_ptr<AsyncImageJob> job, QByteArray bytes, QString what)
{
    QThreadPool::globalInstance()->start([job = std::move(job), bytes = std::move(bytes), what = std::move(what)] {
        finishWithBytes(job, bytes, what);
    });
}

void AsyncImageJob::finish(const std::shared_ptr<AsyncImageJob>& job, QImage image, QString error)
{
    QMutexLocker lock(&job->mutex);
    job->image = std::move(image);
    job->error = std::move(error);
    // Emitted under the lock so the response cannot be destroyed between the check and the signal.
    // The mutex is not recursive, so a slot called directly from here must not take it.
    if (job->response)
        Q_EMIT job->response->finished();
}
