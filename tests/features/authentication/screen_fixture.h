#pragma once

// One view of the accounts screens over the root view's engine, filling the
// window above the splash, with a stand-in for the authorization holder.

#include "app/shell_harness.h"
#include "features/authentication/fake_auth_cubit.h"
#include "features/theme/theme_cubit.h"
#include "i18n/locale_settings.h"
#include "support/task_helpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QtTest/qtestkeyboard.h>
#include <QQmlEngine>
#include <functional>

struct ScreenFixture {
    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<QQuickItem> view;
    std::unique_ptr<FakeAuthCubit> auth = std::make_unique<FakeAuthCubit>();

    // `setup` registers fake holders before the window shows.
    explicit ScreenFixture(const std::function<void(ShellHarness&)>& setup = {})
    {
        LocaleSettings::instance().resetToDefaults();
        h = std::make_unique<ShellHarness>();
        if (setup)
            setup(*h);
        AppTimings timings;
        timings.splashDelayMs = 600000;
        timings.themeChangeMs = 0;
        h->show(timings);
    }

    ~ScreenFixture()
    {
        view.reset();
        h.reset();
        auth.reset();
    }

    // `type` with the stand-in holder as its `auth` (when `withAuth`) and `body`,
    // filling the window when `fill`.
    QQuickItem* make(const QByteArray& type, bool withAuth = true, const QByteArray& body = {}, bool fill = true)
    {
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\n" + type + " {\n" + body + "}\n",
                          QUrl(QStringLiteral("qrc:/tst/Screen.qml")));
        QVariantMap properties;
        if (withAuth)
            properties.insert(QStringLiteral("auth"), QVariant::fromValue(auth.get()));
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        item->setParentItem(h->window()->contentItem());
        item->setZ(1000);
        if (fill)
            item->setSize(h->window()->size());
        view.reset(item);
        return item;
    }

    QStringList calls() const { return auth->log; }

    // In the view first (the router's own pages may hold items of the same
    // name), then anywhere in the window (popups sit in its overlay).
    QQuickItem* find(const QString& name) const
    {
        QQuickItem* item = ShellHarness::findIn(view.get(), name);
        return item ? item : h->find(name);
    }
    QQuickItem* findShown(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible() ? item : nullptr;
    }
    void click(const QString& name) const
    {
        QQuickItem* item = findShown(name);
        QVERIFY2(item, qPrintable(name));
        h->click(item);
    }

    // Types `text` into the field as keys, after focusing it.
    void type(const QString& field, const QString& text) const
    {
        QQuickItem* item = find(field);
        QVERIFY2(item, qPrintable(field));
        item->forceActiveFocus();
        item->setProperty("text", QString());
        // QTest::keyClicks takes widgets only.
        for (const QChar ch : text)
            QTest::keyClick(h->window(), ch.toLatin1());
    }

    static void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    // Saves a screenshot in light and dark, English and Russian.
    void shootAll(const QString& name) const
    {
        for (const bool dark : {false, true}) {
            runTask(h->app()->themeCubit()->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
            for (const AppLocale locale : {AppLocale::en, AppLocale::ru}) {
                runTask(LocaleSettings::instance().setLocale(locale));
                h->shoot(name + (dark ? "_dark_" : "_light_") + (locale == AppLocale::ru ? "ru" : "en"));
            }
        }
        runTask(h->app()->themeCubit()->setThemeMode(ThemeMode::light));
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    }
};
