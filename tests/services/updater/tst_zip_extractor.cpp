/*
 * Checks the steps from a downloaded archive to a staged program folder: unpacking, finding the
 * folder that holds the program, and copying it to staging. Each archive is written by writeZip
 * into a temporary folder, and the results are read back from the disk. The unpack folder lies
 * below that temporary folder, so an entry that climbs out is still found by walk. Entries that
 * would land or lead outside are expected to be skipped while the rest is unpacked; broken limits
 * and a missing archive throw.
 */
#include "services/updater/bundle_copy.h"
#include "services/updater/bundle_root.h"
#include "services/updater/zip_extractor.h"
#include "support/task_helpers.h"
#include "support/zip_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

namespace {

using K = ZipFixtureEntry::Kind;
using Entries = QList<ZipFixtureEntry>;

// Every path under the folder (links included, not followed), relative, sorted.
QStringList walk(const QString& folder)
{
    QStringList found;
    // Hidden brings in dot files and System brings in links whose target is missing; a stray entry
    // of either kind would otherwise go unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    // The order in which a folder is listed is not defined, and callers compare whole lists.
    found.sort();
    return found;
}

// Where a link leads, physically; "" when it cannot be resolved.
QString physicalTarget(const QString& link)
{
    std::error_code error;
    // Links are followed along the part of the path that exists, and the remainder is tidied as
    // text, so a target that does not exist is no error by itself.
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::path(link.toStdString()), error);
    return error ? QString() : QDir::cleanPath(QString::fromStdString(resolved.string()));
}

} // namespace

class TstZipExtractor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unpack_data();
    void unpack();
    void restoresExecBitsAndInnerLinks();
    void limits();
    void bundleRoot_data();
    void bundleRoot();
    void stagedCopyKeepsInnerLinksOnly();
    void linkChains_data();
    void linkChains();
};

void TstZipExtractor::unpack_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QStringList>("landed");  // under the temporary parent

    const ZipFixtureEntry ok{QStringLiteral("ok.txt"), "ok"};
    // The walk starts at the parent, so the archive and the unpack folder are listed too, and a
    // file written beside them would show.
    const QStringList onlyOk{QStringLiteral("archive.zip"), QStringLiteral("bundle"), QStringLiteral("bundle/ok.txt")};
    // The bad entry comes before the good one: ok.txt can only land if the extractor goes on after
    // skipping.
    QTest::newRow("../x") << Entries{{QStringLiteral("../x"), "evil"}, ok} << onlyOk;
    QTest::newRow("/abs/x") << Entries{{QStringLiteral("/abs/x"), "evil"}, ok} << onlyOk;
    // One step down and two up ends one level above the unpack folder.
    QTest::newRow("a/../../x") << Entries{{QStringLiteral("a/../../x"), "evil"}, ok} << onlyOk;
    // As text, ".../bundle2/x" begins with ".../bundle", so a comparison of prefixes without the
    // closing slash would let it through.
    QTest::newRow("../bundle2/x") << Entries{{QStringLiteral("../bundle2/x"), "evil"}, ok} << onlyOk;
    // On Linux a backslash is an ordinary character, and this could become a file of that odd name
    // inside the folder; it is expected to be skipped all the same.
    QTest::newRow("backslashes") << Entries{{QStringLiteral("..\\x"), "evil"}, ok} << onlyOk;
    QTest::newRow("drive letter") << Entries{{QStringLiteral("C:/x"), "evil"}, ok} << onlyOk;
    QTest::newRow("link to /etc/passwd") << Entries{{QStringLiteral("p"), "/etc/passwd", K::Link}, ok} << onlyOk;
    QTest::newRow("link to ../../x") << Entries{{QStringLiteral("p"), "../../x", K::Link}, ok} << onlyOk;
    // Seen from bundle/d, two steps up is the parent, so the link would lead to the sibling
    // bundle2. The folder d must not be left behind either.
    QTest::newRow("link climbing from a folder")
        << Entries{{QStringLiteral("d/p"), "../../bundle2", K::Link}, ok}
        << onlyOk;
    // The path is resolved before anything is created: the file lands as b, and no folder a
    // appears.
    QTest::newRow("a/../b lands inside") << Entries{{QStringLiteral("a/../b"), "fine"}, ok}
                                         << QStringList{QStringLiteral("archive.zip"), QStringLiteral("bundle"),
                                                        QStringLiteral("bundle/b"), QStringLiteral("bundle/ok.txt")};
}

void TstZipExtractor::unpack()
{
    QFETCH(Entries, entries);
    QFETCH(QStringList, landed);

    QTemporaryDir parent;
    const QString archive = parent.filePath(QStringLiteral("archive.zip"));
    QVERIFY(writeZip(archive, entries));
    QDir(parent.path()).mkpath(QStringLiteral("bundle"));

    runTask(ZipExtractor().extract(archive, parent.filePath(QStringLiteral("bundle"))));

    QCOMPARE(walk(parent.path()), landed);
}

void TstZipExtractor::restoresExecBitsAndInnerLinks()
{
    QTemporaryDir parent;
    const QString archive = parent.filePath(QStringLiteral("archive.zip"));
    QVERIFY(writeZip(archive, {{QStringLiteral("bin/run"), "#!/bin/sh\n", K::File, true},
                               {QStringLiteral("lib/libx.so.1"), "library"},
                               {QStringLiteral("lib/libx.so"), "libx.so.1", K::Link},
                               {QStringLiteral("empty/"), {}, K::Folder}}));
    const QString folder = parent.filePath(QStringLiteral("bundle"));

    ZipExtractor().extractNow(archive, folder);

    QVERIFY(QFileInfo(folder + QStringLiteral("/bin/run")).isExecutable());
    QVERIFY(!QFileInfo(folder + QStringLiteral("/lib/libx.so.1")).isExecutable());
    const QFileInfo link(folder + QStringLiteral("/lib/libx.so"));
    QVERIFY(link.isSymLink());
    // symLinkTarget gives an absolute path, so the stored "libx.so.1" is compared as the file next
    // to the link.
    QCOMPARE(link.symLinkTarget(), QFileInfo(folder + QStringLiteral("/lib/libx.so.1")).absoluteFilePath());
    QVERIFY(QFileInfo(folder + QStringLiteral("/empty")).isDir());
}

void TstZipExtractor::limits()
{
    QTemporaryDir parent;
    const QString archive = parent.filePath(QStringLiteral("archive.zip"));
    QVERIFY(writeZip(archive, {{QStringLiteral("a"), QByteArray(1000, 'a')}, {QStringLiteral("b"), QByteArray(1000, 'b')}}));
    const QString folder = parent.filePath(QStringLiteral("bundle"));

    // The first limit counts entries, the second unpacked bytes. Two entries exceed 1, while 1 MiB
    // leaves ample room for the 2000 bytes.
    QCOMPARE(thrownMessage([&] { ZipExtractor({1, 1 << 20}).extractNow(archive, folder); }),
             QStringLiteral("The update bundle has too many entries."));
    // Each file of 1000 bytes fits into 1500 alone; only their sum of 2000 does not, so sizes have
    // to be added up across entries.
    QCOMPARE(thrownMessage([&] { ZipExtractor({10, 1500}).extractNow(archive, folder); }),
             QStringLiteral("The update bundle unpacks beyond the size limit."));
    // A file that does not exist gives the same message as one that is no archive.
    QCOMPARE(thrownMessage([&] { ZipExtractor().extractNow(parent.filePath(QStringLiteral("none.zip")), folder); }),
             QStringLiteral("The update bundle is not a zip archive."));
}

void TstZipExtractor::bundleRoot_data()
{
    QTest::addColumn<QStringList>("files");    // folders end in "/"
    QTest::addColumn<QString>("root");         // relative to the unpack folder

    QTest::newRow("top level") << QStringList{"halvory", "data/"} << ".";
    QTest::newRow("App/") << QStringList{"App/halvory", "App/data/", "other/"} << "App";
    // The executable and a folder named exactly "data" have to lie side by side. If no folder has
    // both, the answer is the unpack folder itself.
    QTest::newRow("executable without data") << QStringList{"App/halvory", "App/lib/"} << ".";
    QTest::newRow("data without executable") << QStringList{"App/halvory.exe", "App/data/"} << ".";
    QTest::newRow("Data") << QStringList{"App/halvory", "App/Data/"} << ".";
    QTest::newRow("two depths") << QStringList{"a/b/halvory", "a/b/data/", "a/x/"} << "a/b";
    // z lies one level down and a/b two, so depth decides, although "a" sorts before "z".
    QTest::newRow("shallowest wins") << QStringList{"z/halvory", "z/data/", "a/b/halvory", "a/b/data/"} << "z";
    QTest::newRow("none") << QStringList{"a/readme"} << ".";
}

void TstZipExtractor::bundleRoot()
{
    QFETCH(QStringList, files);
    QFETCH(QString, root);

    QTemporaryDir folder;
    for (const QString& file : files) {
        if (file.endsWith(QLatin1Char('/'))) {
            QDir(folder.path()).mkpath(file);
            continue;
        }
        QDir(folder.path()).mkpath(QFileInfo(file).path());
        // Opening for writing creates the file, and the temporary QFile closes it at once. It
        // stays empty, as the rows differ only in names and places.
        QFile(folder.filePath(file)).open(QIODevice::WriteOnly);
    }

    // Both sides are cleaned because filePath(".") ends in "/.".
    QCOMPARE(QDir::cleanPath(detectBundleRoot(folder.path(), QStringLiteral("halvory"))),
             QDir::cleanPath(folder.filePath(root)));
}

// A link that resolves inside the unpack folder but outside the program
// tree would leave the install folder once the tree replaces it.
void TstZipExtractor::stagedCopyKeepsInnerLinksOnly()
{
    QTemporaryDir parent;
    const QString archive = parent.filePath(QStringLiteral("archive.zip"));
    QVERIFY(writeZip(archive, {{QStringLiteral("App/halvory"), "program", K::File, true},
                               {QStringLiteral("App/data/lib.so.1"), "library"},
                               {QStringLiteral("App/data/lib.so"), "lib.so.1", K::Link},
                               {QStringLiteral("App/readme"), "../README", K::Link},
                               {QStringLiteral("README"), "outside the tree"}}));
    const QString unpack = parent.filePath(QStringLiteral("bundle"));
    ZipExtractor().extractNow(archive, unpack);
    const QString staging = parent.filePath(QStringLiteral("staging"));

    applyBundle(detectBundleRoot(unpack, QStringLiteral("halvory")), staging);

    // App/readme leads to the README beside App, so it is missing here, while lib.so, which points
    // to its neighbour, is kept.
    QCOMPARE(walk(staging), (QStringList{QStringLiteral("data"), QStringLiteral("data/lib.so"),
                                         QStringLiteral("data/lib.so.1"), QStringLiteral("halvory")}));
    QVERIFY(QFileInfo(staging + QStringLiteral("/data/lib.so")).isSymLink());
    QVERIFY(QFileInfo(staging + QStringLiteral("/halvory")).isExecutable());
}

void TstZipExtractor::linkChains_data()
{
    QTest::addColumn<Entries>("entries");

    const ZipFixtureEntry ok{QStringLiteral("ok.txt"), "ok"};
    // As text, x lies four folders deep and "../../../.." leads back to the unpack folder. But l
    // is the unpack folder itself, so x really lies directly in it, and four steps up from there
    // reach the test's own folder.
    QTest::newRow("l -> ., l/l/l/l/x -> ../../../.., x/f")
        << Entries{{QStringLiteral("l"), ".", K::Link},
                   {QStringLiteral("l/l/l/l/x"), "../../../..", K::Link},
                   {QStringLiteral("x/escaped.txt"), "evil"},
                   ok};
    // As text, a/b leads to the unpack folder; since a is that folder, b really leads to its
    // parent, and the file would land in a/b/c.
    QTest::newRow("a -> ., a/b -> .., b/f")
        << Entries{{QStringLiteral("a"), ".", K::Link},
                   {QStringLiteral("a/b"), "..", K::Link},
                   {QStringLiteral("b/escaped.txt"), "evil"},
                   ok};
    // When d/e comes, c does not exist and "c/../.." reads as the unpack folder. Once c leads to d
    // itself, the same target is one level above it. No file is written, so only the check of link
    // targets can notice.
    QTest::newRow("a later link turns an earlier one outward")
        << Entries{{QStringLiteral("d/"), {}, K::Folder},
                   {QStringLiteral("d/e"), "c/../..", K::Link},
                   {QStringLiteral("d/c"), ".", K::Link},
                   ok};
    QTest::newRow("a file written through a link to a folder")
        << Entries{{QStringLiteral("up"), "..", K::Link}, {QStringLiteral("up/escaped.txt"), "evil"}, ok};
}

// The unpack folder lies four levels below the test's own folder, so a
// climb that gets out lands where the test sees it.
void TstZipExtractor::linkChains()
{
    QFETCH(Entries, entries);

    QTemporaryDir parent;
    const QString archive = parent.filePath(QStringLiteral("archive.zip"));
    QVERIFY(writeZip(archive, entries));
    const QString folder = parent.filePath(QStringLiteral("a/b/c/bundle"));
    QVERIFY(QDir().mkpath(folder));

    runTask(ZipExtractor().extract(archive, folder));

    // Besides the archive, only the unpack folder, the folders above it and what lies below it may
    // exist: "a/b" passes as a beginning of "a/b/c/bundle/", but "a/b/c/escaped.txt" does not.
    for (const QString& path : walk(parent.path())) {
        QVERIFY2(path == QLatin1String("archive.zip") || QStringLiteral("a/b/c/bundle/").startsWith(path + QLatin1Char('/'))
                     || path.startsWith(QLatin1String("a/b/c/bundle/")),
                 qPrintable(QStringLiteral("written outside the unpack folder: ") + path));
    }
    QVERIFY(QFile::exists(folder + QStringLiteral("/ok.txt")));
    // Targets are compared physically, so the folder has to be resolved as well; the temporary
    // folder may itself be reached through a link.
    const QString physicalFolder = QFileInfo(folder).canonicalFilePath();
    for (const QString& path : walk(folder)) {
        const QFileInfo info(folder + QLatin1Char('/') + path);
        if (!info.isSymLink())
            continue;
        const QString target = physicalTarget(info.filePath());
        // The slash keeps a sibling such as "bundle2" from passing, and the empty string of an
        // unresolved link fails too.
        QVERIFY2(target == physicalFolder || target.startsWith(physicalFolder + QLatin1Char('/')),
                 qPrintable(path + QStringLiteral(" leads to ") + target));
    }
}

QTEST_GUILESS_MAIN(TstZipExtractor)
#include "tst_zip_extractor.moc"
