#pragma once

#include <QList>
#include <QString>
#include <optional>

class ThemePalette;

// A palette offered to the user: its stored id, its label and its colours.
struct ThemePaletteEntity {
    QString id;
    QString label;
    const ThemePalette* palette = nullptr;

    bool operator==(const ThemePaletteEntity&) const = default;
};

const ThemePaletteEntity& orangeWarmPaletteEntity();
const ThemePaletteEntity& blueColdPaletteEntity();
const ThemePaletteEntity& defaultThemePaletteEntity();
// [Orange Warm, Blue Cold], in that order.
const QList<ThemePaletteEntity>& supportedThemePalettes();

// Absent or empty -> "orange_warm"; the old "dark_orange_warm" -> "orange_warm";
// anything else unchanged.
QString normalizePaletteId(const std::optional<QString>& id);
// The palette of `palettes` with the normalised id; else the first of the
// list; for an empty list the default palette.
ThemePaletteEntity resolveThemePaletteById(const std::optional<QString>& id, const QList<ThemePaletteEntity>& palettes);
