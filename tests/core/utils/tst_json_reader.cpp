/*
 * Checks reading and writing of JSON under two policies. The strict reader throws on a wrong or
 * missing value and names the key and type, while the lenient helpers fall back to a default. The
 * writer side builds text that keeps the order in which keys were added and must match Qt's own
 * output byte for byte, so that texts from either can be compared.
 */
#include "core/enums/draft_type.h"
#include "core/utils/json_lenient.h"
#include "core/utils/json_reader.h"
#include "core/utils/ordered_json.h"
#include "support/task_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

class TestJsonReader : public QObject {
    Q_OBJECT

private slots:
    void strictErrorsNameKeyAndType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");

        QTest::newRow("missing string") << QByteArray(R"({"result":"success"})")
                                        << "Missing required key \"msg\" (expected a string)";
        QTest::newRow("null string") << QByteArray(R"({"msg":null})")
                                     << "Key \"msg\" holds null, expected a string";
        QTest::newRow("number for string") << QByteArray(R"({"msg":5})")
                                           << "Key \"msg\" holds a number, expected a string";
        QTest::newRow("fraction for integer") << QByteArray(R"({"msg":"","id":2.5})")
                                              << "Key \"id\" holds a number, expected an integer";
        QTest::newRow("text for integer") << QByteArray(R"({"msg":"","id":"2"})")
                                          << "Key \"id\" holds a string, expected an integer";
        // Each row is valid up to the key it tests, because reading stops at the first error. This
        // one passes msg and id and fails inside owner, so the message joins both keys with a dot.
        QTest::newRow("nested path") << QByteArray(R"({"msg":"","id":1,"owner":{"name":true}})")
                                     << "Key \"owner.name\" holds a boolean, expected a string";
        // Elements are counted from zero: the first has its id, the second does not, which gives
        // items[1].id.
        QTest::newRow("list element") << QByteArray(R"({"msg":"","id":1,"owner":{"name":"a"},"items":[{"id":1},{"x":1}]})")
                                       << "Missing required key \"items[1].id\" (expected an integer)";
        // The type key may be absent, but a text that is present must be one of the supported
        // values. This message names the value and the choices, not the key.
        QTest::newRow("enum in list element") << QByteArray(R"({"msg":"","id":1,"owner":{"name":"a"},"items":[{"id":1,"type":"dm"}]})")
                                              << "`dm` is not one of the supported values: stream, private";
    }

    void strictErrorsNameKeyAndType()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        const QString thrown = thrownMessage([&] {
            const JsonReader reader(JsonReader::parseObject(json));
            reader.requireString("msg");
            reader.requireInt("id");
            reader.child("owner").requireString("name");
            reader.requireObjectList<int>("items", [](const JsonReader& item) {
                item.requireInt("id");
                item.optionalEnum<DraftType>("type");
                // The list only needs some value per element. What is tested is the exception
                // thrown while an element is read.
                return 0;
            });
        });
        QCOMPARE(thrown, message);
    }

    void optionalKeysAcceptAbsenceAndNullButNotOtherTypes()
    {
        const JsonReader reader(JsonReader::parseObject(R"({"a":null,"b":"x","c":1})"));
        // A null and a missing key read the same, as absent. A value of the wrong type still
        // throws, so an optional key does not hide malformed data.
        QCOMPARE(reader.optionalString("a"), std::nullopt);
        QCOMPARE(reader.optionalString("missing"), std::nullopt);
        QCOMPARE(reader.optionalString("b"), std::optional<QString>("x"));
        QVERIFY_THROWS_EXCEPTION(WireFormatError, reader.optionalString("c"));
        QCOMPARE(reader.optionalInt("c"), std::optional<qint64>(1));
    }

    void largeIntegersKeepTheirValue()
    {
        const JsonReader reader(JsonReader::parseObject(R"({"color":4294935608,"id":9007199254740991})"));
        // The value is above the signed 32-bit maximum of 2147483647, so passing it through an int
        // would change it.
        QCOMPARE(reader.requireInt("color"), qint64(0xFFFF8438));
        // This is 2^53 - 1, the top of the range in which a double holds each integer exactly.
        QCOMPARE(reader.requireInt("id"), qint64(9007199254740991));
    }

    void malformedBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("start");
        QTest::newRow("truncated") << QByteArray(R"({"msg":)") << "Malformed JSON";
        QTest::newRow("empty") << QByteArray("") << "Malformed JSON";
        QTest::newRow("html") << QByteArray("<html>502</html>") << "Malformed JSON";
        QTest::newRow("array") << QByteArray("[1]") << "Expected a JSON object, found an array";
        QTest::newRow("scalar") << QByteArray("5") << "Expected a JSON object, found a number";
    }

    void malformedBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, start);
        const QString thrown = thrownMessage([&] { JsonReader::parseObject(body); });
        // Only the start is compared, which leaves room for parser details after it.
        QVERIFY2(thrown.startsWith(start), qPrintable(thrown));
    }

    void bareScalarsParseAsValues()
    {
        QCOMPARE(JsonReader::parseValue("5"), QJsonValue(5));
        QCOMPARE(JsonReader::parseValue("\"x\""), QJsonValue("x"));
        QCOMPARE(JsonReader::parseValue("null"), QJsonValue(QJsonValue::Null));
        // A second value after the first is an error; the reader must not stop at 1 and ignore the
        // rest.
        QVERIFY_THROWS_EXCEPTION(WireFormatError, JsonReader::parseValue("1 2"));
    }

    void lenientReadersTakeFallbacks()
    {
        const QJsonObject object = JsonReader::parseObject(R"({"n":2.9,"neg":-2.9,"s":"t","l":[1,"a",2.5]})");
        QCOMPARE(JsonLenient::integer(object["n"]), qint64(2));
        // Fractions are cut toward zero, so -2.9 gives -2 where rounding down would give -3.
        QCOMPARE(JsonLenient::integer(object["neg"]), qint64(-2));
        QCOMPARE(JsonLenient::integer(object["s"], -1), qint64(-1));
        // A number is not turned into text. The wrong type gives the fallback.
        QCOMPARE(JsonLenient::string(object["n"], "d"), QString("d"));
        QCOMPARE(JsonLenient::boolean(object["missing"], true), true);
        // Elements of the wrong type are skipped and not replaced: "a" disappears and 2.5 is cut
        // to 2. The string list below keeps only "a" from the same array.
        QCOMPARE(JsonLenient::integerList(object["l"]), QList<qint64>({1, 2}));
        QCOMPARE(JsonLenient::stringList(object["l"]), QList<QString>({"a"}));
    }

    void orderedWriterKeepsKeyOrder()
    {
        OrderedJson narrow = OrderedJson::array();
        narrow.append(OrderedJson::object({{"operator", "channel"}, {"operand", qint64(12)}}));
        narrow.append(OrderedJson::object({{"operator", "topic"}, {"operand", "C++ \"quotes\" & тема"}}));
        // Sorted keys would put operand before operator, so this text proves that the given order
        // is kept. Quotes are escaped, while the ampersand and the Cyrillic letters are written as
        // they are.
        QCOMPARE(narrow.toCompactString(),
                 QString("[{\"operator\":\"channel\",\"operand\":12},"
                         "{\"operator\":\"topic\",\"operand\":\"C++ \\\"quotes\\\" & тема\"}]"));

        OrderedJson object = OrderedJson::object({{"z", 1}, {"a", nullptr}, {"m", true}});
        // Inserting an existing key replaces its value in place, so z keeps the first position and
        // does not move to the end.
        object.insert("z", 2.5);
        QCOMPARE(object.toCompactJson(), QByteArray(R"({"z":2.5,"a":null,"m":true})"));
    }

    // Strings come out exactly as Qt's own writer puts them: stored texts
    // written either way must compare equal.
    void orderedWriterEscapesAsQt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("hello, world / 42");
        QTest::newRow("quote and backslash") << QStringLiteral("say \"hi\" \\ bye");
        QTest::newRow("named controls") << QStringLiteral("a\bb\fc\nd\re\tf");
        // The length is passed because the text contains a zero character, which would otherwise
        // end it after three.
        QTest::newRow("other controls and delete") << QString::fromUtf16(u"\x01\x1f\x7f\x00x", 5);
        QTest::newRow("two and three bytes") << QStringLiteral("é тема \u2028 \u20ac \uffff");
        QTest::newRow("surrogate pair") << QString::fromUtf8("emoji 😀 and 𝄞");
        // Half of a surrogate pair is not valid text, so these cases are built from raw 16-bit
        // units. Here the high half is followed by an ordinary letter.
        const char16_t loneHigh[] = {u'a', 0xd83d, u'b'};
        QTest::newRow("high surrogate alone") << QString::fromUtf16(loneHigh, 3);
        const char16_t highAtEnd[] = {u'a', 0xd83d};
        QTest::newRow("high surrogate at the end") << QString::fromUtf16(highAtEnd, 2);
        // A low half comes first with nothing before it. Of the two high halves that follow, the
        // first is alone and the second forms a pair with the last unit, so the writer must not
        // pair too early.
        const char16_t loneLow[] = {0xde00, u'z', 0xd83d, 0xd83d, 0xde00};
        QTest::newRow("low surrogate alone, doubled high") << QString::fromUtf16(loneLow, 5);
        QTest::newRow("empty") << QString();
    }
    void orderedWriterEscapesAsQt()
    {
        QFETCH(QString, text);
        // Qt's own output is the expected value, so the escaping rules are not repeated in the
        // test.
        const QByteArray qt = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        OrderedJson ours = OrderedJson::array();
        ours.append(text);
        QCOMPARE(ours.toCompactJson(), qt);
        // The same text is tried as a key. Cutting the brackets from ["a"] leaves "a" with its
        // quotes, which gives {"a":1} as the expected object.
        QCOMPARE(OrderedJson::object({{text, 1}}).toCompactJson(),
                 '{' + qt.mid(1, qt.size() - 2) + ":1}");
    }

    void orderedWriterCopiesAreIndependent()
    {
        OrderedJson first = OrderedJson::object({{"a", 1}});
        OrderedJson second = first;
        // Changing the copy must not reach the original, which would gain the key b if both went
        // on sharing their contents.
        second.insert("b", 2);
        QCOMPARE(first.toCompactJson(), QByteArray(R"({"a":1})"));
        QCOMPARE(second.toCompactJson(), QByteArray(R"({"a":1,"b":2})"));
    }
};

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
