#pragma once

#include <QCoro/QCoroTask>
#include <memory>

class PreferencesStore;
enum class AppLocale;

// Restores and changes the interface language. The preference store is taken
// from the process-wide container in init() and kept; init runs once.
class LocalizationService {
public:
    static constexpr const char* localeKey = "locale";

    LocalizationService() = default;
    virtual ~LocalizationService() = default;

    // Starts the switch to the stored language ("en" or "ru"), or to the
    // device language when nothing usable is stored, without waiting for it.
    // A second call throws StateError.
    virtual QCoro::Task<void> init();

    // Stores the choice under "locale", then switches. A failed write throws
    // StorageError and leaves the language as it was; before init it throws
    // StateError.
    QCoro::Task<void> setLocale(AppLocale locale);

private:
    std::shared_ptr<PreferencesStore> m_preferences;
};
