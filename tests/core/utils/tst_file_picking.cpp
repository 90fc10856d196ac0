/*
 * Checks the way files enter the program: chosen in a dialog, dropped on a window, or held only as
 * bytes. All of them become the same record of optional path, name, size and optional contents,
 * which can then be opened as a device for reading. A scripted picker stands in for the dialog in
 * the selection tests, and the real picker is asked only for its filters and start folders.
 */
#include "core/errors/app_error.h"
#include "core/utils/dropped_files.h"
#include "core/utils/file_picking.h"
#include "core/utils/quick_file_picker.h"
#include "i18n/locale_settings.h"
#include "support/task_helpers.h"

#include <QDir>
#include <QMimeData>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers the dialog with a fixed choice and keeps the requests it was given.
class ScriptedPicker : public FilePicker {
public:
    // Left unset it means the dialog was cancelled, which is different from a choice of no files.
    std::optional<QList<PickedFile>> answer;
    QList<FilePickRequest> requests;

    QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(FilePickRequest request) override
    {
        requests.append(request);
        // Finishes without waiting for anything, so the caller gets the answer without an event
        // loop having to deliver it.
        co_return answer;
    }
};

// An absent path stands for a file that exists only in memory. Most expected records leave out the
// contents, which states that no bytes were loaded.
PickedFile record(std::optional<QString> path, QString name, qint64 size = 0,
                  std::optional<QByteArray> contents = std::nullopt)
{
    return {std::move(path), std::move(name), size, std::move(contents)};
}

} // namespace

class TstFilePicking : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives back the full path of the new file. The file is closed on return, so its bytes are
    // flushed before a test reads them. A failed write aborts the run, as the tests that use the
    // file would mean nothing.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
        return path;
    }

private Q_SLOTS:
    void pickImagesKeepsPathsInOrder()
    {
        ScriptedPicker picker;
        picker.answer = QList<PickedFile>{record("/tmp/b.png", "b.png"), record(std::nullopt, "memory.png"),
                                          record("/tmp/a.JPG", "a.JPG")};
        // The entry without a path is left out, since the result is a list of paths. The others
        // keep the order of the choice, b before a, and their own spelling.
        QCOMPARE(runTask(pickImages(picker)), (QStringList{"/tmp/b.png", "/tmp/a.JPG"}));
        QCOMPARE(picker.requests.size(), 1);
        QVERIFY(picker.requests[0].allowMultiple);
        QCOMPARE(picker.requests[0].extensions,
                 (QStringList{"png", "jpg", "jpeg", "gif", "webp", "bmp", "heic", "heif", "svg"}));
    }

    void pickImagesCancelledGivesEmptyList()
    {
        ScriptedPicker picker;
        // A cancelled image choice gives an empty list, whereas the picker for other files reports
        // an absent value.
        QCOMPARE(runTask(pickImages(picker)), QStringList());
    }

    void pickNonImageFilesLeavesImagesOut()
    {
        ScriptedPicker picker;
        picker.answer = QList<PickedFile>{record("/tmp/a.pdf", "a.pdf", 10), record("/tmp/b.PNG", "b.PNG", 20),
                                          record("/tmp/c", "c", 30), record("/tmp/d.svg", "d.svg", 40)};
        const auto picked = runTask(pickNonImageFiles(picker));
        QVERIFY(picked.has_value());
        // Images are recognised by extension whatever its case, so b.PNG is dropped along with
        // d.svg. A name without extension, such as c, counts as no image and stays.
        QCOMPARE(*picked, (QList<PickedFile>{record("/tmp/a.pdf", "a.pdf", 10), record("/tmp/c", "c", 30)}));
        // The dialog itself is asked for all files, so images have to be removed after the choice.
        QVERIFY(picker.requests[0].extensions.isEmpty());
    }

    void pickNonImageFilesCancelledIsAbsent()
    {
        ScriptedPicker picker;
        QVERIFY(!runTask(pickNonImageFiles(picker)).has_value());
    }

    void droppedFilesFromDesktop()
    {
        const QString first = writeFile(QStringLiteral("notes.txt"), QByteArray(1234, 'n'));
        const QString second = writeFile(QStringLiteral("фото 1.png"), QByteArray(56, 'p'));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});

        const QList<PickedFile> records = toPlatformFiles(droppedItems(mime));

        // The sizes are those of the files on disk, 1234 and 56 bytes. The second name has a space
        // and Cyrillic letters, which must survive the trip through a file URL.
        QCOMPARE(records, (QList<PickedFile>{record(first, "notes.txt", 1234), record(second, "фото 1.png", 56)}));
    }

    void droppedItemNaming_data()
    {
        QTest::addColumn<std::optional<QUrl>>("uri");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<std::optional<QByteArray>>("data");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("hasPath");
        // The values must have exactly the column types, which is why sizes are written 0LL and
        // the optionals are spelled out. A plain 0 would be an int and not fit the qint64 column.
        QTest::newRow("nothing at all") << std::optional<QUrl>() << QString() << std::optional<QByteArray>()
                                        << "dropped_file" << 0LL << false;
        QTest::newRow("bytes only") << std::optional<QUrl>() << QString() << std::optional<QByteArray>("abc")
                                    << "dropped_file" << 3LL << false;
        QTest::newRow("suggested name") << std::optional<QUrl>() << "shot.png" << std::optional<QByteArray>("abcd")
                                        << "shot.png" << 4LL << false;
        // The name comes from the last part of the address with %20 decoded to a space. A web
        // address gives no local path, and without bytes the size is 0.
        QTest::newRow("web URI: last segment, no path")
            << std::optional<QUrl>(QUrl("https://example.org/files/My%20Doc.pdf")) << QString()
            << std::optional<QByteArray>() << "My Doc.pdf" << 0LL << false;
        // A file that cannot be found still gives a record with its path and size 0, so dropping
        // it is not an error by itself.
        QTest::newRow("missing local file keeps its path")
            << std::optional<QUrl>(QUrl::fromLocalFile("/nonexistent/gone.txt")) << QString()
            << std::optional<QByteArray>() << "gone.txt" << 0LL << true;
    }

    void droppedItemNaming()
    {
        QFETCH(std::optional<QUrl>, uri);
        QFETCH(QString, suggested);
        QFETCH(std::optional<QByteArray>, data);
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, hasPath);
        const QList<PickedFile> records = toPlatformFiles({{uri, suggested, data}});
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].name, name);
        QCOMPARE(records[0].size, size);
        QCOMPARE(records[0].path.has_value(), hasPath);
        // Bytes pass through unchanged, and absent bytes stay absent instead of becoming an empty
        // array.
        QCOMPARE(records[0].contents, data);
    }

    void droppedBitmapWithoutUrl()
    {
        QMimeData mime;
        // The length is given explicitly: one escaped byte, three letters and four dots make 8,
        // the size expected below.
        mime.setData(QStringLiteral("image/png"), QByteArray("\x89PNG....", 8));
        const QList<PickedFile> records = toPlatformFiles(droppedItems(mime));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].size, 8);
        QVERIFY(records[0].contents.has_value());
        QVERIFY(!records[0].path.has_value());
    }

    // A picked file on disk is read through the device, in chunks, not held as
    // bytes in the record.
    void openPickedFileStreamsFromPath()
    {
        // 196625 bytes, which is three full chunks and 17 bytes over, so a reader that drops the
        // last partial chunk would fail.
        const QByteArray bytes(3 * 65536 + 17, 'x');
        const QString path = writeFile(QStringLiteral("big.bin"), bytes);
        const PickedFile file = PickedFile::fromPath(path);
        QCOMPARE(file, record(path, "big.bin", bytes.size()));

        auto device = openPickedFile(file);
        // A sequential device has no meaningful size, so the size is compared only for one with
        // random access.
        QVERIFY(device->isSequential() || device->size() == bytes.size());
        QByteArray read;
        while (!device->atEnd())
            read += device->read(65536);
        QCOMPARE(read, bytes);
    }

    void openPickedFileFromContents()
    {
        auto device = openPickedFile(record(std::nullopt, "a.png", 3, QByteArray("abc")));
        QCOMPARE(device->readAll(), QByteArray("abc"));
    }

    // The filter's name follows the interface language.
    void dialogFilters()
    {
        QCOMPARE(QuickFilePicker::nameFilters({true, {"png", "jpg"}}), QStringList{"Files (*.png *.jpg)"});
        QCOMPARE(QuickFilePicker::nameFilters({true, {}}), QStringList());
        // The language is shared by the whole process. It is set back before the result is
        // compared, because a failing QCOMPARE leaves the function at once and would leave Russian
        // on for the later tests.
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        const QStringList russian = QuickFilePicker::nameFilters({true, {"png"}});
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
        QCOMPARE(russian, QStringList{QStringLiteral("Файлы (*.png)")});
    }

    // The dialog opens in the pictures folder for images and in the home
    // folder for other files, never in the program's working folder.
    void dialogStartsInTheUsersFolders()
    {
        QQmlEngine engine;
        QuickFilePicker picker(engine);
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString images = picker.startFolder({true, {"png"}});
        // The home folder is accepted too, for systems where the pictures folder cannot be used.
        QVERIFY(images == pictures || images == QDir::homePath());
        QCOMPARE(picker.startFolder({true, {}}), QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
        // The start folder may equal the working folder only when the tests are run from the home
        // folder itself.
        QVERIFY(picker.startFolder({true, {}}) != QDir::currentPath() || QDir::currentPath() == QDir::homePath());
    }

    void openPickedFileMissing()
    {
        // The error must come when the file is opened and not at the first read. The size of 5 in
        // the record does not make up for the missing file.
        QVERIFY_THROWS_EXCEPTION(AppError, openPickedFile(record(m_dir.filePath("gone.bin"), "gone.bin", 5)));
    }
};

QTEST_GUILESS_MAIN(TstFilePicking)
#include "tst_file_picking.moc"
