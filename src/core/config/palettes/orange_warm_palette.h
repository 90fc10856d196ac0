#pragma once

#include "core/config/palettes/theme_palette.h"

class OrangeWarmPalette : public ThemePalette {
public:
    OrangeWarmPalette();
};

// The one instance, built on first use.
const OrangeWarmPalette& orangeWarmPalette();
