#pragma once

#include "i18n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <functional>
#include <map>
#include <memory>

class Translations;

// The process-wide language state: the built tables, the current language and
// whether the device language is followed. English is built at creation and
// is current until a language is set.
class LocaleSettings : public QObject {
    Q_OBJECT
public:
    static LocaleSettings& instance();

    AppLocale currentLocale() const { return m_current; }
    // The table of the current language (English until that one is built).
    std::shared_ptr<const Translations> currentTranslations() const;
    std::shared_ptr<const Translations> translations(AppLocale locale) const;
    bool followsDeviceLocale() const { return m_followDevice; }

    // Builds the table if needed, makes the language current, stops following
    // the device. Returns the language set.
    QCoro::Task<AppLocale> setLocale(AppLocale locale);
    // Sets the device language and follows later device changes.
    QCoro::Task<AppLocale> useDeviceLocale();

    // Where the device locale comes from (QLocale::system() by default).
    void setDeviceLocaleSource(std::function<QLocale()> source);
    // Back to the state at creation (English, not following); for tests.
    void resetToDefaults();

public Q_SLOTS:
    // The platform's preferred locales changed; followed only while no
    // language was chosen.
    void onDeviceLocalesChanged(const QList<QLocale>& preferred);

Q_SIGNALS:
    void localeChanged(AppLocale locale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LocaleSettings();
    QCoro::Task<void> ensureBuilt(AppLocale locale);
    void makeCurrent(AppLocale locale, bool followDevice);

    std::map<AppLocale, std::shared_ptr<const Translations>> m_tables;
    QSet<int> m_building;
    AppLocale m_current = AppLocale::en;
    bool m_followDevice = false;
    std::function<QLocale()> m_deviceLocale;
};
