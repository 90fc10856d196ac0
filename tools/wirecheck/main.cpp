// wirecheck KIND FILE: reads a saved server reply with exactly the readers the
// client uses and prints what they made of it. Exit 0 read, 1 the reader
// refused it (its message printed), 2 bad arguments or a file that is not JSON.
#include "wire_kinds.h"

#include "core/http_adapters/http_response.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <exception>

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

void printHelp()
{
    out() << "usage: wirecheck KIND FILE\n"
             "Reads a saved server reply with the client's own readers and prints the result.\n"
             "Exit codes: 0 read, 1 the reader refused the reply, 2 bad arguments or not JSON.\n\nKinds:\n";
    for (const WireKind& kind : wireKinds())
        out() << "  " << kind.name.leftJustified(16) << kind.help << '\n';
}

int fail(const QString& message, int code)
{
    out().flush();
    QTextStream err(stderr);
    err << message << '\n';
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        printHelp();
        return 0;
    }
    if (args.size() != 2)
        return fail(QStringLiteral("wirecheck: expected KIND FILE (see wirecheck --help)"), 2);
    const WireKind* kind = findWireKind(args[0]);
    if (!kind)
        return fail(QStringLiteral("wirecheck: unknown kind \"%1\" (see wirecheck --help)").arg(args[0]), 2);

    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("wirecheck: cannot read %1: %2").arg(args[1], file.errorString()), 2);
    // The saved body stands in for a successful reply from the file's location.
    HttpResponse response;
    response.statusCode = 200;
    response.body = file.readAll();
    response.url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (!parseJsonValue(response.body))
        return fail(QStringLiteral("wirecheck: %1 is not JSON").arg(args[1]), 2);

    try {
        out() << QString::fromUtf8(kind->check(response));
    } catch (const std::exception& error) {
        return fail(QString::fromUtf8(error.what()), 1);
    }
    out().flush();
    return 0;
}
