#pragma once

#include "core/config/palettes/theme_palette.h"

class BlueColdPalette : public ThemePalette {
public:
    BlueColdPalette();
};

// The one instance, built on first use.
const BlueColdPalette& blueColdPalette();
