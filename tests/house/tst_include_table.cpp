/*
 * Takes the include rules from the README itself: readmeTable() parses it anew for a test, which
 * then asks the table about pairs of folders or has it scan a root. The first two tests look at
 * the real tree and at the shape of the table; the others write a temporary tree and scan that.
 * Expected messages are compared whole, so a change to the wording or the line numbering of a
 * violation shows up here.
 */
#include "house/include_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that can't be opened gives an empty string, the same as an empty file, so a missing
// README is noticed only through the rows the table then lacks.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The folders are made first because QFile creates the file but not its parents. write() returns
// -1 on failure, so 0 bytes for an empty text still counts as success.
bool writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(text.toUtf8()) >= 0;
}

IncludeTable readmeTable()
{
    return IncludeTable::fromReadme(readText(QStringLiteral(HALVORY_SOURCE_DIR "/README.md")));
}

} // namespace

// The README's table of allowed includes between folders, checked over the
// whole tree and over a small tree with one planted include.
class TstIncludeTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTreeKeepsTheTable()
    {
        const QStringList found = readmeTable().violations(QStringLiteral(HALVORY_SOURCE_DIR));
        QVERIFY2(found.isEmpty(), qPrintable(QLatin1Char('\n') + found.join(QLatin1Char('\n'))));
    }

    // The rows are required before anything is denied: a refusal about a folder without a row
    // would say little. In the last loop `from < to` takes a pair once, in alphabetical order.
    // That core and i18n include each other is permitted there, not demanded.
    void theTableRunsDownward()
    {
        const IncludeTable table = readmeTable();
        for (const char* folder : {"app", "features", "navigation", "services", "data", "domain", "core", "i18n",
                                   "crypto", "tools/devserver", "tools/wirecheck"})
            QVERIFY2(table.hasFolder(QString::fromLatin1(folder)), folder);
        // The floor and the leaf reach nothing above them.
        for (const char* upper : {"app", "features", "navigation", "services", "data", "domain"}) {
            QVERIFY2(!table.allows(QStringLiteral("core"), QString::fromLatin1(upper)), upper);
            QVERIFY2(!table.allows(QStringLiteral("i18n"), QString::fromLatin1(upper)), upper);
            QVERIFY2(!table.allows(QStringLiteral("crypto"), QString::fromLatin1(upper)), upper);
        }
        // The other direction is allowed: a planted row below has data include a domain header
        // without a violation.
        QVERIFY(!table.allows(QStringLiteral("domain"), QStringLiteral("data")));
        QVERIFY(!table.allows(QStringLiteral("tools/devserver"), QStringLiteral("features")));
        // No two folders may include each other, but for the floor.
        for (const QString& from : table.folders())
            for (const QString& to : table.folders())
                if (from < to && table.allows(from, to) && table.allows(to, from))
                    QVERIFY2(QSet<QString>({from, to}) == QSet<QString>({"core", "i18n"}),
                             qPrintable(from + QStringLiteral(" <-> ") + to));
    }

    // `file` is a path under the temporary root and `line` becomes its second line, hence the
    // ":2:" in the expected messages. The included headers are not written themselves, so the
    // folder in the include's path has to be enough to judge it.
    void aPlantedIncludeIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected"); // "" when the include keeps the table
        QTest::newRow("core reaching into domain")
            << "src/core/utils/quote.cpp" << "#include \"domain/messages/message.h\""
            << "src/core/utils/quote.cpp:2: core may not include \"domain/messages/message.h\" (domain)";
        QTest::newRow("an entity including a wire record")
            << "src/domain/users/user.h" << "#include \"data/users/user_dto.h\""
            << "src/domain/users/user.h:2: domain may not include \"data/users/user_dto.h\" (data)";
        // The preprocessor accepts blanks before and after the #, so the scan has to as well.
        QTest::newRow("a holder reaching the composition root")
            << "src/features/auth/cubit.h" << "  #  include \"app/app.h\""
            << "src/features/auth/cubit.h:2: features may not include \"app/app.h\" (app)";
        QTest::newRow("the devserver including a feature")
            << "tools/devserver/dev_server.cpp" << "#include \"features/auth/cubit.h\""
            << "tools/devserver/dev_server.cpp:2: tools/devserver may not include \"features/auth/cubit.h\" (features)";
        // Q_MOC_INCLUDE makes the moc output include the header, so it counts as an include
        // although no #include is written.
        QTest::newRow("an upward include for moc")
            << "src/core/state/holder.h" << "    Q_MOC_INCLUDE(\"services/logger/log.h\")"
            << "src/core/state/holder.h:2: core may not include \"services/logger/log.h\" (services)";
        QTest::newRow("a folder outside the tree")
            << "src/data/users/user_dto.cpp" << "#include \"support/fake.h\""
            << "src/data/users/user_dto.cpp:2: includes \"support/fake.h\", which is in no folder of the table";
        QTest::newRow("a repository reaching its interface") << "src/data/users/impl.cpp"
                                                            << "#include \"domain/users/repository.h\"" << "";
        QTest::newRow("the root registering a holder") << "src/app/registrations/x.cpp"
                                                       << "#include \"features/auth/cubit.h\"" << "";
        QTest::newRow("a file beside it") << "src/core/utils/quote.cpp" << "#include \"quote.moc\"" << "";
        // Headers under tools/ are included without the "tools/" part: "devserver/dev_http.h" has
        // to resolve to the folder tools/devserver, which is the includer's own.
        QTest::newRow("within one folder") << "tools/devserver/dev_server.cpp"
                                           << "#include \"devserver/dev_http.h\"" << "";
        QTest::newRow("commented out") << "src/core/utils/quote.cpp" << "// #include \"app/app.h\"" << "";
        QTest::newRow("a system header") << "src/core/utils/quote.cpp" << "#include <QString>" << "";
    }

    void aPlantedIncludeIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Every folder the table names, with one header, so includes resolve.
        const IncludeTable table = readmeTable();
        for (const QString& folder : table.folders()) {
            // Names with a slash are paths from the root, the others lie under src/:
            // "tools/devserver" stays as it is, "core" becomes "src/core".
            const QString base = folder.contains(QLatin1Char('/')) ? folder : QStringLiteral("src/") + folder;
            QVERIFY(writeText(root.filePath(base + QStringLiteral("/x.h")), QStringLiteral("#pragma once\n")));
        }
        QVERIFY(writeText(root.filePath(file), QStringLiteral("#pragma once\n") + line + QLatin1Char('\n')));

        const QStringList found = table.violations(root.path());
        // The whole list is compared, so the x.h fillers must bring no violation of their own.
        QCOMPARE(found, expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    // Both folders are new to the tree, but only widgets holds C++ code; assets, with nothing but
    // an image, must not be reported. The folders of the table that don't exist under this root
    // must raise nothing either.
    void aFolderWithoutARowIsNamed()
    {
        QTemporaryDir root;
        QVERIFY(writeText(root.filePath(QStringLiteral("src/widgets/w.cpp")), QStringLiteral("int w;\n")));
        QVERIFY(writeText(root.filePath(QStringLiteral("src/assets/logo.svg")), QStringLiteral("<svg/>\n")));
        QCOMPARE(readmeTable().violations(root.path()),
                 QStringList{QStringLiteral("widgets: no row in the README's include table")});
    }
};

QTEST_GUILESS_MAIN(TstIncludeTable)
#include "tst_include_table.moc"
