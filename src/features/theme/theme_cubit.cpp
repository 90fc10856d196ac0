/*
 * Loads the theme mode and palette from the preferences and writes the user's choices back. Both
 * setters take the same path: leave early if there is nothing to do, write the preference, then
 * set the new state, which notifies the properties. The view methods only start these coroutines.
 */
#include "features/theme/theme_cubit.h"

#include "core/config/palettes/theme_palette.h"
#include "core/config/preferences_store.h"
#include "core/errors/storage_error.h"
#include "core/utils/spawn_guarded.h"

#include <QColor>

ThemeCubit::ThemeCubit(std::shared_ptr<PreferencesStore> preferences, QObject* parent)
    : Cubit<ThemeState>(restore(*preferences), parent), m_preferences(std::move(preferences))
{
}

ThemeState ThemeCubit::restore(const PreferencesStore& preferences)
{
    const auto storedMode = preferences.getString(QString::fromLatin1(themeModeKey));
    // Only the exact text "light" gives the light mode; a missing or different value gives dark.
    const ThemeMode mode = storedMode == QStringLiteral("light") ? ThemeMode::light : ThemeMode::dark;
    // An unknown stored palette is not written back: it stays until the user picks one.
    const QList<ThemePaletteEntity>& palettes = supportedThemePalettes();
    const QString paletteId =
        resolveThemePaletteById(preferences.getString(QString::fromLatin1(themePaletteKey)), palettes).id;
    return {mode, paletteId, palettes};
}

QCoro::Task<void> ThemeCubit::setThemeMode(ThemeMode mode)
{
    if (mode == state().themeMode)
        co_return;
    const QString text = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
    if (!m_preferences->setString(QString::fromLatin1(themeModeKey), text))
        throw StorageError(QStringLiteral("Could not store the theme mode"));
    // copyWith takes the palette id first and the mode second; nullopt keeps the current palette.
    setState(state().copyWith(std::nullopt, mode));
}

QCoro::Task<void> ThemeCubit::setPalette(QString id)
{
    // The id is compared and stored in normalized form. An id that matches no palette is ignored
    // without an error, and picking the selected one writes nothing.
    const QString normalized = normalizePaletteId(id);
    const bool known = std::any_of(state().palettes.begin(), state().palettes.end(),
                                   [&](const ThemePaletteEntity& entity) { return entity.id == normalized; });
    if (!known || normalized == state().selectedPaletteId)
        co_return;
    if (!m_preferences->setString(QString::fromLatin1(themePaletteKey), normalized))
        throw StorageError(QStringLiteral("Could not store the theme palette"));
    setState(state().copyWith(normalized, std::nullopt));
}

QVariantList ThemeCubit::paletteRows() const
{
    QVariantList rows;
    // The preview colours depend on the mode as well as the palettes, so the rows must be read
    // again after a mode switch. Each entity needs a palette behind its pointer here.
    const Brightness brightness = isDarkMode() ? Brightness::dark : Brightness::light;
    for (const ThemePaletteEntity& entity : state().palettes) {
        const ColorScheme& scheme = entity.palette->schemeFor(brightness);
        rows.append(QVariantMap{
            {QStringLiteral("id"), entity.id},
            {QStringLiteral("label"), entity.label},
            {QStringLiteral("selected"), entity.id == state().selectedPaletteId},
            {QStringLiteral("primary"), QColor::fromRgba(scheme.primary)},
            {QStringLiteral("surface"), QColor::fromRgba(scheme.surface)},
            {QStringLiteral("onSurface"), QColor::fromRgba(scheme.onSurface)},
        });
    }
    return rows;
}

void ThemeCubit::switchDarkMode(bool on)
{
    // A StorageError thrown in the coroutine travels through its task, so it doesn't reach the QML
    // caller directly.
    spawnGuarded(setThemeMode(on ? ThemeMode::dark : ThemeMode::light), QStringLiteral("ThemeCubit.setThemeMode"));
}

void ThemeCubit::selectPalette(const QString& id)
{
    // setPalette takes its id by value, so the coroutine has its own copy and doesn't depend on
    // this reference.
    spawnGuarded(setPalette(id), QStringLiteral("ThemeCubit.setPalette"));
}
