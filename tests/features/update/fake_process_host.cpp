/*
 * A refused start throws before anything is recorded; an accepted one is recorded first and then,
 * if asked, really started.
 */
#include "fake_process_host.h"

#include "services/updater/qt_process_host.h"

void FakeProcessHost::startDetached(const QString& program, const QStringList& arguments, const QString& where)
{
    if (refuseStart)
        throw AppError(QStringLiteral("no such program"));
    starts.append({program, arguments, where});
    if (startForReal)
        QtProcessHost().startDetached(program, arguments, where);
}
