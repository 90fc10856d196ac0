/*
 * Runs the three source rules twice: over src/ through hitsUnder, and over planted text through
 * hitsIn. Data rows carry a rule by its name and ruleNamed() turns it back into the rule. The
 * planted rows therefore check the patterns and the line numbers, while suffixes and relative
 * paths come into play only in the run over the tree.
 */
#include "house/source_rule_scan.h"

#include <QtTest>

Q_DECLARE_METATYPE(SourceRule)

namespace {

// The name must match a factory's exactly. An unknown one gives a rule without suffixes, for which
// hitsUnder reads no file and finds nothing.
SourceRule ruleNamed(const QString& name)
{
    for (const SourceRule& rule : {SourceRule::stringConnections(), SourceRule::conversationHolderCasts(),
                                   SourceRule::enumNumbersInQml()}) {
        if (rule.name == name)
            return rule;
    }
    return {};
}

} // namespace

// Connections by member pointer, conversation holders reached through what
// they offer rather than by a cast to each kind, and C++ enums read by name
// in QML: checked over src/, and over planted lines.
class TstSourceRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTreeKeepsTheRule_data()
    {
        QTest::addColumn<QString>("rule");
        // Qt Test turns a char literal in a row into a QString, which is why it fits the QString
        // column.
        QTest::newRow("string connections") << "string connections";
        QTest::newRow("conversation holder casts") << "conversation holder casts";
        QTest::newRow("enum numbers in QML") << "enum numbers in QML";
    }
    void theTreeKeepsTheRule()
    {
        QFETCH(QString, rule);
        const QStringList found = ruleNamed(rule).hitsUnder(QStringLiteral(HALVORY_SOURCE_DIR "/src"));
        QVERIFY2(found.isEmpty(), qPrintable(QLatin1Char('\n') + found.join(QLatin1Char('\n'))));
    }

    void planted_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("hits");
        const QString strings = QStringLiteral("string connections");
        const QString casts = QStringLiteral("conversation holder casts");
        const QString qml = QStringLiteral("enum numbers in QML");
        // The first line is filler, so the hit must be numbered 2. SIGNAL and SLOT on the same
        // line make one hit, since lines are counted, not matches.
        QTest::newRow("signal by string") << strings << "x;\nconnect(a, SIGNAL(stateChanged()), this, SLOT(pull()));"
                                          << QStringList{"2: connect(a, SIGNAL(stateChanged()), this, SLOT(pull()));"};
        QTest::newRow("member pointers") << strings << "connect(a, &CubitBase::stateChanged, this, &M::pull);"
                                         << QStringList{};
        // The underscore before SIGNAL is a word character, and the pattern's lookbehind refuses a
        // match there.
        QTest::newRow("a name ending in SIGNAL") << strings << "QUIT_SIGNAL(3);" << QStringList{};
        QTest::newRow("cast to the direct holder") << casts << "if (auto* c = qobject_cast<ChatCubit*>(o))"
                                                   << QStringList{"1: if (auto* c = qobject_cast<ChatCubit*>(o))"};
        // The pattern allows a const before the class name and blanks before the star.
        QTest::newRow("cast to the channel holder") << casts << "dynamic_cast<const ChannelChatCubit *>(o)"
                                                    << QStringList{"1: dynamic_cast<const ChannelChatCubit *>(o)"};
        QTest::newRow("cast to the common base") << casts << "qobject_cast<CubitBase*>(o)" << QStringList{};
        QTest::newRow("kind against a number") << qml << "readonly property bool isChat: kind === 0"
                                               << QStringList{"1: readonly property bool isChat: kind === 0"};
        // The number may stand first, and `chatType` counts because the name only has to end in
        // "Type".
        QTest::newRow("number against a type") << qml << "visible: 2 !== entry.chatType"
                                               << QStringList{"1: visible: 2 !== entry.chatType"};
        QTest::newRow("kind by name") << qml << "visible: kind === ChatListRows.Chat" << QStringList{};
        QTest::newRow("a count") << qml << "visible: count === 0" << QStringList{};
    }
    void planted()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        // QTEST fetches the "hits" column of the current row itself, so it needs no QFETCH.
        QTEST(ruleNamed(rule).hitsIn(text), "hits");
    }
};

QTEST_GUILESS_MAIN(TstSourceRules)
#include "tst_source_rules.moc"
