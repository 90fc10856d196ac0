#pragma once

#include "core/config/theme/app_theme.h"

#include <QList>
#include <QVariantMap>
#include <optional>

class ThemePalette;
struct ThemePaletteEntity;

// The font family every text style uses.
QString themeFontFamily();

AppTheme buildThemeFromPalette(Brightness brightness, const ThemePalette& palette);
// buildThemeFromPalette of the palette resolveThemePaletteById picks.
AppTheme buildThemeForPalette(Brightness brightness, const std::optional<QString>& paletteId,
                              const QList<ThemePaletteEntity>& palettes);

// Every colour of a theme by name (scheme roles, component colours and the
// colour groups' fields), the form QML reads and the theme animation blends.
QHash<QString, QRgb> themeColors(const AppTheme& theme);
