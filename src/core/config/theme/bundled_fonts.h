#pragma once

#include <QStringList>

// Loads the fonts shipped as resources (the Montserrat family) into the
// application's font database. Returns the families loaded; a missing or
// unreadable file is skipped with a warning, and texts then fall back to the
// system sans serif. Needs the GUI application object.
QStringList loadBundledFonts();

// The colour emoji fonts of the platforms, in the order they are preferred.
// Left to itself the font database takes the first installed font that has
// an emoji's glyph, often a monochrome one with a few emoji and gaps.
const QStringList& colourEmojiFamilies();
