/*
 * Gives LiteralTextScan a map from file name to contents and compares the offenders it lists. The
 * whole-tree test fills the map with readTree, while the planted rows build theirs in memory and
 * write no file. Both use names() as the allow-list, so the row about an allowed name depends on
 * an entry there.
 */
#include "house/literal_text_scan.h"

#include <QtTest>

namespace {

// Names, not words: the product's own name stands the same in every
// language, and so does the quote line's fixed wording, which is part of the
// message text sent to the server.
LiteralTextScan::AllowList names()
{
    // Paths are relative to src/. The doubled backslashes give a backslash and an n, the literal
    // as it is spelled in the source file, not a real line break.
    return {{QStringLiteral("app/HalvoryApp.qml"), QStringLiteral("Halvory")},
            {QStringLiteral("features/splash/SplashView.qml"), QStringLiteral("Halvory")},
            {QStringLiteral("domain/messages/utils/message_quote.cpp"), QStringLiteral("** [писал/а]:\\n```quote\\n")}};
}

using Files = QHash<QString, QString>;

} // namespace

// Every word the program shows comes from the text tables, so that it
// follows the interface language: checked over the whole source tree, and
// over small planted files for what counts as a word on screen.
class TstLiteralTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theProgramTakesItsWordsFromTheTables()
    {
        const LiteralTextScan scan(LiteralTextScan::readTree(QStringLiteral(HALVORY_SOURCE_DIR "/src")), names());
        const QStringList found = scan.offenders();
        QVERIFY2(found.isEmpty(), qPrintable(QLatin1Char('\n') + found.join(QLatin1Char('\n'))));
    }

    void planted_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QStringList>("offenders");

        QTest::newRow("a label's word") << Files{{"a/Row.qml", "Item {\n    Label { text: \"Logs\" }\n}\n"}}
                                        << QStringList{"a/Row.qml:2: \"Logs\""};
        QTest::newRow("a table's text") << Files{{"a/Row.qml", "Item {\n    Label { text: Texts.tr.logs }\n}\n"}}
                                        << QStringList{};
        QTest::newRow("symbols and digits")
            << Files{{"a/Row.qml", "Label {\n    text: \"# \" + row.topic + \" \\u00b7 12\"\n}\n"}} << QStringList{};
        QTest::newRow("a title across lines")
            << Files{{"a/Bar.qml", "Bar {\n    title: dark\n        ? Texts.tr.dark\n        : \"Light mode\"\n"
                                   "    color: \"red\"\n}\n"}}
            << QStringList{"a/Bar.qml:4: \"Light mode\""};
        // "ru" is only compared, so it is no offender. The two others share a line and come out
        // sorted, with the Latin text before the Cyrillic, not in source order.
        QTest::newRow("a language picked by hand")
            << Files{{"a/Bar.qml", "Label {\n    text: n + (Texts.languageCode === \"ru\" ? \" участников\" : \" members\")\n}\n"}}
            << QStringList{"a/Bar.qml:2: \" members\"", "a/Bar.qml:2: \" участников\""};
        QTest::newRow("a tooltip and a placeholder")
            << Files{{"a/F.qml", "TextField {\n    placeholderText: \"Search\"\n    ToolTip.text: \"Back\"\n}\n"}}
            << QStringList{"a/F.qml:2: \"Search\"", "a/F.qml:3: \"Back\""};
        // Strings inside a shown property still pass when they are an operand of a comparison or
        // the argument of App.icon; objectName is not shown at all.
        QTest::newRow("a state compared, an icon named")
            << Files{{"a/F.qml", "Label {\n    text: s === \"done\" ? Texts.tr.ready : App.icon(\"close\")\n"
                                 "    objectName: \"closeLabel\"\n}\n"}}
            << QStringList{};
        // The key decides inside a script object: `label` is reported, `value` is not.
        QTest::newRow("a label inside a script object")
            << Files{{"a/F.qml", "Item {\n    property var sounds: [{ value: \"pop.wav\", label: \"Pop\" }]\n}\n"}}
            << QStringList{"a/F.qml:2: \"Pop\""};
        QTest::newRow("an assignment in a handler")
            << Files{{"a/F.qml", "Item {\n    function f() {\n        field.placeholderText = \"Filter\"\n    }\n}\n"}}
            << QStringList{"a/F.qml:3: \"Filter\""};
        QTest::newRow("a comment is no text")
            << Files{{"a/F.qml", "Label {\n    // text: \"Logs\"\n    text: Texts.tr.logs\n}\n"}} << QStringList{};
        QTest::newRow("a name on the allow-list")
            << Files{{"app/HalvoryApp.qml", "Window {\n    title: \"Halvory\"\n}\n"}} << QStringList{};
        QTest::newRow("Russian in C++")
            << Files{{"features/logs/page.cpp", "// Файл\nvoid f() { show(QStringLiteral(\"Файл логов не найден\")); }\n"}}
            << QStringList{"features/logs/page.cpp:2: \"Файл логов не найден\""};
        QTest::newRow("English wire words in C++")
            << Files{{"data/x.cpp", "const auto k = QStringLiteral(\"read\");\n"}} << QStringList{};
    }

    void planted()
    {
        // QFETCH is a macro, and the comma in QHash<QString, QString> would split its arguments;
        // the Files alias avoids that.
        QFETCH(Files, files);
        QFETCH(QStringList, offenders);

        QCOMPARE(LiteralTextScan(files, names()).offenders(), offenders);
    }
};

QTEST_GUILESS_MAIN(TstLiteralTexts)
#include "tst_literal_texts.moc"
