#include "core/config/update_host.h"

#include <QtGlobal>

QString updateHost()
{
    QString configured = qEnvironmentVariable("HALVORY_UPDATE_HOST").trimmed();
    while (configured.endsWith(QLatin1Char('/')))
        configured.chop(1);
    return configured.isEmpty() ? QStringLiteral("https://updates.halvory.invalid") : configured;
}
