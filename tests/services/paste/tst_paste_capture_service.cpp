/*
 * Drives the paste capture service with a fake clipboard and checks which kind of content wins,
 * how the file is named and where its bytes go. A test fills the fake, capture() runs the service,
 * and the service reads a snapshot that holds its own copy of the content. Images win over
 * documents and documents over text; images stay in memory, while documents are copied chunk by
 * chunk into a new temporary folder. Those folders are noted as they appear and removed after each
 * test.
 */
#include "core/errors/app_error.h"
#include "services/paste/clipboard_reader.h"
#include "services/paste/paste_capture_service.h"
#include "support/task_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// One offered format: its content, the file's own name, and optionally a
// stream that fails after some chunks.
struct FakeEntry {
    QByteArray bytes;
    std::optional<QString> name;
    // The default of -1 never equals the chunk count, which starts at 0 and grows, so such a
    // stream doesn't fail.
    int failAfterChunks = -1;
};

class FakeFile : public ClipboardFile {
public:
    explicit FakeFile(FakeEntry entry) : m_entry(std::move(entry)) {}
    std::optional<QString> fileName() const override { return m_entry.name; }
    QByteArray readAll() override { return m_entry.bytes; }
    // Hands out at most four bytes a call and an empty array at the end: ten bytes come as 4, 4, 2
    // and then 0. The failure check comes before the count goes up, so a value of 3 lets three
    // chunks through and throws on the fourth call.
    QByteArray readChunk() override
    {
        if (m_entry.failAfterChunks == m_chunks)
            throw AppError(QStringLiteral("stream broke"));
        ++m_chunks;
        const QByteArray chunk = m_entry.bytes.mid(m_offset, 4);
        m_offset += chunk.size();
        return chunk;
    }

private:
    FakeEntry m_entry;
    int m_chunks = 0;
    qsizetype m_offset = 0;
};

// What the clipboard holds.
struct ClipboardContent {
    QHash<QString, FakeEntry> entries;
    std::optional<QString> suggested;
    bool hasText = false;
    // Kept apart from hasText, so a clipboard can offer text and still give none when asked for
    // it.
    std::optional<QString> text;
};

// A copy of the content, so every question goes to the clipboard as it was read.
class FakeSnapshot : public ClipboardSnapshot {
public:
    explicit FakeSnapshot(ClipboardContent content) : m_content(std::move(content)) {}
    bool canProvide(const QString& mimeType) const override { return m_content.entries.contains(mimeType); }
    std::unique_ptr<ClipboardFile> file(const QString& mimeType) override
    {
        // An unknown type would give a default entry with no bytes and no name, not an error.
        return std::make_unique<FakeFile>(m_content.entries.value(mimeType));
    }
    std::optional<QString> suggestedName() const override { return m_content.suggested; }
    bool canProvidePlainText() const override { return m_content.hasText; }
    std::optional<QString> plainText() const override { return m_content.text; }

private:
    ClipboardContent m_content;
};

// Inherits the content, so tests set its fields directly on the clipboard.
struct FakeClipboard : ClipboardReader, ClipboardContent {
    int reads = 0;
    std::unique_ptr<ClipboardSnapshot> read() override
    {
        ++reads;
        // Only the ClipboardContent part of the object is copied, so later changes to the fake
        // don't reach a snapshot already taken.
        return std::make_unique<FakeSnapshot>(*this);
    }
};

const QString png = QStringLiteral("image/png");
const QString jpeg = QStringLiteral("image/jpeg");
const QString gif = QStringLiteral("image/gif");
const QString webp = QStringLiteral("image/webp");
const QString pdf = QStringLiteral("application/pdf");
const QString zip = QStringLiteral("application/zip");

} // namespace

// Lets optional names and texts be stored in test data columns, where absent and empty must stay
// distinct.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestPasteCaptureService : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<FakeClipboard> m_clipboard;
    std::unique_ptr<PasteCaptureService> m_service;
    QStringList m_created;

    // Tests go through this helper and not the service, so that the folder of each written
    // document is noted for cleanup(). An image has no path and adds nothing. If the capture
    // throws, the exception leaves before anything is noted.
    PasteCapture capture()
    {
        PasteCapture result = runTask(m_service->captureNow());
        if (result.kind == PasteCapture::Kind::document && result.file.path)
            m_created << QFileInfo(*result.file.path).absolutePath();
        return result;
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each data row, so entries and the read count start fresh.
        m_clipboard = std::make_shared<FakeClipboard>();
        m_service = std::make_unique<PasteCaptureService>(m_clipboard);
    }
    void cleanup()
    {
        // Each noted path is the folder made for one paste, so removing it whole takes the copied
        // file along.
        for (const QString& folder : std::as_const(m_created))
            QDir(folder).removeRecursively();
        m_created.clear();
    }

    // Which kind wins, and the image's name.
    void images_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<std::optional<QString>>("ownName");
        QTest::addColumn<std::optional<QString>>("suggested");
        QTest::addColumn<QString>("name");
        const std::optional<QString> none;
        // With neither an own name nor a suggestion, the name is "pasted_image" plus the extension
        // of the type.
        QTest::newRow("a screenshot with text: the image, named by its type")
            << QStringList{png, QStringLiteral("text")} << none << none << "pasted_image.png";
        // PNG is listed last, yet it wins: the rank of the type decides, not the order in which
        // formats are offered.
        QTest::newRow("PNG before JPEG and WebP") << QStringList{webp, jpeg, png} << none << none << "pasted_image.png";
        QTest::newRow("an image before a document") << QStringList{pdf, gif} << none << none << "pasted_image.gif";
        // The extension is matched without regard to case and kept as written, so no second one is
        // added.
        QTest::newRow("upper-case JPEG extension kept")
            << QStringList{jpeg} << std::optional<QString>(QStringLiteral("Photo.JPEG")) << none << "Photo.JPEG";
        QTest::newRow(".jpg accepted for JPEG") << QStringList{jpeg} << std::optional<QString>(QStringLiteral("a.jpg"))
                                                << none << "a.jpg";
        QTest::newRow("GIF without extension")
            << QStringList{gif} << std::optional<QString>(QStringLiteral("anim")) << none << "anim.gif";
        QTest::newRow("own name trimmed")
            << QStringList{png} << std::optional<QString>(QStringLiteral("  shot.png ")) << none << "shot.png";
        // The own name is blank once trimmed, so the suggestion "clip" is used and gets the
        // extension of its type, giving "clip.webp".
        QTest::newRow("blank own name: the suggestion")
            << QStringList{webp} << std::optional<QString>(QStringLiteral("  "))
            << std::optional<QString>(QStringLiteral("clip")) << "clip.webp";
        // An empty suggestion counts as given, unlike an absent one: "" plus ".png" makes ".png",
        // not "pasted_image.png".
        QTest::newRow("empty suggestion: the extension alone")
            << QStringList{png} << none << std::optional<QString>(QString()) << ".png";
    }
    void images()
    {
        QFETCH(QStringList, formats);
        QFETCH(std::optional<QString>, ownName);
        QFETCH(std::optional<QString>, suggested);
        QFETCH(QString, name);
        for (const QString& format : formats) {
            // The word "text" is a marker of this table and not a MIME type; it switches on the
            // plain text instead of adding an entry.
            if (format == QLatin1String("text")) {
                m_clipboard->hasText = true;
                m_clipboard->text = QStringLiteral("caption");
                continue;
            }
            // Every entry gets the same own name but bytes that begin with its type.
            m_clipboard->entries.insert(format, FakeEntry{format.toLatin1() + " bytes", ownName});
        }
        m_clipboard->suggested = suggested;
        const PasteCapture result = capture();
        QCOMPARE(result.kind, PasteCapture::Kind::image);
        QCOMPARE(result.file.name, name);
        // An image comes back with contents and no path; a document is the other way round.
        QVERIFY(!result.file.path);
        QVERIFY(result.file.contents);
        QVERIFY(result.file.contents->endsWith(" bytes"));
        QCOMPARE(result.file.size, result.file.contents->size());
    }

    // A document is copied into a new "pasted_" folder of the temporary
    // directory; the record's size is the file's length.
    void documents_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<std::optional<QString>>("ownName");
        QTest::addColumn<std::optional<QString>>("suggested");
        QTest::addColumn<QString>("name");
        const std::optional<QString> none;
        QTest::newRow("report.pdf") << pdf << std::optional<QString>(QStringLiteral("report.pdf")) << none
                                    << "report.pdf";
        // The own name was present but blank, which leads to "pasted_document". The empty
        // suggestion further down leads to "pasted_file", so the two fallbacks must not be merged.
        QTest::newRow("blank name, no suggestion") << zip << std::optional<QString>(QStringLiteral(" ")) << none
                                                   << "pasted_document";
        QTest::newRow("suggested name") << pdf << none << std::optional<QString>(QStringLiteral("notes.pdf"))
                                        << "notes.pdf";
        QTest::newRow("empty suggestion") << pdf << none << std::optional<QString>(QString()) << "pasted_file";
        // Both slashes and backslashes separate segments, on any platform, so a name from the
        // clipboard can't place the file outside its folder.
        QTest::newRow("a path keeps its last segment only")
            << pdf << std::optional<QString>(QStringLiteral("../../etc/passwd.pdf")) << none << "passwd.pdf";
        QTest::newRow("a Windows path too") << pdf << std::optional<QString>(QStringLiteral("C:\\x\\y.pdf")) << none
                                            << "y.pdf";
        // Here the last segment is itself "..", which would point at the parent folder, so the
        // fallback name is used.
        QTest::newRow("a parent reference is no name") << pdf << none << std::optional<QString>(QStringLiteral(".."))
                                                       << "pasted_file";
    }
    void documents()
    {
        QFETCH(QString, format);
        QFETCH(std::optional<QString>, ownName);
        QFETCH(std::optional<QString>, suggested);
        QFETCH(QString, name);
        // Longer than one four-byte chunk, so the file matches only if the chunks are written in
        // order and none is lost.
        const QByteArray content("%PDF-1.4 ten chunks of four bytes each......");
        m_clipboard->entries.insert(format, FakeEntry{content, ownName});
        m_clipboard->suggested = suggested;
        // Text is offered next to the file, as its name might be; the document must still win.
        m_clipboard->hasText = true;
        m_clipboard->text = QStringLiteral("file name as text");
        const PasteCapture result = capture();
        QCOMPARE(result.kind, PasteCapture::Kind::document);
        QCOMPARE(result.file.name, name);
        QVERIFY(result.file.path);
        QVERIFY(!result.file.contents);
        const QFileInfo written(*result.file.path);
        QCOMPARE(written.fileName(), name);
        // Only the prefix is fixed, since the rest of the folder name differs from paste to paste.
        QVERIFY(written.absolutePath().startsWith(QDir(QDir::tempPath()).absolutePath() + QStringLiteral("/pasted_")));
        QCOMPARE(result.file.size, written.size());
        QFile file(*result.file.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    void textAndNothing_data()
    {
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << true << std::optional<QString>(QStringLiteral("hello")) << int(PasteCapture::Kind::text)
                              << "hello";
        // A present but empty text is still a text paste; the kind depends on whether text is
        // offered, not on its length.
        QTest::newRow("empty text gives \"\", not none") << true << std::optional<QString>(QString())
                                                         << int(PasteCapture::Kind::text) << "";
        // Text is offered but reading it gives nullopt, which becomes an empty string and not the
        // kind none.
        QTest::newRow("unreadable text gives \"\"") << true << std::optional<QString>() << int(PasteCapture::Kind::text)
                                                    << "";
        QTest::newRow("nothing usable") << false << std::optional<QString>() << int(PasteCapture::Kind::none) << "";
    }
    void textAndNothing()
    {
        QFETCH(bool, hasText);
        QFETCH(std::optional<QString>, text);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // With an entry the service doesn't take, the capture must pass it over and go on to the
        // text, or to none.
        m_clipboard->entries.insert(QStringLiteral("image/bmp"), FakeEntry{"BM", std::nullopt});  // not a listed type
        m_clipboard->hasText = hasText;
        m_clipboard->text = text;
        const PasteCapture result = capture();
        QCOMPARE(int(result.kind), kind);
        QCOMPARE(result.text, expected);
    }

    // A stream that fails mid-way reaches the caller and gives no record.
    void failingStream()
    {
        // Of the 40 bytes, three chunks or 12 bytes are read before the fourth call throws.
        m_clipboard->entries.insert(pdf, FakeEntry{QByteArray(40, 'x'), QStringLiteral("big.pdf"), 3});
        QCOMPARE(thrownMessage([&] { capture(); }), QStringLiteral("stream broke"));
    }

    // Two pastes in a row read the clipboard each and write their own folders.
    void eachPasteHasItsOwnFolder()
    {
        // Both pastes carry the same file name, so only separate folders keep the second from
        // overwriting the first.
        m_clipboard->entries.insert(pdf, FakeEntry{"abc", QStringLiteral("same.pdf")});
        const PasteCapture first = capture();
        const PasteCapture second = capture();
        QCOMPARE(m_clipboard->reads, 2);
        QVERIFY(*first.file.path != *second.file.path);
        // The first copy must outlive the second paste, since its record may still be in use.
        QVERIFY(QFile::exists(*first.file.path));
    }
};

QTEST_GUILESS_MAIN(TestPasteCaptureService)
#include "tst_paste_capture_service.moc"
