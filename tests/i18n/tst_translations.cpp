/*
 * Checks the English and Russian text tables against each other, and then the strings that the
 * lookup classes build from them. One group of tests loads the raw JSON trees with
 * Translations::loadTree and walks them with the helpers below; the other builds Translations and
 * TranslationsRu objects and compares finished strings, with their plural forms, arguments and
 * fallbacks. A method whose name ends in _data fills the rows for the test of the same name, and
 * Qt Test runs it first. The cases share no state, so their order does not matter.
 */
#include "i18n/app_locale.h"
#include "i18n/plural_rules.h"
#include "i18n/translations.h"
#include "i18n/translations_ru.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Returns the argument names as a set, so "{name}: {count}, {count}" gives name and count. Order
// and repetition are lost on purpose: a translation may move an argument or use it twice and still
// match. The braces must enclose ASCII letters alone, so "{0}" or "{user_id}" adds nothing.
QSet<QString> placeholders(const QString& text)
{
    QSet<QString> names;
    // Static, so the pattern is compiled on the first call and reused for the many texts of a
    // table walk.
    static const QRegularExpression pattern(QStringLiteral("\\{([A-Za-z]+)\\}"));
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        names.insert(it.next().captured(1));
    return names;
}

// Any locale other than ru gets the English pair, so a language with more plural forms needs its
// own branch here, or its extra forms go unchecked.
QStringList requiredForms(AppLocale locale)
{
    if (locale == AppLocale::ru)
        return {QStringLiteral("one"), QStringLiteral("few"), QStringLiteral("many"), QStringLiteral("other")};
    return {QStringLiteral("one"), QStringLiteral("other")};
}

// Walks the English tree and checks the same entry in the Russian one: same
// kind, non-empty, the plural forms each language needs, same placeholders.
void compareTrees(const QJsonObject& en, const QJsonObject& ru, const QString& path, QStringList& problems)
{
    // Each problem ends the work on its entry and the walk goes on, so one run gathers the
    // problems of the whole tree.
    for (auto it = en.begin(); it != en.end(); ++it) {
        // The dotted path, such as "call.createCallDialog", is for the report; look-ups at this
        // level use the bare key.
        const QString key = path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key();
        if (!ru.contains(it.key())) {
            problems << key + QStringLiteral(": missing in ru");
            continue;
        }
        const QJsonValue enValue = it.value();
        const QJsonValue ruValue = ru.value(it.key());
        // Trimming makes a text of spaces count as empty. Emptiness is tested before the
        // arguments, so an entry yields one problem at most.
        if (enValue.isString()) {
            if (!ruValue.isString())
                problems << key + QStringLiteral(": not a text in ru");
            else if (enValue.toString().trimmed().isEmpty() || ruValue.toString().trimmed().isEmpty())
                problems << key + QStringLiteral(": empty");
            else if (placeholders(enValue.toString()) != placeholders(ruValue.toString()))
                problems << key + QStringLiteral(": arguments differ");
            continue;
        }
        // toObject() would turn a number, an array or null into an empty object and hide the
        // mismatch, so both kinds are settled before the conversion.
        if (!enValue.isObject() || !ruValue.isObject()) {
            problems << key + QStringLiteral(": unexpected value kind");
            continue;
        }
        const QJsonObject enObject = enValue.toObject();
        const QJsonObject ruObject = ruValue.toObject();
        const bool enPlural = TranslationSection::isPluralEntry(enObject);
        // A plural entry is an object just as a section is. If one side were plural and the other
        // a section, the walk below would take forms such as "one" for entries of their own.
        if (enPlural != TranslationSection::isPluralEntry(ruObject)) {
            problems << key + QStringLiteral(": plural in one language only");
            continue;
        }
        if (!enPlural) {
            compareTrees(enObject, ruObject, key, problems);
            continue;
        }
        // Each language is held to its own forms. Comparing the two objects key by key would
        // report the Russian "few" and "many" as extra, since English needs neither.
        for (const auto& [locale, forms] : {std::pair{AppLocale::en, enObject}, std::pair{AppLocale::ru, ruObject}}) {
            for (const QString& form : requiredForms(locale)) {
                const QString text = forms.value(form).toString();
                // An absent form reads as an empty string, so it fails in the same way as a blank
                // one. Each form must also mention {count}, even "one", because in Russian that
                // form serves 21 and 101 as well as 1.
                if (text.trimmed().isEmpty() || !placeholders(text).contains(QStringLiteral("count")))
                    problems << key + QLatin1Char('.') + form + QLatin1Char(' ') + languageCode(locale);
            }
        }
    }
    // The first loop visits English keys and cannot see a key that Russian alone has. The
    // recursion repeats this reverse check for nested sections.
    for (auto it = ru.begin(); it != ru.end(); ++it) {
        if (!en.contains(it.key()))
            problems << (path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key()) + QStringLiteral(": only in ru");
    }
}

// Counts the texts and plural entries directly in one section. A nested section adds nothing to
// its parent, which is why "call" and "call.createCallDialog" have separate rows in
// tableShape_data().
int countEntries(const QJsonObject& section)
{
    int count = 0;
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (it.value().isString() || TranslationSection::isPluralEntry(it.value().toObject()))
            ++count;
    }
    return count;
}

} // namespace

class TstTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bothTablesAreComplete()
    {
        const QJsonObject en = Translations::loadTree(AppLocale::en);
        const QJsonObject ru = Translations::loadTree(AppLocale::ru);
        // Two empty trees would compare as equal, so a table that failed to load has to be caught
        // before the walk.
        QVERIFY(!en.isEmpty());
        QVERIFY(!ru.isEmpty());
        QStringList problems;
        compareTrees(en, ru, QString(), problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The shape of the tables: 37 top-level entries, 37 sections in order,
    // each with its number of entries.
    void tableShape_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("entries");
        // A dot leads into a nested section. A count of 0 fits a section without direct texts:
        // "groupChat" has none, while "groupChat.createDialog" has 5.
        const QList<std::pair<const char*, int>> shape = {
            {"auth", 15}, {"corvaneServices", 1}, {"timeAgo", 4}, {"settings", 12}, {"dateLabels", 2},
            {"inbox", 2}, {"mentions", 2}, {"drafts", 3}, {"reactions", 2}, {"starred", 2}, {"favorite", 1},
            {"call", 8}, {"call.createCallDialog", 6}, {"unreadMarker", 3}, {"general", 6},
            {"attachmentButton", 2}, {"downloadFiles", 2}, {"folders", 16}, {"organizations", 3},
            {"organizations.addDialog", 8}, {"channel", 3}, {"channel.createDialog", 10}, {"chat", 2},
            {"group", 2}, {"groupChat", 0}, {"groupChat.createDialog", 5}, {"directMessage", 0},
            {"directMessage.createDialog", 4}, {"updateView", 26}, {"updateWidget", 1}, {"emoji", 1},
            {"messengerView", 2}, {"messengerView.createChatMenu", 3}, {"roles", 5}, {"contextMenu", 15},
            {"input", 5}, {"externalLinkDialog", 3}, {"profileView", 2}, {"profilePersonalInfo", 7},
            {"topic", 4}, {"topicItem", 2}, {"messageList", 7}, {"messengerDialogs", 1}};
        for (const auto& [name, count] : shape)
            QTest::newRow(name) << QString::fromLatin1(name) << count;
    }

    void tableShape()
    {
        QFETCH(QString, section);
        QFETCH(int, entries);
        for (AppLocale locale : supportedAppLocales()) {
            QJsonObject node = Translations::loadTree(locale);
            // Steps down one level for each part. A name that is not in the tree leads to an empty
            // object, which counts 0 and fails any row expecting more.
            for (const QString& part : section.split(QLatin1Char('.')))
                node = node.value(part).toObject();
            QCOMPARE(countEntries(node), entries);
        }
    }

    // Every language has the same top-level texts and sections as English,
    // so a text added to one table alone is caught.
    void topLevelShape()
    {
        // QJsonObject iterates in key order, not file order, so the lists of two locales can be
        // compared directly and entries may be arranged differently in the tables.
        const auto shape = [](const QJsonObject& tree) {
            QStringList entries;
            QStringList sections;
            for (auto it = tree.begin(); it != tree.end(); ++it) {
                if (it.value().isObject() && !TranslationSection::isPluralEntry(it.value().toObject()))
                    sections << it.key();
                else
                    entries << it.key();
            }
            return std::pair(entries, sections);
        };
        const auto [enEntries, enSections] = shape(Translations::loadTree(AppLocale::en));
        QVERIFY(!enEntries.isEmpty() && !enSections.isEmpty());
        // The lambda files whatever is not a section under entries, while countEntries() counts
        // just texts and plurals. The two sizes agree only if no top-level value is of another
        // kind, such as a number.
        QCOMPARE(countEntries(Translations::loadTree(AppLocale::en)), enEntries.size());
        for (AppLocale locale : supportedAppLocales()) {
            const auto [entries, sections] = shape(Translations::loadTree(locale));
            QCOMPARE(entries, enEntries);
            QCOMPARE(sections, enSections);
        }
    }

    void russianMessagesCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        // The rows sit where the Russian rule turns. 1, 21, 101 and 1001 take "one", yet 11 and
        // 111 take "many"; 2, 22 and 104 take "few", yet 12, 14 and 112 take "many". 0 takes
        // "other", whose text here matches "few".
        const QList<std::pair<int, const char*>> rows = {
            {0, "0 сообщения"},    {1, "1 сообщение"},     {2, "2 сообщения"},     {4, "4 сообщения"},
            {5, "5 сообщений"},    {11, "11 сообщений"},   {12, "12 сообщений"},   {14, "14 сообщений"},
            {21, "21 сообщение"},  {22, "22 сообщения"},   {25, "25 сообщений"},   {101, "101 сообщение"},
            {104, "104 сообщения"}, {111, "111 сообщений"}, {112, "112 сообщений"}, {20, "20 сообщений"},
            {1001, "1001 сообщение"}};
        for (const auto& [count, text] : rows)
            QTest::newRow(qPrintable(QString::number(count))) << count << QString::fromUtf8(text);
    }

    void russianMessagesCount()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        const TranslationsRu ru;
        QCOMPARE(ru.messagesCount(count), expected);
    }

    void englishMessagesCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << QStringLiteral("0 messages");
        QTest::newRow("1") << 1 << QStringLiteral("1 message");
        QTest::newRow("2") << 2 << QStringLiteral("2 messages");
        // 21 ends in 1 but stays plural in English, unlike the Russian row for the same count.
        QTest::newRow("21") << 21 << QStringLiteral("21 messages");
    }

    void englishMessagesCount()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        const Translations en;
        QCOMPARE(en.messagesCount(count), expected);
    }

    // In Russian the verb and the noun both follow the count. 3 and 5 share a verb but not a noun
    // form, and 21 returns to the singular verb of 1, so the whole sentence has to be stored per
    // form.
    void messageReadersTitle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("1") << 1 << QStringLiteral("Это сообщение прочёл 1 человек")
                           << QStringLiteral("This message has been read by 1 person");
        QTest::newRow("3") << 3 << QStringLiteral("Это сообщение прочли 3 человека")
                           << QStringLiteral("This message has been read by 3 people");
        QTest::newRow("5") << 5 << QStringLiteral("Это сообщение прочли 5 человек")
                           << QStringLiteral("This message has been read by 5 people");
        QTest::newRow("11") << 11 << QStringLiteral("Это сообщение прочли 11 человек")
                            << QStringLiteral("This message has been read by 11 people");
        QTest::newRow("21") << 21 << QStringLiteral("Это сообщение прочёл 21 человек")
                            << QStringLiteral("This message has been read by 21 people");
    }

    void messageReadersTitle()
    {
        QFETCH(int, count);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        QCOMPARE(TranslationsRu().messageReadersTitle(count), russian);
        QCOMPARE(Translations().messageReadersTitle(count), english);
    }

    // The Russian units are in the case that fits before "назад", hence "минуту" for 1. They are
    // made to be inserted into a longer text, as argumentsAndFixedCounts() does.
    void timeAgoPlurals()
    {
        const TranslationsRu ru;
        QCOMPARE(ru.minutes(1), QStringLiteral("1 минуту"));
        QCOMPARE(ru.hours(3), QStringLiteral("3 часа"));
        QCOMPARE(ru.days(5), QStringLiteral("5 дней"));
        QCOMPARE(ru.days(0), QStringLiteral("0 дня"));
        QCOMPARE(Translations().hours(1), QStringLiteral("1 hour"));
    }

    // This is why messagesCount(0) reads "0 сообщения" and not "0 сообщений". The sign is ignored
    // when the form is chosen: -21 is treated as 21 and gives "one".
    void russianRuleHasNoManyForZero()
    {
        QCOMPARE(pluralFormFor(AppLocale::ru, 0), PluralForm::other);
        QCOMPARE(pluralFormFor(AppLocale::en, 0), PluralForm::other);
        QCOMPARE(pluralFormFor(AppLocale::ru, -21), PluralForm::one);
    }

    // text() puts in the arguments by name and chooses no plural form, even when one of them is
    // called count. With "1" the noun therefore stays as written.
    void argumentsAndFixedCounts()
    {
        const Translations en;
        const TranslationsRu ru;
        // The member count has no plural forms.
        QCOMPARE(ru.section(QStringLiteral("group")).text(QStringLiteral("membersCount"), {{QStringLiteral("count"), QStringLiteral("1")}}),
                 QStringLiteral("1 участников"));
        QCOMPARE(en.section(QStringLiteral("group")).text(QStringLiteral("membersCount"), {{QStringLiteral("count"), QStringLiteral("1")}}),
                 QStringLiteral("1 members"));
        QCOMPARE(en.section(QStringLiteral("call")).text(QStringLiteral("callIn"), {{QStringLiteral("location"), QStringLiteral("Room")}}),
                 QStringLiteral("Call in \"Room\""));
        // The plural is resolved first: ru.minutes(5) gives "5 минут", which then replaces {age}
        // in the outer text.
        QCOMPARE(ru.text(QStringLiteral("wasOnlineAgo"), {{QStringLiteral("age"), ru.minutes(5)}}),
                 QStringLiteral("был(а) онлайн 5 минут назад"));
        // Entries the same in both languages.
        QCOMPARE(ru.section(QStringLiteral("updateView")).text(QStringLiteral("dev")), QStringLiteral("Dev"));
        QCOMPARE(ru.section(QStringLiteral("auth")).text(QStringLiteral("email")), QStringLiteral("Email"));
    }

    void sectionsAreBuiltOnceAndKnowTheirTable()
    {
        const TranslationsRu ru;
        const TranslationSection& first = ru.section(QStringLiteral("call"));
        // Comparing addresses shows that the second call returned the stored section; equal
        // contents would not prove that. Callers may thus hold on to the reference.
        QCOMPARE(&ru.section(QStringLiteral("call")), &first);
        const TranslationSection& nested = first.section(QStringLiteral("createCallDialog"));
        QCOMPARE(&first.section(QStringLiteral("createCallDialog")), &nested);
        // QCOMPARE wants the same type on both sides, so the pointer to the derived table is cast
        // to its base.
        QCOMPARE(&nested.root(), static_cast<const Translations*>(&ru));
        QCOMPARE(nested.root().locale(), AppLocale::ru);
        QCOMPARE(nested.text(QStringLiteral("createVideoCall")), QStringLiteral("Создать видеозвонок"));
    }

    void missingEntriesShowTheirKey()
    {
        const Translations en;
        // The expectation must be set before the call that logs. It also works as a check, since
        // the test fails if no such warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Missing text")));
        // The fallback is the full dotted path and not just "nope", so a gap seen on screen can be
        // traced to its section.
        QCOMPARE(en.section(QStringLiteral("auth")).text(QStringLiteral("nope")), QStringLiteral("auth.nope"));
    }

    void localeCodes()
    {
        QCOMPARE(appLocaleText(AppLocale::ru), QStringLiteral("AppLocale.ru"));
        QCOMPARE(appLocaleFromLanguageCode(QStringLiteral("ru")), std::optional<AppLocale>(AppLocale::ru));
        // The look-up is case-sensitive, and an unknown code gives an empty optional instead of a
        // default locale.
        QCOMPARE(appLocaleFromLanguageCode(QStringLiteral("RU")), std::nullopt);
        QCOMPARE(buildTranslationsSync(AppLocale::ru)->locale(), AppLocale::ru);
    }
};

// Runs on a core application, so no display is needed. The .moc include below supplies the
// meta-object code for the class declared in this source file.
QTEST_GUILESS_MAIN(TstTranslations)
#include "tst_translations.moc"
