/*
 * Pins down the exact results of free text helpers: sizes, versions, colours, e-mail checks,
 * message text, file names, URLs and group ids. A slot ending in _data fills a table, and Qt Test
 * runs the slot of the same name once per row, which fetches its columns by name. Test slots share
 * names with the functions they call, so the leading :: is needed to reach the function instead of
 * the slot itself. The class holds no state, so the slots can run in any order.
 */
#include "core/errors/argument_error.h"
#include "core/utils/colors.h"
#include "core/utils/email_validation.h"
#include "core/utils/file_names.h"
#include "core/utils/file_size.h"
#include "core/utils/format_error.h"
#include "core/utils/group_chat_utils.h"
#include "core/utils/message_text.h"
#include "core/utils/text_encoding.h"
#include "core/utils/unordered_equals.h"
#include "core/utils/versions.h"
#include "support/task_helpers.h"

#include <QtTest>

using OptionalText = std::optional<QString>;
using OptionalSize = std::optional<QSizeF>;
// Test columns store their values by meta-type, so these types must be known to it. The aliases
// give the macro a plain name to work with.
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(OptionalSize)

namespace {
// U+202F is the narrow no-break space: a number and its unit stay on one line. Byte counts below
// use an ordinary space instead.
const QString nnbsp = QString(QChar(0x202F));
const QString fence = QStringLiteral("```");
} // namespace

class TstTextHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatFileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0LL << "0 B";
        QTest::newRow("999") << 999LL << "999 B";
        // Units step by 1000, not 1024, and a decimal of zero is dropped: 1000 / 1000 gives "1",
        // not "1.0".
        QTest::newRow("1000") << 1000LL << "1" + nnbsp + "KB";
        QTest::newRow("1500") << 1500LL << "1.5" + nnbsp + "KB";
        QTest::newRow("100000") << 100000LL << "100" + nnbsp + "KB";
        // 999999 / 1000 is 999.999, which rounds to 1000.0. The unit was fixed before that, so the
        // text does not move on to 1 MB.
        QTest::newRow("999999, unit chosen before rounding") << 999999LL << "1000" + nnbsp + "KB";
        // 1040000 / 1000000 is 1.04; one decimal leaves 1.0, shown as "1".
        QTest::newRow("1040000 rounds to 1.0") << 1040000LL << "1" + nnbsp + "MB";
        QTest::newRow("1536000") << 1536000LL << "1.5" + nnbsp + "MB";
        QTest::newRow("2.5 GB") << 2500000000LL << "2.5" + nnbsp + "GB";
        QTest::newRow("1 TB") << 1000000000000LL << "1" + nnbsp + "TB";
        // 5 * 10^18 still fits a qint64. With no unit above PB the number simply grows: 5 * 10^18
        // / 10^15 is 5000.
        QTest::newRow("beyond PB stays PB") << 5000000000000000000LL << "5000" + nnbsp + "PB";
    }

    void formatFileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(::formatFileSize(bytes), expected);
    }

    void formatFileSizeRejectsNegative()
    {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, ::formatFileSize(-1));
        // The message names the parameter and its bound, but not the value that was passed.
        QCOMPARE(thrownMessage([] { ::formatFileSize(-5); }), QStringLiteral("Invalid argument (byteCount): must be >= 0"));
    }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // The second parts decide: 10 is above 9 as a number, while a comparison as text would put
        // "10" before "9".
        QTest::newRow("parts compare as numbers") << "1.10.0" << "1.9" << 1;
        QTest::newRow("reverse") << "1.9" << "1.10.0" << -1;
        // The shorter version is filled up with zeros, so "2" is compared as 2.0.0.
        QTest::newRow("missing parts are 0") << "2" << "2.0.0" << 0;
        QTest::newRow("equal") << "1.2.3" << "1.2.3" << 0;
        QTest::newRow("longer is newer") << "1.2.0.1" << "1.2" << 1;
        QTest::newRow("first difference decides") << "2.0" << "1.99.99" << 1;
        QTest::newRow("leading zeros") << "1.02" << "1.2" << 0;
    }

    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(::compareVersions(a, b), expected);
    }

    void compareVersionsRejectsNonNumbers_data()
    {
        QTest::addColumn<QString>("a");
        QTest::newRow("pre-release suffix") << "1.4.0-beta";
        QTest::newRow("letters") << "v1.2";
        // A part left out at the end counts as 0, but an empty part between dots is an error, and
        // so is a wholly empty text.
        QTest::newRow("empty part") << "1..2";
        QTest::newRow("empty text") << "";
    }

    void compareVersionsRejectsNonNumbers()
    {
        QFETCH(QString, a);
        // The bad text is tried on both sides, so checking only the first argument would not pass.
        QVERIFY_THROWS_EXCEPTION(FormatError, ::compareVersions(a, QStringLiteral("1.0")));
        QVERIFY_THROWS_EXCEPTION(FormatError, ::compareVersions(QStringLiteral("1.0"), a));
    }

    void parseColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("# and six digits: opaque") << "#1a2b3c" << QColor(0x1a, 0x2b, 0x3c, 0xff);
        QTest::newRow("six digits: opaque") << "1A2B3C" << QColor(0x1a, 0x2b, 0x3c, 0xff);
        // In the text alpha comes first: 80 is alpha, then 1a, 2b and 3c are red, green and blue.
        // The QColor constructor takes alpha last.
        QTest::newRow("eight digits keep alpha") << "801a2b3c" << QColor(0x1a, 0x2b, 0x3c, 0x80);
        QTest::newRow("# and eight digits") << "#001a2b3c" << QColor(0x1a, 0x2b, 0x3c, 0x00);
        // Three digits are not doubled as in CSS. They are read as the number 0x00000abc: alpha
        // 00, red 00, green 0a, blue bc.
        QTest::newRow("# and three digits: alpha 0") << "#abc" << QColor(0x00, 0x0a, 0xbc, 0x00);
    }

    void parseColor()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = ::parseColor(text);
        // The spec is checked as well, because rgba() would give the same number for an equal
        // colour held as HSV.
        QCOMPARE(color.rgba(), expected.rgba());
        QCOMPARE(color.spec(), QColor::Rgb);
    }

    void parseColorRejectsNonHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not hex") << "#zzzzzz";
        QTest::newRow("empty") << "";
        QTest::newRow("lone #") << "#";
        // Only one leading # is removed; the second is left over and is not a hex digit.
        QTest::newRow("second # stays") << "##abcdef";
        // These 18 digits are valid hex but exceed even 64 bits, so the length has to be caught
        // too.
        QTest::newRow("too long") << "#1234567890abcdef12";
    }

    void parseColorRejectsNonHex()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(FormatError, ::parseColor(text));
    }

    void b64()
    {
        // Ten bytes make three full groups and one byte over, hence the two = signs at the end.
        QCOMPARE(::b64(QStringLiteral("report.pdf")), QStringLiteral("cmVwb3J0LnBkZg=="));
        // Text outside ASCII is encoded as UTF-8 before Base64; the expected value is built the
        // same way.
        QCOMPARE(::b64(QStringLiteral("отчёт")), QString::fromLatin1(QStringLiteral("отчёт").toUtf8().toBase64()));
        QCOMPARE(::b64(QString()), QString());
    }

    void unorderedEquals_data()
    {
        QTest::addColumn<QList<qint64>>("a");
        QTest::addColumn<QList<qint64>>("b");
        QTest::addColumn<bool>("expected");
        QTest::newRow("same order") << QList<qint64>{1, 2, 3} << QList<qint64>{1, 2, 3} << true;
        QTest::newRow("other order") << QList<qint64>{3, 1, 2} << QList<qint64>{1, 2, 3} << true;
        QTest::newRow("lengths differ") << QList<qint64>{1, 2} << QList<qint64>{1, 2, 2} << false;
        // Same length and same distinct values, so only counting the repeats shows the difference:
        // two 1s against one.
        QTest::newRow("repeats differ") << QList<qint64>{1, 1, 2} << QList<qint64>{1, 2, 2} << false;
        QTest::newRow("repeats equal") << QList<qint64>{2, 1, 2} << QList<qint64>{2, 2, 1} << true;
        QTest::newRow("both empty") << QList<qint64>{} << QList<qint64>{} << true;
    }

    void unorderedEquals()
    {
        QFETCH(QList<qint64>, a);
        QFETCH(QList<qint64>, b);
        QFETCH(bool, expected);
        QCOMPARE(::unorderedEquals(a, b), expected);
        // Swapped as well: the answer must not depend on which list is walked and which is
        // searched.
        QCOMPARE(::unorderedEquals(b, a), expected);
    }

    void validateEmail_data()
    {
        QTest::addColumn<OptionalText>("value");
        QTest::addColumn<OptionalText>("expected");
        // An expected value that is absent means the address is accepted; otherwise it is the
        // message for the user.
        const OptionalText empty = QStringLiteral("Please enter your email");
        const OptionalText invalid = QStringLiteral("Enter a valid email address");
        QTest::newRow("absent") << OptionalText() << empty;
        // An optional that holds an empty text, unlike the absent one above; both ask for the
        // address to be entered.
        QTest::newRow("empty") << OptionalText(QString()) << empty;
        QTest::newRow("dot and plus, three labels") << OptionalText("first.last+tag@mail.example.com") << OptionalText();
        QTest::newRow("one-letter last label") << OptionalText("a@example.c") << invalid;
        QTest::newRow("no domain dot") << OptionalText("a@localhost") << invalid;
        QTest::newRow("no at") << OptionalText("example.com") << invalid;
        QTest::newRow("blank inside") << OptionalText("a b@example.com") << invalid;
        // In a regular expression $ also matches before a final line break, so this row and the
        // next require the pattern to cover the whole text.
        QTest::newRow("trailing line break") << OptionalText("a@example.com\n") << invalid;
        QTest::newRow("second line") << OptionalText("x\na@example.com") << invalid;
        QTest::newRow("non-ASCII letters") << OptionalText("иван@example.com") << invalid;
    }

    void validateEmail()
    {
        QFETCH(OptionalText, value);
        QFETCH(OptionalText, expected);
        QCOMPARE(::validateEmail(value), expected);
    }

    void extractMessageText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Removing the link leaves "Hello " before three line breaks. The breaks shrink to one,
        // but the blank before them stays, since only the ends of the whole text are trimmed.
        QTest::newRow("link between words, blank lines")
            << "Hello [report.pdf](/user_uploads/2/ab/report.pdf)\n\n\nWorld" << "Hello \nWorld";
        QTest::newRow("link at the start is trimmed away") << "[a.png](/user_uploads/a.png) text" << "text";
        // What is left is " and ", and the trim removes both blanks.
        QTest::newRow("several links") << "[a](x) and [b](y)" << "and";
        QTest::newRow("only a link") << "[a](x)" << "";
        QTest::newRow("single line break kept") << "one\ntwo" << "one\ntwo";
        // Each \r\n counts as a single break, so two of them shrink to one \n, just like bare line
        // feeds.
        QTest::newRow("windows line breaks") << "one\r\n\r\ntwo" << "one\ntwo";
        QTest::newRow("empty label is no link") << "[](x) stays" << "[](x) stays";
    }

    void extractMessageText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::extractMessageText(text), expected);
    }

    void buildSpoilerInsertion_data()
    {
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<QString>("expected");
        const QString emptyBlock = fence + "spoiler Header\n\n" + fence;
        // The cursor lands on the empty line inside the block: 3 backticks, 14 characters of
        // "spoiler Header" and a line break make 18.
        QTest::newRow("cursor at 0, empty composer") << qsizetype(0) << qsizetype(0) << "" << qsizetype(18) << emptyBlock;
        // With a selection the cursor goes behind the block: 1 + 3 + 14 + 1 before the text, 3 for
        // "abc", then 1 + 3 + 1, which is 27.
        QTest::newRow("three letters selected")
            << qsizetype(0) << qsizetype(3) << "abc" << qsizetype(27) << "\n" + fence + "spoiler Header\nabc\n" + fence + "\n";
        // A position of -1 means no selection. The block goes to the end, and the offset is 2 for
        // "hi" plus 18.
        QTest::newRow("no selection appends at the end")
            << qsizetype(-1) << qsizetype(-1) << "hi" << qsizetype(20) << "hi" + emptyBlock;
        QTest::newRow("cursor inside text") << qsizetype(1) << qsizetype(1) << "ab" << qsizetype(19) << "a" + emptyBlock + "b";
        // The 2 is the text kept before the selection; 26 is the inserted piece, one less than 27
        // because "bc" is one letter shorter than "abc".
        QTest::newRow("middle selection")
            << qsizetype(2) << qsizetype(4) << "a bc d" << qsizetype(2 + 26)
            << "a \n" + fence + "spoiler Header\nbc\n" + fence + "\n d";
        // Start and end arrive swapped, yet the result must equal that of the row above.
        QTest::newRow("backward selection")
            << qsizetype(4) << qsizetype(2) << "a bc d" << qsizetype(2 + 26)
            << "a \n" + fence + "spoiler Header\nbc\n" + fence + "\n d";
        // Both positions are cut down to the length 2, which leaves an empty selection at the end:
        // 2 + 18 is 20.
        QTest::newRow("stale selection past the end")
            << qsizetype(5) << qsizetype(9) << "ab" << qsizetype(20) << "ab" + emptyBlock;
    }

    void buildSpoilerInsertion()
    {
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, end);
        QFETCH(QString, text);
        QFETCH(qsizetype, offset);
        QFETCH(QString, expected);
        const SpoilerInsertion result = ::buildSpoilerInsertion({start, end}, text);
        QCOMPARE(result.text, expected);
        QCOMPARE(result.cursorOffset, offset);
    }

    void extensionOf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower-cased") << "Photo.JPG" << "jpg";
        QTest::newRow("last dot") << "archive.tar.gz" << "gz";
        QTest::newRow("no dot") << "README" << "";
        // A final dot gives the same empty text as no dot at all, so callers cannot tell the two
        // apart.
        QTest::newRow("dot last") << "name." << "";
        // A leading dot is treated like any other, so the rest of the name becomes the extension.
        QTest::newRow("dot file") << ".bashrc" << "bashrc";
    }

    void extensionOf()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(::extensionOf(name), expected);
    }

    void isImageExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("expected");
        for (const char* ext : {"png", "jpg", "jpeg", "gif", "webp", "bmp", "heic", "heif", "svg"})
            QTest::newRow(ext) << QString::fromLatin1(ext) << true;
        QTest::newRow("upper case counts") << "PNG" << true;
        QTest::newRow("mixed case counts") << "JpEg" << true;
        QTest::newRow("pdf") << "pdf" << false;
        QTest::newRow("tiff") << "tiff" << false;
        QTest::newRow("empty") << "" << false;
        // The check expects the bare form that extensionOf returns; a dot in front makes it fail.
        QTest::newRow("with dot") << ".png" << false;
    }

    void isImageExtension()
    {
        QFETCH(QString, extension);
        QFETCH(bool, expected);
        QCOMPARE(::isImageExtension(extension), expected);
    }

    void extractFileExtension_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<OptionalText>("expected");
        QTest::newRow("upload") << "/user_uploads/2/ab/Report.PDF" << OptionalText("pdf");
        // The query is not part of the path, so the search for the last dot ends at "a.tar.gz".
        QTest::newRow("absolute with query") << "https://chat.example.com/user_uploads/x/a.tar.gz?dl=1" << OptionalText("gz");
        QTest::newRow("encoded name") << "/user_uploads/x/my%20file.docx" << OptionalText("docx");
        QTest::newRow("no dot") << "/user_uploads/x/file" << OptionalText();
        // The last path segment is empty here. The dot in the folder name must not be taken for
        // one in a file name.
        QTest::newRow("trailing slash") << "/user_uploads/x.y/" << OptionalText();
        // The dots of the host do not count either: without a path there is no file name.
        QTest::newRow("no path") << "https://chat.example.com" << OptionalText();
    }

    void extractFileExtension()
    {
        QFETCH(QString, url);
        QFETCH(OptionalText, expected);
        QCOMPARE(::extractFileExtension(url), expected);
    }

    void extractFileExtensionRejectsNonUrl()
    {
        // A port that is not a number makes the URL itself invalid. That throws, whereas a valid
        // URL without an extension gives an absent value.
        QVERIFY_THROWS_EXCEPTION(FormatError, ::extractFileExtension(QStringLiteral("http://host:notaport/a.png")));
    }

    void extractDimensionsFromUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<OptionalSize>("expected");
        // Width comes first: 840x560 becomes a size 840 wide and 560 high.
        QTest::newRow("webp thumbnail") << "/user_uploads/thumbnail/a/b/840x560.webp" << OptionalSize(QSizeF(840, 560));
        QTest::newRow("upper-case extension") << "https://x/thumb/100x50.JPG" << OptionalSize(QSizeF(100, 50));
        QTest::newRow("gif not listed") << "/thumb/100x50.gif" << OptionalSize();
        // The size must close the text, so here a query prevents the match, unlike in
        // extractFileExtension.
        QTest::newRow("not at the end") << "/thumb/100x50.png?x=1" << OptionalSize();
        QTest::newRow("no slash before") << "thumb100x50.png" << OptionalSize();
        QTest::newRow("plain file") << "/user_uploads/a.png" << OptionalSize();
    }

    void extractDimensionsFromUrl()
    {
        QFETCH(QString, url);
        QFETCH(OptionalSize, expected);
        QCOMPARE(::extractDimensionsFromUrl(url), expected);
    }

    void groupChatIdentity_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("groupId");
        QTest::newRow("1 2 3") << QList<qint64>{1, 2, 3} << "1-2-3" << 1690664093LL;
        // The ids are sorted before they are joined and hashed, so the order of the members
        // changes neither the key nor the id.
        QTest::newRow("3 1 2, same group") << QList<qint64>{3, 1, 2} << "1-2-3" << 1690664093LL;
        QTest::newRow("42 7 19") << QList<qint64>{42, 7, 19} << "7-19-42" << 1674351725LL;
        // Above 2^31: a 32-bit signed result would be negative.
        QTest::newRow("needs 64 bits") << QList<qint64>{987654321, 900002, 900001} << "900001-900002-987654321"
                                       << 3211118795LL;
        // With no ids to mix in, the result is 17 plus 0x40000000, that is 1073741841.
        QTest::newRow("empty") << QList<qint64>{} << "" << 17LL + 0x40000000;
    }

    void groupChatIdentity()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QString, key);
        QFETCH(qint64, groupId);
        QCOMPARE(GroupChatUtils::buildMembershipKey(ids), key);
        QCOMPARE(GroupChatUtils::computeGroupIdFromUserIds(ids), groupId);
    }

    void sortedUserIdsLeavesInputAlone()
    {
        const QList<qint64> ids{5, 3, 9};
        QCOMPARE(GroupChatUtils::sortedUserIds(ids), (QList<qint64>{3, 5, 9}));
        // QList shares its data between copies, so the helper has to sort a copy of its own and
        // leave the caller's order as it was.
        QCOMPARE(ids, (QList<qint64>{5, 3, 9}));
    }
};

QTEST_GUILESS_MAIN(TstTextHelpers)
#include "tst_text_helpers.moc"
