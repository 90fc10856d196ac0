/*
 * Registers the palettes a user can choose and turns a stored id into one of them. Each entity is
 * a static built on first use that points to a static palette, so copies of an entity share the
 * same colours. Resolving normalizes the id first, then searches the given list, and always yields
 * an entity.
 */
#include "core/config/palettes/theme_palette_entity.h"

#include "core/config/palettes/blue_cold_palette.h"
#include "core/config/palettes/orange_warm_palette.h"

const ThemePaletteEntity& orangeWarmPaletteEntity()
{
    static const ThemePaletteEntity entity{QStringLiteral("orange_warm"), QStringLiteral("Orange Warm"),
                                           &orangeWarmPalette()};
    return entity;
}

const ThemePaletteEntity& blueColdPaletteEntity()
{
    static const ThemePaletteEntity entity{QStringLiteral("blue_cold"), QStringLiteral("Blue Cold"),
                                           &blueColdPalette()};
    return entity;
}

const ThemePaletteEntity& defaultThemePaletteEntity()
{
    return orangeWarmPaletteEntity();
}

const QList<ThemePaletteEntity>& supportedThemePalettes()
{
    static const QList<ThemePaletteEntity> palettes{orangeWarmPaletteEntity(), blueColdPaletteEntity()};
    return palettes;
}

QString normalizePaletteId(const std::optional<QString>& id)
{
    // A missing, empty or retired id becomes the default's id; an unknown one such as "green"
    // passes through and is dealt with by the caller's search.
    if (!id || id->isEmpty() || *id == QLatin1String("dark_orange_warm"))
        return defaultThemePaletteEntity().id;
    return *id;
}

ThemePaletteEntity resolveThemePaletteById(const std::optional<QString>& id, const QList<ThemePaletteEntity>& palettes)
{
    // Checked first because constFirst below requires a non-empty list.
    if (palettes.isEmpty())
        return defaultThemePaletteEntity();
    const QString normalized = normalizePaletteId(id);
    for (const ThemePaletteEntity& entity : palettes) {
        if (entity.id == normalized)
            return entity;
    }
    // "green" matches nothing and ends here, as does the default id when the given list lacks that
    // palette.
    return palettes.constFirst();
}
