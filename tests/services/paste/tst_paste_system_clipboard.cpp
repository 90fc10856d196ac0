/*
 * Puts images, file URLs and text on the display's clipboard and checks what the paste service
 * makes of them. Each test fills a QMimeData, hands it to the clipboard, runs one capture to its
 * end and compares the kind and contents of the result. In these cases an image or a copied PDF
 * wins over the text beside it, and the text wins over a file of another type. The clipboard is
 * shared by the whole desktop session, so the tests need a display, and they clear it after
 * themselves.
 */
#include "services/paste/paste_capture_service.h"
#include "services/paste/system_clipboard_reader.h"
#include "support/task_helpers.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

// The paste through the real clipboard of the display.
class TestPasteSystemClipboard : public QObject {
    Q_OBJECT

private:
    PasteCaptureService m_service{std::make_shared<SystemClipboardReader>()};
    // Folders a capture made on disk during the current test. A test adds its folder here and
    // cleanup() removes it.
    QStringList m_created;

    // Encodes an 8 by 6 red image in memory. The size is what the image test finds again after
    // decoding the pasted bytes.
    static QByteArray pngBytes()
    {
        QImage image(8, 6, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private Q_SLOTS:
    void cleanup()
    {
        // Qt Test calls cleanup() after each test function, also after a failed check, so neither
        // files nor clipboard contents reach the next test.
        for (const QString& folder : std::as_const(m_created))
            QDir(folder).removeRecursively();
        m_created.clear();
        QGuiApplication::clipboard()->clear();
    }

    void imageWithTextGivesTheImage()
    {
        // The clipboard takes ownership of the QMimeData in setMimeData(), so it is created with
        // new and not deleted here.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), pngBytes());
        data->setText(QStringLiteral("a caption"));
        QGuiApplication::clipboard()->setMimeData(data);
        const PasteCapture result = runTask(m_service.captureNow());
        QCOMPARE(result.kind, PasteCapture::Kind::image);
        QCOMPARE(result.file.name, QStringLiteral("pasted_image.png"));
        QVERIFY(result.file.contents);
        QCOMPARE(QImage::fromData(*result.file.contents).size(), QSize(8, 6));
        QCOMPARE(result.file.size, result.file.contents->size());
    }

    // A bitmap offered only decoded (as a screenshot key leaves it on
    // Windows) is pasted as a PNG image; a text beside it stays unused.
    void decodedImageGivesAPng()
    {
        auto* data = new QMimeData;
        QImage image(5, 7, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        data->setImageData(image);
        data->setText(QStringLiteral("a caption"));
        QGuiApplication::clipboard()->setMimeData(data);
        const PasteCapture result = runTask(m_service.captureNow());
        QCOMPARE(result.kind, PasteCapture::Kind::image);
        QCOMPARE(result.file.name, QStringLiteral("pasted_image.png"));
        QVERIFY(result.file.contents);
        // Naming the format makes the decoder take the bytes as PNG. PNG is lossless, so the
        // colour of a pixel can be compared exactly.
        const QImage pasted = QImage::fromData(*result.file.contents, "PNG");
        QCOMPARE(pasted.size(), QSize(5, 7));
        QCOMPARE(pasted.pixelColor(2, 3), QColor(Qt::darkCyan));
    }

    // A file manager copies a file as its URL (and its path as text): the
    // copy is taken from the file itself.
    void copiedLocalPdfGivesItsTemporaryCopy()
    {
        QTemporaryDir source;
        QVERIFY(source.isValid());
        const QString path = source.filePath(QStringLiteral("report.pdf"));
        // 9 bytes of header, 700 * 1024 = 716800 of filling and 7 of trailer make 716816 bytes.
        // QByteArray does no formatting, so both percent signs of the trailer stay.
        const QByteArray content = QByteArray("%PDF-1.4\n") + QByteArray(700 * 1024, 'p') + "\n%%EOF\n";
        {
            // The inner scope closes the file, so all of its bytes are written before the capture
            // reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        data->setText(path);
        QGuiApplication::clipboard()->setMimeData(data);
        const PasteCapture result = runTask(m_service.captureNow());
        QCOMPARE(result.kind, PasteCapture::Kind::document);
        QVERIFY(result.file.path);
        // Noted ahead of the remaining checks: a failing QCOMPARE or QVERIFY returns from the
        // function at once, and the folder would otherwise stay on disk.
        m_created << QFileInfo(*result.file.path).absolutePath();
        QCOMPARE(result.file.name, QStringLiteral("report.pdf"));
        QVERIFY(QFileInfo(*result.file.path).absolutePath() != source.path());
        QVERIFY(QFileInfo(*result.file.path).dir().dirName().startsWith(QStringLiteral("pasted_")));
        QCOMPARE(result.file.size, content.size());
        QFile copy(*result.file.path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), content);
    }

    // A copied file of another type is neither image nor document: the text wins.
    void copiedOtherFileGivesTheText()
    {
        QTemporaryDir source;
        const QString path = source.filePath(QStringLiteral("notes.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("notes");
        // Closed before the capture, so that the contents are no longer in the buffer of this
        // QFile.
        file.close();
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        data->setText(path);
        QGuiApplication::clipboard()->setMimeData(data);
        const PasteCapture result = runTask(m_service.captureNow());
        QCOMPARE(result.kind, PasteCapture::Kind::text);
        QCOMPARE(result.text, path);
    }
};

QTEST_MAIN(TestPasteSystemClipboard)
#include "tst_paste_system_clipboard.moc"
