/*
 * Keeps one process-wide flavour in a plain variable, production until replaced; set it before
 * other threads read it.
 */
#include "app/flavor.h"

namespace {
Flavor::Value g_current = Flavor::prod;
}

Flavor::Value Flavor::current()
{
    return g_current;
}

void Flavor::setCurrent(Value value)
{
    g_current = value;
}

bool Flavor::isStage()
{
    return g_current == stage;
}

QString Flavor::text(Value value)
{
    return value == stage ? QStringLiteral("Flavor.stage") : QStringLiteral("Flavor.prod");
}
