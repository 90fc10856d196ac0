/*
 * Turns a caught error into text and passes it to the installed handler, or to the Qt log when
 * none is set. Both report overloads end in the one that takes a description.
 */
#include "core/utils/debug_inspection.h"

#include "core/errors/app_error.h"

#include <QDebug>

namespace DebugInspection {
namespace {

void printToLog(const QString& where, const QString& description)
{
    qWarning().noquote() << "Uncaught error in" << where << "-" << description;
}

Handler& currentHandler()
{
    // Built on first use, so the handler exists even if a report comes during static
    // initialisation.
    static Handler handler;
    return handler;
}

} // namespace

QString describe(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error)
        return QStringLiteral("no error");
    try {
        // Catch clauses are tried in order, so the specific AppError has to stay ahead of
        // std::exception.
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.describe();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void report(const QString& where, std::exception_ptr error) noexcept
{
    report(where, describe(error));
}

void report(const QString& where, const QString& description) noexcept
{
    try {
        if (const Handler& handler = currentHandler())
            handler(where, description);
        else
            printToLog(where, description);
    } catch (...) {
        // The hook itself must never take the program down.
    }
}

Handler setHandler(Handler handler)
{
    // The old handler is moved out before the new one takes its place, so a caller can restore it
    // later.
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

} // namespace DebugInspection
