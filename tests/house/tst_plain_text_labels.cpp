/*
 * Hands PlainTextScan a whole set of files at once, since the root of one file can decide how an
 * item in another is judged: Title.qml settles what a Title in Row.qml needs. The set comes from
 * readTree for the real module and from in-memory maps for the planted rows. styledViews() serves
 * both, so the planted rows that use its paths rely on its entries.
 */
#include "house/plain_text_scan.h"

#include <QtTest>

namespace {

// The only text items that may read markup: the preview's own mention tags
// and the message body's converted blocks.
PlainTextScan::AllowList styledViews()
{
    // Paths are relative to src/, and the format is spelled as the QML writes it, with its owner:
    // "Text." for one, "TextEdit." for the other.
    return {{QStringLiteral("features/messenger/view/MessagePreview.qml"), QStringLiteral("Text.StyledText")},
            {QStringLiteral("core/widgets/message/MessageTextBlock.qml"), QStringLiteral("TextEdit.RichText")}};
}

using Files = QHash<QString, QString>;

} // namespace

// Text from a server or a user is never read as markup: every Label or Text
// whose text is bound to data declares plain text, or is a component that
// does. Checked over the whole module, and over small planted files.
class TstPlainTextLabels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theModuleShowsBoundTextPlain()
    {
        const PlainTextScan scan(PlainTextScan::readTree(QStringLiteral(HALVORY_SOURCE_DIR "/src")), styledViews());
        const QStringList found = scan.offenders();
        QVERIFY2(found.isEmpty(), qPrintable(QLatin1Char('\n') + found.join(QLatin1Char('\n'))));
        // An empty file map would have no offenders either. Finding a known plain component shows
        // that the folder was really read and its roots recognised.
        QVERIFY(scan.plainTypes().contains(QStringLiteral("DialogTitle")));
    }

    void planted_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QStringList>("offenders");

        const QString nameLabel = QStringLiteral("Item {\n    Label {\n        text: row.fullName\n    }\n}\n");
        const QString bad = QStringLiteral("a/Row.qml:2: Label shows bound text without textFormat: Text.PlainText");
        QTest::newRow("bound name") << Files{{"a/Row.qml", nameLabel}} << QStringList{bad};
        QTest::newRow("bound name, plain") << Files{{"a/Row.qml", "Item {\n    Label {\n        textFormat: Text.PlainText\n"
                                                                   "        text: row.fullName\n    }\n}\n"}}
                                           << QStringList{};
        // A literal at the start does not excuse the rest of the expression: "# " is harmless,
        // row.topic is data.
        QTest::newRow("one line") << Files{{"a/Row.qml", "Item {\n    Text { text: \"# \" + row.topic; color: \"red\" }\n}\n"}}
                                  << QStringList{"a/Row.qml:2: Text shows bound text without textFormat: Text.PlainText"};
        QTest::newRow("one line, plain")
            << Files{{"a/Row.qml", "Item {\n    Text { textFormat: Text.PlainText; text: row.topic }\n}\n"}} << QStringList{};
        // Braces inside quotes are plain characters, so "{row.name}" is a literal and binds to
        // nothing.
        QTest::newRow("text table and literals") << Files{{"a/Row.qml", "Item {\n    Label { text: Texts.tr.general.cancel + \": \" }\n"
                                                                        "    Label { text: \"{row.name}\" }\n}\n"}}
                                                 << QStringList{};
        // The binding begins with `Texts.`, yet its argument row.name is data. That argument
        // stands on the second line, so the expression has to be followed past the line end.
        QTest::newRow("text table with a name") << Files{{"a/Row.qml", "Item {\n    Label {\n        text: Texts.arg(Texts.tr.x,\n"
                                                                       "                        { name: row.name })\n    }\n}\n"}}
                                                << QStringList{bad};
        // The format belongs to the inner Text, so the outer Label is still reported; the inner
        // one has no `text` and needs nothing.
        QTest::newRow("nested object's format does not count")
            << Files{{"a/Row.qml", "Item {\n    Label {\n        text: row.fullName\n        Text { textFormat: Text.PlainText }\n"
                                   "    }\n}\n"}}
            << QStringList{bad};
        QTest::newRow("a comment is no format") << Files{{"a/Row.qml", "Item {\n    Label {\n        // textFormat: Text.PlainText\n"
                                                                       "        text: row.fullName\n    }\n}\n"}}
                                                << QStringList{bad};
        // Title counts as a text item because its file's root is a Label. Title.qml binds no text
        // and is not reported itself; the use in Row.qml is, under the component's name.
        QTest::newRow("a label component without a format")
            << Files{{"a/Title.qml", "Label {\n    color: \"red\"\n}\n"},
                     {"a/Row.qml", "Item {\n    Title {\n        text: row.fullName\n    }\n}\n"}}
            << QStringList{"a/Row.qml:2: Title shows bound text without textFormat: Text.PlainText"};
        // One declaration in the component's root covers its uses, which need not repeat it.
        QTest::newRow("a plain label component")
            << Files{{"a/Title.qml", "Label {\n    textFormat: Text.PlainText\n}\n"},
                     {"a/Row.qml", "Item {\n    Title {\n        text: row.fullName\n    }\n}\n"}}
            << QStringList{};
        // Declaring a format is not enough: anything but plain text also needs the file on the
        // allow-list.
        QTest::newRow("styled text off the list")
            << Files{{"a/Row.qml", "Item {\n    Text {\n        textFormat: Text.StyledText\n        text: row.preview\n    }\n}\n"}}
            << QStringList{"a/Row.qml:2: Text uses Text.StyledText without a place on the allow-list"};
        // A TextEdit is held to the allow-list too once it declares rich text.
        QTest::newRow("rich text edit off the list")
            << Files{{"a/Row.qml", "Item {\n    TextEdit {\n        textFormat: TextEdit.RichText\n        text: row.html\n    }\n}\n"}}
            << QStringList{"a/Row.qml:2: TextEdit uses TextEdit.RichText without a place on the allow-list"};
        // The entry is for the component's file, yet it settles the use in a/Row.qml, which has no
        // entry of its own.
        QTest::newRow("an allowed styled component's use")
            << Files{{"features/messenger/view/MessagePreview.qml", "Text {\n    textFormat: Text.StyledText\n}\n"},
                     {"a/Row.qml", "Item {\n    MessagePreview {\n        text: row.preview\n    }\n}\n"}}
            << QStringList{};
        QTest::newRow("styled text on the list")
            << Files{{"features/messenger/view/MessagePreview.qml", "Text {\n    textFormat: Text.StyledText\n    text: x\n}\n"}}
            << QStringList{};
    }

    void planted()
    {
        QFETCH(Files, files);
        QFETCH(QStringList, offenders);

        // The full list is compared, so a row with an empty list also guards against false
        // reports.
        QCOMPARE(PlainTextScan(files, styledViews()).offenders(), offenders);
    }
};

QTEST_GUILESS_MAIN(TstPlainTextLabels)
#include "tst_plain_text_labels.moc"
