/*
 * Checks that sniffImageFormat names a format from leading bytes and that AsyncImageJob uses image
 * data correctly. A job is shared state: decoding leaves either an image or an error in it, and a
 * response made from the job signals when it is done. finishWithBytes decodes before it returns,
 * while finishWithBytesElsewhere does so on another thread, so its result is read under the job's
 * mutex.
 */
#include "services/images/async_image_job.h"
#include "services/images/image_format_sniffer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

// Gives an empty array if Qt cannot write the format, so callers that depend on the bytes check
// for that.
QByteArray encoded(const char* format)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The image-format plugins this process has mapped, by file name.
QStringList mappedFormatPlugins()
{
    // Linux lists the mapped libraries here. Where the file cannot be opened the result is empty
    // both before and after, and the two compare equal.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (!line.contains("/imageformats/"))
            continue;
        const QString name = QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
        // A library is mapped in several segments with a line for each, so its name is kept once.
        if (!plugins.contains(name))
            plugins.append(name);
    }
    return plugins;
}

} // namespace

class TestImageFormatSniffer : public QObject {
    Q_OBJECT

private slots:
    void namesTheFormatFromTheFirstBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << encoded("png") << QByteArray("png");
        QTest::newRow("bmp") << encoded("bmp") << QByteArray("bmp");
        // The length is given because the data holds a zero byte, at which a plain literal would
        // be cut off.
        QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10) << QByteArray("jpeg");
        QTest::newRow("gif87") << QByteArray("GIF87a\x01\x00") << QByteArray("gif");
        QTest::newRow("gif89") << QByteArray("GIF89a\x01\x00") << QByteArray("gif");
        QTest::newRow("webp") << QByteArray("RIFF\x24\x00\x00\x00WEBPVP8 ", 16) << QByteArray("webp");
        // Differs from the row above in the type at bytes 8 to 11, so RIFF alone must not be taken
        // for WebP.
        QTest::newRow("riff but not webp") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) << QByteArray();
        QTest::newRow("svg text") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << QByteArray();
        // Three bytes of the eight-byte PNG signature are too few to decide, and the sniffer must
        // not read past them.
        QTest::newRow("cut short png") << QByteArray("\x89PN") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    void namesTheFormatFromTheFirstBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QCOMPARE(sniffImageFormat(bytes), format);
    }

    // A PNG decodes with no plugin at all, and an image whose first bytes
    // are not recognised still decodes by the reader's own detection.
    void decodingLoadsNoPluginItDoesNotNeed()
    {
        const QByteArray png = encoded("png");
        QVERIFY(!png.isEmpty());
        // Taken after encoding, so a plugin loaded by that step is not blamed on the decoding.
        const QStringList before = mappedFormatPlugins();

        auto job = std::make_shared<AsyncImageJob>();
        AsyncImageJob::finishWithBytes(job, png, QStringLiteral("a png"));
        QCOMPARE(job->image.size(), QSize(8, 6));
        QCOMPARE(mappedFormatPlugins(), before);

        auto unnamed = std::make_shared<AsyncImageJob>();
        // A plain-text 2 by 2 bitmap, which needs the fallback to the reader's own detection.
        AsyncImageJob::finishWithBytes(unnamed, QByteArray("P1\n2 2\n0 1\n1 0\n"), QStringLiteral("a pbm"));
        QCOMPARE(unnamed->image.size(), QSize(2, 2));

        auto broken = std::make_shared<AsyncImageJob>();
        // The signature is a valid PNG one, so the format is recognised and it is the decoding
        // that fails. The error then carries the label passed in.
        AsyncImageJob::finishWithBytes(broken, QByteArray("\x89PNG\r\n\x1a\nnot really", 18), QStringLiteral("junk"));
        QVERIFY(broken->image.isNull());
        QCOMPARE(broken->error, QStringLiteral("Not an image: junk"));
    }

    // A fetched image decodes off the thread that fetched it, and its
    // response still hears of it once, image in hand.
    void decodingElsewhereLeavesTheCallersThreadFree()
    {
        auto job = std::make_shared<AsyncImageJob>();
        // Made before the work starts, so its finished signal cannot be missed.
        std::unique_ptr<QQuickImageResponse> response(AsyncImageJob::makeResponse(job));
        QAtomicPointer<QThread> finishedOn;
        QAtomicInt finishes = 0;
        // The direct connection runs the lambda on the emitting thread, which is the one to
        // identify. A queued call would run on the response's thread and always report the test's
        // own.
        QObject::connect(
            response.get(), &QQuickImageResponse::finished, response.get(),
            [&] {
                finishedOn.storeRelease(QThread::currentThread());
                // Counted after the thread is stored, so once the test sees 1, finishedOn is set.
                finishes.fetchAndAddRelease(1);
            },
            Qt::DirectConnection);

        AsyncImageJob::finishWithBytesElsewhere(job, encoded("png"), QStringLiteral("a png"));
        QTRY_COMPARE(finishes.loadAcquire(), 1);
        QVERIFY(finishedOn.loadAcquire() != QThread::currentThread());
        // Declared after the job and the response, so the mutex is released before either is
        // destroyed.
        QMutexLocker lock(&job->mutex);
        QCOMPARE(job->image.size(), QSize(8, 6));
    }
};

QTEST_GUILESS_MAIN(TestImageFormatSniffer)
#include "tst_image_format_sniffer.moc"
