#pragma once

#include "core/config/palettes/theme_palette_entity.h"
#include "features/theme/theme_mode.h"

#include <QList>
#include <QString>
#include <optional>

struct ThemeState {
    ThemeMode themeMode = ThemeMode::dark;
    QString selectedPaletteId;
    QList<ThemePaletteEntity> palettes;

    // Each given value replaces the old one; the palette list is always kept.
    ThemeState copyWith(std::optional<QString> paletteId, std::optional<ThemeMode> mode) const
    {
        return {mode.value_or(themeMode), paletteId.value_or(selectedPaletteId), palettes};
    }

    bool operator==(const ThemeState&) const = default;
};
