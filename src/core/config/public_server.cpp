/*
 * Reads the environment on each call; an unset, empty or blank variable gives the built-in
 * address.
 */
#include "core/config/public_server.h"

#include <QtGlobal>

QString publicServerUrl()
{
    const QString configured = qEnvironmentVariable("HALVORY_PUBLIC_SERVER_URL").trimmed();
    return configured.isEmpty() ? QStringLiteral("https://chat.corvane.app") : configured;
}
