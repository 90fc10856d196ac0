/*
 * Checks the composer's text, upload and drop rules without a window: the test slots call static
 * functions of ComposerController on one table row at a time and compare the results. QtTest runs
 * a slot once for each row that the slot of the same name ending in `_data` has filled in. QFETCH
 * finds a column by its name, so name and type must agree in both slots. Text edits are compared
 * as a pair of new text and new caret, and no state passes from one row to the next.
 */
#include "core/widgets/message_input/composer_controller.h"

#include <QtTest>

// addColumn and QFETCH go through the metatype system, which does not know this enum and these
// optionals as built-in types.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(DropKind)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {
// Its three characters count towards the sizes and carets in the spoiler table.
const QString fence = QStringLiteral("```");
}

// The composer's text rules as tables: carets in UTF-16 units, -1 for a
// field without a valid selection.
class TstComposerController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sending and saving an edit part ways in the last row: blank text without uploads cannot be
    // sent, yet a changed edit can be saved. The "text" row shows that a change is not required
    // when sending is allowed anyway.
    void submitRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasUploads");
        QTest::addColumn<bool>("uploading");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("isEdited");
        QTest::addColumn<bool>("send");
        QTest::addColumn<bool>("saveEdit");
        QTest::newRow("spaces only") << "   " << false << false << false << false << false << false;
        QTest::newRow("text") << " hi " << false << false << false << false << true << true;
        // A running upload blocks even real text, but waiting messages outweigh it, as the row two
        // further down shows.
        QTest::newRow("text with a running upload") << "hi" << true << true << false << false << false << false;
        QTest::newRow("finished upload, no text") << "" << true << false << false << false << true << true;
        QTest::newRow("waiting messages, running upload") << "" << true << true << true << false << true << true;
        QTest::newRow("edit, attachment removed") << "  " << false << false << false << true << false << true;
    }

    void submitRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, hasUploads);
        QFETCH(bool, uploading);
        QFETCH(bool, waiting);
        QFETCH(bool, isEdited);
        QFETCH(bool, send);
        QFETCH(bool, saveEdit);
        // Trimming only answers whether there is text at all: three spaces count as none, " hi "
        // counts as some.
        const bool allowed =
            ComposerController::sendAllowed(!text.trimmed().isEmpty(), hasUploads, uploading, waiting);
        QCOMPARE(allowed, send);
        // The edit rule takes the send rule's answer as its input, so the order of the two calls
        // matters.
        QCOMPARE(ComposerController::submitEditAllowed(allowed, isEdited), saveEdit);
    }

    // With nothing selected the caret lands between the markers, 1 + 2 = 3; around a selection it
    // lands behind the closing one, 1 + 2 + 1 + 2 = 6.
    void formats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("bold at a caret") << "abc" << 1 << 1 << "**" << "a****bc" << 3;
        QTest::newRow("bold around b") << "abc" << 1 << 2 << "**" << "a**b**c" << 6;
        QTest::newRow("bold, ends reversed") << "abc" << 2 << 1 << "**" << "a**b**c" << 6;
        // Without a valid selection the markers go to the end of the text, with the caret between
        // them at 3 + 1 = 4.
        QTest::newRow("italic, no selection") << "abc" << -1 << -1 << "*" << "abc**" << 4;
        // Markers already in the selection are not taken off: all five characters are wrapped
        // again, so the caret is 2 + 5 + 2 = 9.
        QTest::newRow("strike over markers") << "~~x~~" << 0 << 5 << "~~" << "~~~~x~~~~" << 9;
        // The emoji takes two UTF-16 units, so x spans 2 to 3 and the caret ends at 2 + 1 + 1 + 1
        // = 5.
        QTest::newRow("after an emoji") << QStringLiteral("😀x") << 2 << 3 << "*" << QStringLiteral("😀*x*") << 5;
    }

    void formats()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, marker);
        QFETCH(QString, result);
        QFETCH(int, caret);
        QCOMPARE(ComposerController::inlineFormat(text, start, end, marker, marker), (ComposerEdit{result, caret}));
    }

    void spoilers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        // The caret belongs on the blank line inside the block: 3 fence characters, 14 of header
        // and a line break make 18. Appended to "ab" it moves on by 2, to 20.
        const QString empty = fence + QStringLiteral("spoiler Header\n\n") + fence;
        QTest::newRow("empty field") << "" << 0 << 0 << empty << 18;
        QTest::newRow("no selection appends") << "ab" << -1 << -1 << QStringLiteral("ab") + empty << 20;
        // The selection becomes the body, and line breaks part the block from the text on either
        // side. The caret goes behind the last of them: 2 + 17 + 1 + 2 + 1 + 3 + 1 = 27.
        QTest::newRow("around xy") << "axyb" << 1 << 3
                                   << QStringLiteral("a\n") + fence + QStringLiteral("spoiler Header\nxy\n") + fence
                                          + QStringLiteral("\nb")
                                   << 27;
    }

    void spoilers()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, result);
        QFETCH(int, caret);
        const ComposerEdit edit = ComposerController::buildSpoilerInsertion(text, start, end);
        QCOMPARE(edit, (ComposerEdit{result, caret}));
        // The bare block counted by hand: 17 + 1 + 1 + 3 = 22 units.
        if (text.isEmpty())
            QCOMPARE(edit.text.size(), 22);
        // Only the xy row starts at 1. Its result has 28 units and its input 4; adding back the 2
        // selected ones gives 26 units put in place of the selection.
        if (start == 1)
            QCOMPARE(edit.text.size() - text.size() + 2, 26);
    }

    // The caret always ends right behind the break, at start + 1. A selection is replaced, and
    // without one the break is appended.
    void newlines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("at a caret") << "ab" << 1 << 1 << "a\nb" << 2;
        QTest::newRow("over a selection") << "abcd" << 1 << 3 << "a\nd" << 2;
        QTest::newRow("no selection") << "ab" << -1 << -1 << "ab\n" << 3;
    }

    void newlines()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, result);
        QFETCH(int, caret);
        QCOMPARE(ComposerController::newline(text, start, end), (ComposerEdit{result, caret}));
    }

    // The rows pin both edges of a mention: a letter right before the @ rules it out (a@b), and so
    // does a letter right after the caret (@an|na), while a comma there does not. A lone @ is open
    // with an empty query.
    void mentionDetection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("query");
        QTest::newRow("Hi @an|") << "Hi @an" << 6 << true << "an";
        QTest::newRow("Hi @an|, ok") << "Hi @an, ok" << 6 << true << "an";
        QTest::newRow("@|") << "@" << 1 << true << "";
        QTest::newRow("a@b|") << "a@b" << 3 << false << "";
        QTest::newRow("caret 0") << "@an" << 0 << false << "";
        QTest::newRow("@Ив|") << QStringLiteral("@Ив") << 3 << true << QStringLiteral("Ив");
        QTest::newRow("inside a name") << "Hi @anna" << 6 << false << "";
    }

    void mentionDetection()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, open);
        QFETCH(QString, query);
        const std::optional<MentionQuery> match = ComposerController::openMentionAt(text, caret);
        QCOMPARE(match.has_value(), open);
        // Without a match the optional is empty, so it is read only in the rows that expect one.
        if (open)
            QCOMPARE(match->query, query);
    }

    // A typed mention is replaced together with its @, and a space is added at the end of the
    // whole text with the caret behind it: mid-text 3 + 15 + 4 + 1 = 23. With none typed, the name
    // goes in at the caret, or at the end if there is no caret, and no space follows: 1 + 15 = 16.
    void mentionInsertion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("resultCaret");
        QTest::newRow("at the end") << "Hi @an" << 6 << "Hi @**Alpha Beta** " << 19;
        QTest::newRow("mid-text") << "Hi @an, ok" << 6 << "Hi @**Alpha Beta**, ok " << 23;
        QTest::newRow("bare @ at the start") << "@" << 1 << "@**Alpha Beta** " << 16;
        QTest::newRow("no mention typed") << "ab" << 1 << "a@**Alpha Beta**b" << 16;
        QTest::newRow("no caret") << "ab" << -1 << "ab@**Alpha Beta**" << 17;
    }

    void mentionInsertion()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, result);
        QFETCH(int, resultCaret);
        QCOMPARE(ComposerController::insertMention(text, caret, QStringLiteral("Alpha Beta")),
                 (ComposerEdit{result, resultCaret}));
    }

    // No value means that the progress is unknown, which differs from 0.0, where nothing has been
    // sent yet. A sent count above the total is capped: 150 of 100 gives 1.0.
    void progress_data()
    {
        QTest::addColumn<std::optional<qint64>>("sent");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<std::optional<double>>("progress");
        QTest::newRow("no total") << std::optional<qint64>(5) << std::optional<qint64>() << std::optional<double>();
        QTest::newRow("sent above total") << std::optional<qint64>(150) << std::optional<qint64>(100)
                                          << std::optional<double>(1.0);
        // A total of zero counts as unknown, which also avoids dividing by it.
        QTest::newRow("total 0") << std::optional<qint64>(0) << std::optional<qint64>(0) << std::optional<double>();
        QTest::newRow("nothing sent") << std::optional<qint64>(0) << std::optional<qint64>(100)
                                      << std::optional<double>(0.0);
        QTest::newRow("half") << std::optional<qint64>(50) << std::optional<qint64>(100) << std::optional<double>(0.5);
    }

    void progress()
    {
        QFETCH(std::optional<qint64>, sent);
        QFETCH(std::optional<qint64>, total);
        QFETCH(std::optional<double>, progress);
        QCOMPARE(ComposerController::computeProgress(sent, total), progress);
    }

    // The extension is matched whatever its case. An image needs a source and is skipped without
    // one, while another file is classified as a file even with neither path nor bytes.
    void dropClassification_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        QTest::addColumn<DropKind>("kind");
        QTest::newRow("photo.JPG with a path") << "photo.JPG" << std::optional<QString>("/tmp/photo.JPG")
                                               << std::optional<QByteArray>() << DropKind::imageFromPath;
        // An empty path counts as no path, so the bytes decide here.
        QTest::newRow("photo.JPG with bytes only") << "photo.JPG" << std::optional<QString>("")
                                                   << std::optional<QByteArray>("\x89PNG") << DropKind::imageFromBytes;
        QTest::newRow("photo.JPG with neither") << "photo.JPG" << std::optional<QString>()
                                                << std::optional<QByteArray>() << DropKind::skipped;
        QTest::newRow("Report.PDF") << "Report.PDF" << std::optional<QString>()
                                    << std::optional<QByteArray>() << DropKind::file;
    }

    void dropClassification()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, path);
        QFETCH(std::optional<QByteArray>, bytes);
        QFETCH(DropKind, kind);
        QCOMPARE(ComposerController::classifyDrop(name, path, bytes), kind);
    }
};

// The rules work on plain values, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TstComposerController)
#include "tst_composer_controller.moc"
