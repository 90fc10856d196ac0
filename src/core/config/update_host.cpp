#include "core/config/update_host.h"

#include <QtGlobal>

namespace {

// The public half of the maker's signing key; the private half never
// leaves the signing machine.
constexpr auto officialUpdateKey = "+A33V00t1XAa01V/nvFOP9Qq4ZK2+lPe+/+VsBVuzbQ=";

} // namespace

QString updateHost()
{
    QString configured = qEnvironmentVariable("HALVORY_UPDATE_HOST").trimmed();
    while (configured.endsWith(QLatin1Char('/')))
        configured.chop(1);
    return configured.isEmpty() ? QStringLiteral("https://updates.halvory.invalid") : configured;
}

QByteArray updatePublicKey()
{
    const QByteArray configured = qgetenv("HALVORY_UPDATE_KEY").trimmed();
    const QByteArray text = configured.isEmpty() ? QByteArray(officialUpdateKey) : configured;
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}
