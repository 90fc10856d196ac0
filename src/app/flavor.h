#pragma once

#include <QString>

// The build flavour. The production entry point sets it once before anything
// else runs; the stage flavour only changes which minimum version the updater
// enforces.
class Flavor {
public:
    enum Value { prod, stage };

    static Value current();
    static void setCurrent(Value value);
    static bool isStage();
    // "Flavor.prod" / "Flavor.stage".
    static QString text(Value value);
};
