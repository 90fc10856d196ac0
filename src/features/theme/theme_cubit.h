#pragma once

#include "core/state/cubit.h"
#include "features/theme/theme_state.h"

#include <QVariantList>
#include <memory>

class PreferencesStore;

// Holds the theme mode and palette, restored from the preferences when built
// and stored on every change. A change is emitted only after its write
// succeeded; a failed write throws StorageError and keeps the old state.
class ThemeCubit : public Cubit<ThemeState> {
    Q_OBJECT
    Q_PROPERTY(bool darkMode READ isDarkMode NOTIFY stateChanged)
    Q_PROPERTY(QString selectedPaletteId READ selectedPaletteId NOTIFY stateChanged)
    // For the settings screen: per palette its id, label, selected flag and
    // preview colours (primary, surface, onSurface of the current brightness).
    Q_PROPERTY(QVariantList paletteRows READ paletteRows NOTIFY stateChanged)
public:
    static constexpr const char* themeModeKey = "themeMode";
    static constexpr const char* themePaletteKey = "themePalette";

    explicit ThemeCubit(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

    QCoro::Task<void> setThemeMode(ThemeMode mode);
    QCoro::Task<void> setPalette(QString id);

    bool isDarkMode() const { return state().themeMode != ThemeMode::light; }
    QString selectedPaletteId() const { return state().selectedPaletteId; }
    QVariantList paletteRows() const;

    // Fire-and-forget forms for the views; failures reach the debug hook.
    Q_INVOKABLE void switchDarkMode(bool on);
    Q_INVOKABLE void selectPalette(const QString& id);

private:
    static ThemeState restore(const PreferencesStore& preferences);

    std::shared_ptr<PreferencesStore> m_preferences;
};
