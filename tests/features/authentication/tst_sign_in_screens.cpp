/*
 * Drives the sign-in views with real clicks and key presses in a window, while FakeAuthCubit takes
 * the place of the holder. What a view asks for arrives as a line in the fake's log, and the test
 * then plays the answer by changing the state through setAuth. The order of those changes matters:
 * the outcome is set first and the pending flag is lowered last, because the views act when the
 * waiting ends. Where a view leads is read from the router's location.
 */
#include "features/authentication/screen_fixture.h"

#include "core/config/public_server.h"
#include "navigation/app_router.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// Pulls in the statically linked QML module. Without it the import of Halvory in the views made by
// the fixture could not be resolved.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

// The sign-in screen, the code screen, the organization link screen and the
// add-organization dialog, driven over a stand-in authorization holder.
class TstSignInScreens : public QObject {
    Q_OBJECT
private:
    // Built anew for each test function, so the log, the state and the window start fresh.
    std::unique_ptr<ScreenFixture> f;

    // Finds hidden items as well, and the item has to exist, as there is no check for null.
    QString text(const QString& name) const { return f->find(name)->property("text").toString(); }
    // False both for an item that is missing and for one that is there but not visible.
    bool shown(const QString& name) const { return f->findShown(name) != nullptr; }
    QString location() const { return f->h->app()->router()->location(); }
    template <typename Change>
    void setAuth(Change change) const
    {
        f->auth->change(change);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be chosen before any Qt Quick Controls are loaded, hence here and not
        // in init.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // A directory set from outside wins; the folder next to the test program is only the
        // fallback.
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init() { f = std::make_unique<ScreenFixture>(); }
    void cleanup() { f.reset(); }

    void linkScreenSavesOnlyValidLinks()
    {
        QVERIFY(f->make("PasteBaseUrlView"));
        QQuickItem* add = f->find("pasteBaseUrlAdd");
        QVERIFY(!add->isEnabled());
        QVERIFY(!shown("clearLinkButton"));

        // A scheme and a host are present, but this is still not accepted as a link.
        f->type("organizationLinkField", "http://x");
        QCOMPARE(text("linkError"), QStringLiteral("Link is not valid"));
        QVERIFY(!add->isEnabled());
        QVERIFY(shown("clearLinkButton"));
        // The Return key must not get around the disabled button; the empty log below confirms it.
        QTest::keyClick(f->h->window(), Qt::Key_Return);
        f->shootAll("link_screen_invalid");
        QVERIFY(f->calls().isEmpty());

        f->click("clearLinkButton");
        QCOMPARE(text("organizationLinkField"), QString());
        QVERIFY(!shown("linkError"));

        f->type("organizationLinkField", "  https://chat.example.org  ");
        QVERIFY(!shown("linkError"));
        QVERIFY(add->isEnabled());
        f->click("pasteBaseUrlAdd");
        // The link is passed on without the blanks it was typed with.
        QCOMPARE(f->calls(), QStringList{"saveBaseUrl|https://chat.example.org"});
        // The fake raises the pending flag and leaves it up until the test lowers it, so the
        // waiting state can be looked at for as long as needed.
        QVERIFY(add->property("pending").toBool());
        QVERIFY(!add->isEnabled());
        f->shootAll("link_screen_pending");
        QVERIFY(location() != QStringLiteral("/auth"));

        // No error was set, so the end of the waiting counts as success and the view moves on.
        setAuth([](AuthState& s) { s.pasteBaseUrlPending = false; });
        QTRY_COMPARE(location(), QStringLiteral("/auth"));
    }

    void linkScreenPastesTrimmedAndKeepsTheClipboard()
    {
        QVERIFY(f->make("PasteBaseUrlView"));
        // A clipboard of blanks is trimmed down to nothing and leaves the field empty.
        ScreenFixture::setClipboard(QStringLiteral("   "));
        f->click("pasteLinkButton");
        QCOMPARE(text("organizationLinkField"), QString());

        ScreenFixture::setClipboard(QStringLiteral("  https://Paste.example.org/ \n"));
        f->click("pasteLinkButton");
        QCOMPARE(text("organizationLinkField"), QStringLiteral("https://Paste.example.org/"));
        QCOMPARE(f->find("organizationLinkField")->property("cursorPosition").toInt(), 26);
        QVERIFY(!shown("linkError"));
        // The clipboard keeps its text, blanks included, unlike on the code screen.
        QCOMPARE(ScreenFixture::clipboard(), QStringLiteral("  https://Paste.example.org/ \n"));

        ScreenFixture::setClipboard(QStringLiteral("ftp://files.example.org"));
        f->click("pasteLinkButton");
        QCOMPARE(text("linkError"), QStringLiteral("Link is not valid"));
    }

    void publicServerTileIgnoresTheField()
    {
        QVERIFY(f->make("PasteBaseUrlView"));
        f->type("organizationLinkField", "not a link");
        f->click("publicServerTile");
        // The tile passes on its own address, even with text in the field that would be refused.
        QCOMPARE(f->calls(), QStringList{"saveBaseUrl|" + publicServerUrl()});
    }

    void signInValidatesBeforeSending()
    {
        QVERIFY(f->make("AuthView"));
        // The view asks for the server settings as soon as it is created, so the log of this view
        // starts with that line.
        QCOMPARE(f->calls(), QStringList{"getServerSettings"});
        f->click("loginButton");
        QCOMPARE(text("emailError"), QStringLiteral("Please enter your email"));
        QCOMPARE(text("passwordError"), QStringLiteral("Password can not be empty"));

        f->type("emailField", " user@example.org");
        f->type("passwordField", "pw");
        f->click("loginButton");
        // The check sees the address as typed.
        QCOMPARE(text("emailError"), QStringLiteral("Enter a valid email address"));
        // Still just the first line: neither of the two clicks on the button sent a login.
        QCOMPARE(f->calls(), QStringList{"getServerSettings"});
        f->shootAll("sign_in_invalid");
    }

    void signInSendsTheTrimmedAddressAndThePasswordAsTyped()
    {
        QVERIFY(f->make("AuthView"));
        f->type("emailField", "user@example.org");
        f->type("passwordField", "  secret pw ");
        QCOMPARE(f->find("passwordField")->property("echoMode").toInt(), 2); // TextInput.Password
        f->click("passwordToggle");
        // 0 is TextInput.Normal, so the toggle makes the password readable.
        QCOMPARE(f->find("passwordField")->property("echoMode").toInt(), 0);
        QTest::keyClick(f->h->window(), Qt::Key_Return);
        // The blanks around the password belong to it and must reach the holder unchanged.
        QCOMPARE(f->calls().last(), QStringLiteral("login|user@example.org|  secret pw "));

        QQuickItem* login = f->find("loginButton");
        QVERIFY(login->property("pending").toBool());
        QVERIFY(!login->isEnabled());
        f->h->click(login);
        // The two lines are getServerSettings and the one login; the click on the waiting button
        // added none.
        QCOMPARE(f->calls().size(), 2);

        setAuth([](AuthState& s) { s.errorMessage = QStringLiteral("Invalid credentials"); });
        setAuth([](AuthState& s) { s.isPending = false; });
        QTRY_VERIFY(shown("authErrorBox"));
        QCOMPARE(ShellHarness::findIn(f->find("authErrorBox"), "errorBoxText")->property("text").toString(),
                 QStringLiteral("Invalid credentials"));
        QVERIFY(location() != QStringLiteral("/messenger"));

        // The fake's login sets only the pending flag, so the old error is taken away by hand
        // before the next try.
        setAuth([](AuthState& s) { s.errorMessage = std::nullopt; });
        f->click("loginButton");
        setAuth([](AuthState& s) { s.isAuthorized = true; });
        setAuth([](AuthState& s) { s.isPending = false; });
        QTRY_COMPARE(location(), QStringLiteral("/messenger"));
    }

    void externalMethodsOpenTheCodeScreenOnlyWhenTheBrowserOpened()
    {
        QVERIFY(f->make("AuthView"));
        setAuth([](AuthState& s) { s.serverSettingsPending = true; });
        ServerSettingsEntity settings{QStringLiteral("Demo"), QStringLiteral("https://demo.example.org"), QString(), {}};
        for (const char* name : {"Google", "GitHub"}) {
            const QString lower = QString::fromLatin1(name).toLower();
            settings.externalAuthenticationMethods.append({lower, QString::fromLatin1(name), QString(),
                                                           "/accounts/login/social/" + lower,
                                                           "/accounts/register/social/" + lower});
        }
        // The settings arrive while the flag is still up. The methods must stay hidden until the
        // loading is over, which the two checks after this confirm.
        setAuth([&](AuthState& s) {
            s.serverSettings = settings;
            // An icon that fails at once (nothing listens there): the product logo shows.
            OrganizationEntity organization;
            organization.id = 1;
            organization.name = QStringLiteral("Demo");
            organization.icon = QStringLiteral("http://127.0.0.1:1/icon.png");
            organization.baseUrl = QStringLiteral("https://demo.example.org");
            s.selectedOrganization = organization;
        });
        QVERIFY(!f->find("externalLogin_0"));
        QVERIFY(shown("settingsLoadIndicator"));

        setAuth([](AuthState& s) { s.serverSettingsPending = false; });
        QTRY_VERIFY(shown("externalLogin_1"));
        QCOMPARE(text("externalLogin_0"), QStringLiteral("Login with Google"));
        QCOMPARE(text("externalLogin_1"), QStringLiteral("Login with GitHub"));
        QVERIFY(!shown("settingsLoadIndicator"));
        QVERIFY(shown("currentServerRow"));
        QCOMPARE(text("currentServerUrl"), QStringLiteral("https://demo.example.org"));
        QTRY_VERIFY(shown("authProductLogo"));
        f->shootAll("sign_in");

        f->click("externalLogin_1");
        // The second button passes on the address of the second method, GitHub, along with the
        // realm of the server.
        QCOMPARE(f->calls().last(),
                 QStringLiteral("startOidcMobileFlow|/accounts/login/social/github|https://demo.example.org"));
        // Stands for a browser that did not open, in which case there is no code to paste.
        f->auth->finishOidc(false);
        // That something does not happen cannot be awaited, so the view gets 50 ms in which a
        // wrong change of page would show.
        QTest::qWait(50);
        QVERIFY(location() != QStringLiteral("/auth/paste-token"));

        f->click("externalLogin_0");
        f->auth->finishOidc(true);
        QTRY_COMPARE(location(), QStringLiteral("/auth/paste-token"));
    }

    void leavingTheOrganizationForgetsItAndAsksForALink()
    {
        QVERIFY(f->make("AuthView"));
        f->click("logoutFromOrganization");
        QCOMPARE(f->calls().last(), QStringLiteral("clearBaseUrl"));
        // With the organization gone, the sign-in view has nothing to sign in to and hands over to
        // the link screen.
        QTRY_COMPARE(location(), QStringLiteral("/paste-base-url"));
    }

    void codeScreenPastesAndEmptiesTheClipboard()
    {
        QVERIFY(f->make("PasteCodeView"));
        QVERIFY(!f->find("pasteCodeLogin")->isEnabled());
        ScreenFixture::setClipboard(QString());
        f->click("pasteCodeButton");
        QCOMPARE(text("codeField"), QString());

        ScreenFixture::setClipboard(QStringLiteral("a1b2c3\n"));
        f->click("pasteCodeButton");
        QCOMPARE(text("codeField"), QStringLiteral("a1b2c3"));
        // The code is taken out of the clipboard once it is in the field.
        QCOMPARE(ScreenFixture::clipboard(), QString());
        QVERIFY(shown("clearCodeButton"));
        f->click("clearCodeButton");
        QCOMPARE(text("codeField"), QString());

        // Blanks alone count as an empty field, for the clear button as well as for the login
        // button.
        f->type("codeField", "   ");
        QVERIFY(!shown("clearCodeButton"));
        QVERIFY(!f->find("pasteCodeLogin")->isEnabled());
    }

    void codeScreenSubmitsTheTrimmedCodeAndShowsItsError()
    {
        QVERIFY(f->make("PasteCodeView"));
        f->type("codeField", "  c0ffee  ");
        f->click("pasteCodeLogin");
        QCOMPARE(f->calls(), QStringList{"parsePastedZulipCode|c0ffee"});
        QQuickItem* login = f->find("pasteCodeLogin");
        QVERIFY(login->property("pending").toBool());
        QVERIFY(!login->isEnabled());
        // Return is held back during the waiting just like the button, so the same code is not
        // sent twice.
        QTest::keyClick(f->h->window(), Qt::Key_Return);
        QCOMPARE(f->calls().size(), 1);

        setAuth([](AuthState& s) { s.parseTokenError = QStringLiteral("Invalid or expired login session. Try again."); });
        setAuth([](AuthState& s) { s.isParseTokenPending = false; });
        QTRY_VERIFY(shown("parseTokenErrorBox"));
        QVERIFY(login->isEnabled());
        f->shootAll("code_screen_error");
        QVERIFY(location() != QStringLiteral("/messenger"));

        // The error of the first try is still in the state, as the fake does not remove it. The
        // view has to go by isAuthorized when the waiting ends.
        f->click("pasteCodeLogin");
        setAuth([](AuthState& s) { s.isAuthorized = true; });
        setAuth([](AuthState& s) { s.isParseTokenPending = false; });
        QTRY_COMPARE(location(), QStringLiteral("/messenger"));
    }

    void dialogGivesOnlyValidLinks()
    {
        // A plain Item has no auth property, so the holder is left out. The host creates a dialog
        // on demand and gathers the chosen links; concat gives the property a new array, because
        // changing the old one in place would not count as a change. The check for host covers a
        // closing signal that arrives after the host is gone.
        QQuickItem* host = f->make("Item", false,
                                   "id: host\n"
                                   "property var chosen: []\n"
                                   "property bool isOpen: false\n"
                                   "Component { id: dialogComponent; AddOrganizationDialog {} }\n"
                                   "function openDialog() {\n"
                                   "  const d = dialogComponent.createObject(host)\n"
                                   "  d.urlChosen.connect(url => { host.chosen = host.chosen.concat([url]) })\n"
                                   "  d.closed.connect(() => { if (host) host.isOpen = false; d.destroy() })\n"
                                   "  d.open()\n"
                                   "  host.isOpen = true }\n");
        QVERIFY(host);
        // A QML array in a var property arrives in C++ as a QJSValue and has to be unwrapped
        // before it can be compared.
        auto chosen = [host] { return host->property("chosen").value<QJSValue>().toVariant().toStringList(); };
        auto dialogOpen = [host] { return host->property("isOpen").toBool(); };

        QMetaObject::invokeMethod(host, "openDialog");
        QTRY_VERIFY(dialogOpen());
        QVERIFY(!f->find("addDialogAdd")->isEnabled());
        f->type("organizationLinkField", "no-slashes");
        QCOMPARE(text("linkError"), QStringLiteral("Link is not valid"));
        QVERIFY(!f->find("addDialogAdd")->isEnabled());
        // Return with an invalid link neither closes the dialog nor hands over a link.
        QTest::keyClick(f->h->window(), Qt::Key_Return);
        QVERIFY(dialogOpen());
        f->shootAll("add_dialog_invalid");

        f->type("organizationLinkField", "  HTTPS://Host/ ");
        QVERIFY(f->find("addDialogAdd")->isEnabled());
        f->click("addDialogAdd");
        // Only the blanks are cut. The capitals of scheme and host are accepted and stay as typed.
        QCOMPARE(chosen(), QStringList{"HTTPS://Host/"});
        QTRY_VERIFY(!dialogOpen());

        QMetaObject::invokeMethod(host, "openDialog");
        QTRY_VERIFY(dialogOpen());
        f->click("addDialogClose");
        QTRY_VERIFY(!dialogOpen());
        // Closing the dialog gives no link, so the list still has the one from before.
        QCOMPARE(chosen().size(), 1);

        QMetaObject::invokeMethod(host, "openDialog");
        QTRY_VERIFY(dialogOpen());
        f->click("publicServerTile");
        QCOMPARE(chosen(), (QStringList{"HTTPS://Host/", publicServerUrl()}));
    }
};

// Windows, key events and the clipboard need a full GUI application, so the guiless variant would
// not do here.
QTEST_MAIN(TstSignInScreens)
#include "tst_sign_in_screens.moc"
