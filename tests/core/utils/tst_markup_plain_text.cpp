/*
 * Feeds markdown samples through markupPlainText and compares the one-line text that comes out:
 * marks are removed, their content stays, and line breaks and runs of blanks shrink to single
 * spaces.
 */
#include "core/utils/markup_plain_text.h"

#include <QtTest>

// A draft or a waiting message reads as plain text: what the user wrote,
// without the marks that only the server turns into formatting.
class TstMarkupPlainText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAsPlainText_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain text") << "See you at 10" << "See you at 10";
        QTest::newRow("a mention") << "@**Анна Смирнова** hi" << "@Анна Смирнова hi";
        // The id after "|" is dropped along with the stars, while the "@" stays.
        QTest::newRow("a mention with its id") << "@**Ann|12**, look" << "@Ann, look";
        QTest::newRow("a silent mention") << "@_**Ann|12** [писал/а]:" << "@Ann [писал/а]:";
        QTest::newRow("a group") << "@*backend* please" << "@backend please";
        QTest::newRow("emoji codes") << "done :tada: :+1:" << "done 🎉 👍";
        // ":30:" has the shape of an emoji code, so only names that are known may be replaced;
        // otherwise times would be damaged.
        QTest::newRow("an unknown code stays") << "at 10:30:00 :no_such_emoji:" << "at 10:30:00 :no_such_emoji:";
        // The fence lines vanish entirely, including the word "quote", and the quoted text joins
        // the rest.
        QTest::newRow("a quote block")
            << "@_**Ann|12** [писал/а]:\n```quote\nThe build is red\n```\nLooking"
            << "@Ann [писал/а]: The build is red Looking";
        QTest::newRow("quote marks") << "> first\n>> second\nmine" << "first second mine";
        // The word "spoiler" goes, but the title after it is kept as text.
        QTest::newRow("a spoiler keeps its title") << "```spoiler Plot\nhidden\n```" << "Plot hidden";
        QTest::newRow("emphasis") << "**bold**, *it*, ~~gone~~ and `code`" << "bold, it, gone and code";
        QTest::newRow("a link") << "[the plan](https://example.org/p) is ready" << "the plan is ready";
        // The first ">" inside the mark separates channel from topic and is shown as "›".
        QTest::newRow("a channel and topic") << "#**general>CI flakes** again" << "#general › CI flakes again";
        // Stars with spaces around them are not emphasis and must survive.
        QTest::newRow("arithmetic keeps its stars") << "2 * 3 * 4" << "2 * 3 * 4";
        QTest::newRow("blank lines") << "one\n\n\n  two  " << "one two";
    }
    void readsAsPlainText()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, plain);
        QCOMPARE(markupPlainText(markdown), plain);
    }
};

QTEST_GUILESS_MAIN(TstMarkupPlainText)
#include "tst_markup_plain_text.moc"
