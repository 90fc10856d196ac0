#include "features/authentication/screen_fixture.h"
#include "support/task_helpers.h"
#include "update_test_support.h"
#include "version_index_fixture.h"

#include <QJsonArray>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// A dev build 1.5.0 whose bundle the host does not have (404); its
// checksum and size are given, as every installable build's are.
QJsonObject indexWithMissingBundle(const QString& bundleUrl)
{
    QJsonObject index = versionIndex(bundleUrl);
    QJsonObject versions = index.value(QStringLiteral("versions")).toObject();
    versions.insert(QStringLiteral("dev"), QJsonArray{versionEntry(QStringLiteral("1.5.0"), bundleUrl,
                                                                   QByteArrayLiteral("a bundle never served"))});
    index.insert(QStringLiteral("versions"), versions);
    return index;
}

UpdateCubitSettings linuxSettings()
{
    UpdateCubitSettings settings;
    settings.scriptKind = UpdateScriptKind::posix;
    return settings;
}

} // namespace

// The version chooser's errors in the interface language (the server's
// words kept inside the sentence), and a failed install's banner gone with
// the visit of the page that showed it.
class TstUpdateErrorTexts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<UpdateHarness> u;
    std::unique_ptr<ScreenFixture> f;

    QString banner() const
    {
        QQuickItem* item = f->findShown(QStringLiteral("updateErrorBanner"));
        return item ? item->property("text").toString() : QString();
    }
    void show()
    {
        if (!f) {
            UpdateCubit* cubit = u->cubit.get();
            f = std::make_unique<ScreenFixture>([cubit](ShellHarness& h) {
                h.provide<UpdateCubit>(std::shared_ptr<UpdateCubit>(cubit, [](UpdateCubit*) {}));
            });
        }
        QVERIFY(f->make("UpdateView", false, "updates: App.updateCubit\n"));
    }
    void tapBuild()
    {
        QTRY_VERIFY(f->findShown(QStringLiteral("versionRow_1.5.0")));
        f->click(QStringLiteral("versionRow_1.5.0"));
    }
    // The install of 1.5.0, confirmed as the user would.
    void installBuild()
    {
        tapBuild();
        QTRY_VERIFY(f->findShown(QStringLiteral("installConfirmInstall")));
        f->click(QStringLiteral("installConfirmInstall"));
    }
    void setLocale(AppLocale locale) { runTask(LocaleSettings::instance().setLocale(locale)); }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init() { u = std::make_unique<UpdateHarness>(linuxSettings()); }
    void cleanup()
    {
        f.reset();
        u.reset();
        LocaleSettings::instance().resetToDefaults();
    }

    // A failed download of a signed index's build, confirmed, in Russian,
    // then English: the sentence follows the language, the host's own words
    // stay.
    void failedInstallInTheInterfaceLanguage()
    {
        u->publish(indexWithMissingBundle(u->bundleUrl()));
        runTask(u->cubit->checkUpdateNeed());
        QVERIFY(u->cubit->state().isUpdateSecured);
        show();
        setLocale(AppLocale::ru);
        installBuild();
        QTRY_VERIFY(!banner().isEmpty());
        QVERIFY2(banner().startsWith(QStringLiteral("Не удалось установить обновление: ")), qPrintable(banner()));
        QVERIFY2(banner().contains(QStringLiteral("404")), qPrintable(banner()));
        f->shootAll(QStringLiteral("update_install_failed"));
        setLocale(AppLocale::en);
        QTRY_VERIFY2(banner().startsWith(QStringLiteral("Could not install the update: ")), qPrintable(banner()));
        QVERIFY2(banner().contains(QStringLiteral("404")), qPrintable(banner()));
    }

    // A list whose checksum does not match is said to be untrusted, in the
    // interface language, and none of its builds can be tapped to install.
    void unsecuredListInRussian()
    {
        u->publish(indexWithMissingBundle(u->bundleUrl()), checksumFileFor("other bytes"));
        runTask(u->cubit->checkUpdateNeed());
        show();
        setLocale(AppLocale::ru);
        QTRY_VERIFY(f->findShown(QStringLiteral("updateUnsignedNotice")));
        QTRY_COMPARE(f->find(QStringLiteral("updateUnsignedNotice"))->property("text").toString(),
                     QStringLiteral("Этот список версий не подписан, поэтому ему нельзя доверять: "
                                    "в нём ничего не рекомендуется и ничего нельзя установить."));
        tapBuild();
        QVERIFY(!f->find(QStringLiteral("versionRow_1.5.0"))->isEnabled());
        QVERIFY(!f->findShown(QStringLiteral("installConfirmInstall")));
        QCOMPARE(banner(), QString());
    }

    void failedCheckInRussian()
    {
        show();
        setLocale(AppLocale::ru);
        f->click(QStringLiteral("updateRefreshButton"));
        QTRY_VERIFY(u->cubit->state().errorMessage);
        QTRY_VERIFY(f->findShown(QStringLiteral("updateEmptyText")));
        const QString text = f->find(QStringLiteral("updateEmptyText"))->property("text").toString();
        QVERIFY2(text.startsWith(QStringLiteral("Не удалось загрузить список версий: ")), qPrintable(text));
        QVERIFY2(text.contains(*u->cubit->state().errorMessage), qPrintable(text));
    }

    // Closing the page takes the banner with it; the next visit starts clean.
    void theBannerGoesWithThePage()
    {
        u->publish(indexWithMissingBundle(u->bundleUrl()));
        runTask(u->cubit->checkUpdateNeed());
        show();
        installBuild();
        QTRY_VERIFY(!banner().isEmpty());
        f->view.reset();
        show();
        QTRY_VERIFY(f->findShown(QStringLiteral("versionRow_1.5.0")));
        QCOMPARE(banner(), QString());
        QVERIFY(!f->findShown(QStringLiteral("updateErrorBanner")));
    }
};

QTEST_MAIN(TstUpdateErrorTexts)
#include "tst_update_error_texts.moc"
