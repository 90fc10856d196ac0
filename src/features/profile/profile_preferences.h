#pragma once

#include "i18n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <memory>

class ISoundPlayer;
class PreferencesStore;

// What the profile screen changes beyond the app-wide holders: the
// notification sound (stored under "notificationSound", previewed on
// change) and the interface language.
class ProfilePreferences : public QObject {
    Q_OBJECT
    // The sound row shows only once the store has been read.
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY changed)
    Q_PROPERTY(QString selectedSound READ selectedSound NOTIFY changed)
public:
    static constexpr auto soundKey = "notificationSound";
    static constexpr auto defaultSound = "audio/pop.wav";
    using LocaleSwitch = std::function<QCoro::Task<void>(AppLocale)>;

    ProfilePreferences(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<ISoundPlayer> player,
                       LocaleSwitch switchLocale, QObject* parent = nullptr);
    ~ProfilePreferences() override;

    bool isLoaded() const { return m_loaded; }
    QString selectedSound() const { return m_selected; }

    // Reads the stored sound again (each profile screen starts with it).
    Q_INVOKABLE void load();
    // Stores the sound, then shows and plays it; does nothing before load().
    // A failed write keeps the old choice and plays nothing.
    Q_INVOKABLE void chooseSound(const QString& sound);
    // Plays the selected sound again; failures are swallowed.
    Q_INVOKABLE void preview();
    // "en" or "ru"; any other code is ignored.
    Q_INVOKABLE void setLanguage(const QString& code);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<ISoundPlayer> m_player;
    LocaleSwitch m_switchLocale;
    QString m_selected = QString::fromLatin1(defaultSound);
    bool m_loaded = false;
};
