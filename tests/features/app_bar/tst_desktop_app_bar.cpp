/*
 * Drives the desktop app bar and the drawer through real QML items, with fake sources for
 * organizations and sign-in behind them. Before each test, init() fills the fakes and hands them
 * to a new fixture; the test then loads the item, clicks or changes a fake, and reads the result
 * from items, model signals or the fake. A change made directly to the organization rows or
 * selection reaches a loaded item when the test emits stateChanged. Much of the interface reacts
 * later, so such results are awaited with the QTRY macros.
 */
#include "features/authentication/screen_fixture.h"

#include "navigation/shell_fakes.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin has to be referenced from the program, or the linker may drop it
// and the QML types would not be found.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// Keeps the addresses it is asked to add, so a test can tell what the dialog passed on. It does
// not create a row for them.
class RecordingOrganizations : public FakeOrganizations {
public:
    QStringList added;
    // The co_return makes this a coroutine that finishes without waiting for anything. The address
    // is taken by value, so the coroutine owns its copy.
    QCoro::Task<void> addOrganization(QString baseUrl) override
    {
        added.append(baseUrl);
        co_return;
    }
};

} // namespace

// The desktop app bar over three organizations with 0, 7 and 1000 unread
// messages, and the drawer's organization row.
class TstDesktopAppBar : public QObject {
    Q_OBJECT
private:
    // The test shares ownership of both fakes with what it provides them to, so it can still
    // change and inspect them after the fixture is built.
    std::unique_ptr<ScreenFixture> f;
    std::shared_ptr<RecordingOrganizations> orgs;
    std::shared_ptr<FakeAuth> signedIn;

    // Loads the bar at the full width of its parent with branch 1 current. Tests verify the
    // returned item first, since the lookups by name that follow depend on it.
    QQuickItem* bar()
    {
        return f->make("Rectangle", false,
                       "color: Theme.colors.scaffoldBackground\n"
                       "ScaffoldDesktopAppBar { objectName: 'bar'; width: parent.width; currentIndex: 1 }\n");
    }

    // A hidden or absent badge gives an empty string, which is how a count of zero is recognised.
    QString badgeText(const QString& item) const
    {
        QQuickItem* badge = ShellHarness::findIn(f->find(item), "unreadBadge");
        return badge && badge->isVisible() ? ShellHarness::findIn(badge, "unreadBadgeText")->property("text").toString()
                                           : QString();
    }

    // Whether some shown item at or below `item` has exactly that text.
    static bool shownText(QQuickItem* item, const QString& text)
    {
        // A hidden item ends the search in its branch, so text below it does not count as shown.
        if (!item || !item->isVisible())
            return false;
        // An item without a text property reads as an empty string, so searching for an empty text
        // would match the first shown item.
        if (item->property("text").toString() == text)
            return true;
        const QList<QQuickItem*> children = item->childItems();
        return std::any_of(children.cbegin(), children.cend(), [&text](QQuickItem* child) { return shownText(child, text); });
    }

    // Layout has to settle before the centre is worked out, or the click could land where the item
    // used to be. A missing item fails the test here, but QVERIFY2 returns from this helper only
    // and the caller goes on.
    void rightClick(const QString& name) const
    {
        QQuickItem* item = f->findShown(name);
        QVERIFY2(item, qPrintable(name));
        f->h->settle();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(f->h->window(), Qt::RightButton, {}, centre.toPoint());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style must be chosen before any Qt Quick Controls are loaded; later calls have no
        // effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // A directory already given in the environment is kept; otherwise the pictures go beside
        // the test program.
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init()
    {
        // Both fakes are filled before the fixture is created, because its callback hands over
        // these very pointers.
        orgs = std::make_shared<RecordingOrganizations>();
        orgs->rows = {{1, QStringLiteral("Alpha"), {}, 0, QStringLiteral("https://alpha.example")},
                      {2, QStringLiteral("Beta"), {}, 7, QStringLiteral("https://beta.example")},
                      {3, QStringLiteral("Gamma"), {}, 1000, QStringLiteral("https://gamma.example")}};
        orgs->selected = 2;
        signedIn = std::make_shared<FakeAuth>();
        signedIn->authorized = true;
        f = std::make_unique<ScreenFixture>([this](ShellHarness& h) {
            h.provide<OrganizationList>(orgs);
            h.provide<AuthorizationSource>(signedIn);
        });
    }

    // The fixture goes first, while the test still holds the fakes it was given.
    void cleanup()
    {
        f.reset();
        orgs.reset();
        signedIn.reset();
    }

    void badgesShowEveryCountAboveZero()
    {
        QVERIFY(bar());
        // Organization 1 has a count of 0 and so no badge, and 1000 is written out in full,
        // without a cap. The border marks organization 2, the one selected in init().
        QCOMPARE(badgeText("organizationItem_1"), QString());
        QCOMPARE(badgeText("organizationItem_2"), QStringLiteral("7"));
        QCOMPARE(badgeText("organizationItem_3"), QStringLiteral("1000"));
        QVERIFY(ShellHarness::findIn(f->find("organizationItem_2"), "selectionBorder")->isVisible());
        QVERIFY(!ShellHarness::findIn(f->find("organizationItem_1"), "selectionBorder")->isVisible());
        f->shootAll("app_bar");
    }

    // An unread count of one organization changes one row of the model, and
    // the other organizations keep their delegates.
    void oneUnreadChangeUpdatesOneRow()
    {
        QVERIFY(bar());
        // A QPointer turns null when its item is destroyed, so it shows later whether a delegate
        // was thrown away.
        QList<QPointer<QQuickItem>> items;
        for (const char* name : {"organizationItem_1", "organizationItem_2", "organizationItem_3"})
            items.append(f->find(QString::fromLatin1(name)));
        OrganizationListModel* model = f->h->app()->organizations();
        // The spies start after the bar is loaded, which leaves the signals of the first filling
        // out of the counts.
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QCOMPARE(f->h->app()->selectedOrganizationId(), 2.0);
        QSignalSpy selection(f->h->app(), &App::selectedOrganizationIdChanged);

        // Changing the fake's row is silent; the signal makes the application read the rows again
        // and find that just this count differs.
        orgs->rows[1].unreadCount = 8;
        Q_EMIT orgs->stateChanged();

        QTRY_COMPARE(badgeText("organizationItem_2"), QStringLiteral("8"));
        QCOMPARE(changed.size(), 1);
        // The arguments of dataChanged are the first index, the last index and the roles. Both
        // indexes are row 1, the second organization, and the one role is the unread count, so no
        // other row or property is refreshed.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 1);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{OrganizationListModel::UnreadCountRole});
        QCOMPARE(inserted.size() + removed.size() + reset.size(), 0);
        for (const QPointer<QQuickItem>& item : items)
            QVERIFY(item);
        // The pointers being alive is not enough: the names must still lead to the same items, not
        // to new ones beside them.
        QCOMPARE(f->find("organizationItem_1"), items[0].data());
        QCOMPARE(f->find("organizationItem_2"), items[1].data());
        QCOMPARE(f->find("organizationItem_3"), items[2].data());
        // What follows the selection alone hears nothing of a count, and
        // once of a switch.
        QCOMPARE(selection.size(), 0);
        // Moving the selection from 2 to 3 must announce itself exactly once.
        orgs->selected = 3;
        Q_EMIT orgs->stateChanged();
        QCOMPARE(selection.size(), 1);
        QCOMPARE(f->h->app()->selectedOrganizationId(), 3.0);
    }

    // However narrow the wide layout gets, every organization, the add
    // button and every branch button are shown whole.
    void narrowBarKeepsItsButtonsWhole_data()
    {
        QTest::addColumn<int>("width");
        // The layout counts as wide above 768, so 769 is the tightest width the bar has to cope
        // with.
        QTest::newRow("narrowest wide") << 769;
        QTest::newRow("800") << 800;
        QTest::newRow("1024") << 1024;
        QTest::newRow("1600") << 1600;
    }

    void narrowBarKeepsItsButtonsWhole()
    {
        QFETCH(int, width);
        // The window gets its width before the bar is loaded, and the bar's own width is awaited
        // before anything is measured.
        f->h->window()->resize(width, f->h->window()->height());
        QVERIFY(bar());
        QTRY_COMPARE(f->find("bar")->width(), qreal(width));
        f->h->settle();
        const QStringList names{"organizationItem_1", "organizationItem_2", "organizationItem_3", "addOrganizationButton",
                                "branchItem_1", "branchItem_2", "branchItem_3", "branchItem_4", "branchItem_5",
                                "appBarSearch", "notificationIcon", "profileArea"};
        for (const QString& name : names) {
            QQuickItem* item = f->findShown(name);
            QVERIFY2(item, qPrintable(name));
            const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            // The room starts as the whole window and shrinks to the overlap with each clipping
            // ancestor. If one clips to 100..500, an item at 480..520 sticks out and fails,
            // although it lies inside the window.
            QRectF room(0, 0, width, f->h->window()->height());
            for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
                if (up->clip())
                    room &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
            }
            // An item squeezed to no width must not pass as shown whole; the message gives both
            // ranges to show which side is cut.
            QVERIFY2(shown.width() > 0 && room.contains(shown),
                     qPrintable(QStringLiteral("%1 at %2..%3, room %4..%5")
                                    .arg(name).arg(shown.left()).arg(shown.right()).arg(room.left()).arg(room.right())));
        }
        f->h->shoot(QStringLiteral("app_bar_%1").arg(width));
    }

    void clickSelects()
    {
        QVERIFY(bar());
        // Organization 2 is selected at first. The click must reach the source, and the border
        // must then follow to the clicked item.
        f->click("organizationItem_1");
        QTRY_COMPARE(orgs->selected, std::optional<qint64>(1));
        QTRY_VERIFY(ShellHarness::findIn(f->find("organizationItem_1"), "selectionBorder")->isVisible());
    }

    void deleteAsksForConfirmation()
    {
        QVERIFY(bar());
        // The first pass cancels and the second confirms, so the dialog is shown to open again
        // after a cancel.
        rightClick("organizationItem_3");
        QTRY_VERIFY(f->findShown("deleteOrganizationEntry"));
        QCOMPARE(f->find("deleteOrganizationEntry")->property("text").toString(), QStringLiteral("Delete organization"));
        f->click("deleteOrganizationEntry");
        QTRY_VERIFY(f->findShown("confirmDeleteOk"));
        // Choosing the menu entry alone removes nothing; the source hears of it after the
        // confirmation.
        QVERIFY(orgs->removed.isEmpty());
        QCOMPARE(f->find("confirmDeleteText")->property("text").toString(),
                 QStringLiteral("Delete “Gamma” from your organizations?"));
        f->h->shoot("app_bar_confirm_delete");
        f->click("confirmDeleteCancel");
        QTRY_VERIFY(!f->findShown("confirmDeleteOk"));
        QVERIFY(orgs->removed.isEmpty());

        rightClick("organizationItem_3");
        QTRY_VERIFY(f->findShown("deleteOrganizationEntry"));
        f->click("deleteOrganizationEntry");
        QTRY_VERIFY(f->findShown("confirmDeleteOk"));
        f->click("confirmDeleteOk");
        // The source gets id 3 once, and then the item leaves the bar altogether, hence the plain
        // lookup and not one for shown items.
        QTRY_COMPARE(orgs->removed, QList<qint64>{3});
        QTRY_VERIFY(!f->find("organizationItem_3"));
    }

    void branchesSetTheTitleUntilTheLanguageChanges()
    {
        QQuickItem* root = bar();
        QVERIFY(root);
        QQuickItem* appBar = f->find("bar");
        // The signal is named as a string because it belongs to a QML type, which offers no C++
        // member to point to.
        QSignalSpy selected(appBar, SIGNAL(branchSelected(int)));
        QCOMPARE(f->find("appBarTitleStrip")->property("text").toString(), QStringLiteral("Messenger"));
        // Branch 0 has an item, but it is not shown in the bar.
        QVERIFY(!f->find("branchItem_0")->isVisible());
        f->click("branchItem_4");
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 4);
        QCOMPARE(f->find("appBarTitleStrip")->property("text").toString(), QStringLiteral("All services"));
        // Changing the language drops the title set by the click: the strip goes from "All
        // services" back to the title of current branch 1, now in Russian. The click did not
        // change currentIndex, which bar() fixes at 1.
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        QTRY_COMPARE(f->find("appBarTitleStrip")->property("text").toString(), QStringLiteral("Мессенджер"));
    }

    void addButtonAddsTheChosenLink()
    {
        QVERIFY(bar());
        f->click("addOrganizationButton");
        QTRY_VERIFY(f->findShown("addDialogAdd"));
        // The address is typed into the dialog's link field, and exactly that text must arrive at
        // the source, once.
        f->type("organizationLinkField", "https://new.example.org");
        f->click("addDialogAdd");
        QTRY_COMPARE(orgs->added, QStringList{"https://new.example.org"});
    }

    // Signed out of the current organization, the bar keeps the
    // organizations (to sign in again, or go to another) and nothing of the
    // account: no search field, notification icon or profile.
    void signedOutBarShowsOnlyTheOrganizations()
    {
        // The fake is changed before the bar is loaded, so the bar starts out signed out and no
        // signal is needed.
        signedIn->authorized = false;
        QVERIFY(bar());
        f->h->settle();
        QVERIFY(f->findShown("organizationItem_1") && f->findShown("addOrganizationButton"));
        for (const char* name : {"appBarSearch", "notificationIcon", "profileArea"})
            QVERIFY2(!f->findShown(QString::fromLatin1(name)), name);
    }

    // Two organizations of one name and icon are told apart by their
    // address: the bar's tooltip and the drawer's row name both.
    void sameNamedOrganizationsAreToldApart_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("420") << 420;
        QTest::newRow("1600") << 1600;
    }

    void sameNamedOrganizationsAreToldApart()
    {
        QFETCH(int, width);
        // Name and icon are equal in both rows, so the address is what can tell them apart.
        orgs->rows = {{1, QStringLiteral("Acme"), {}, 3, QStringLiteral("https://chat.acme.example")},
                      {2, QStringLiteral("Acme"), {}, 0, QStringLiteral("https://acme.zulipchat.example")}};
        orgs->selected = 1;
        Q_EMIT orgs->stateChanged();
        f->h->window()->resize(width, 800);
        // Above 768 the bar shows the organizations and the address is in a tooltip; at 420 the
        // drawer's rows carry it.
        if (width > 768) {
            QVERIFY(bar());
            QQuickItem* pointer = ShellHarness::findIn(f->find("organizationItem_2"), "organizationPointer");
            QVERIFY(pointer);
            f->h->settle();
            // The pointer arrives from elsewhere, so the item sees it enter
            // even when an earlier row left it there; the tooltip shows in
            // the window's overlay once the pointer rests. A loaded machine
            // can let the bar lay itself out again under a first arrival:
            // the pointer comes again then.
            const QString tip = QStringLiteral("Acme\nhttps://acme.zulipchat.example");
            // Up to five arrivals, each waiting at most 3 seconds, and the loop ends as soon as
            // the tooltip shows. The centre is worked out anew each time because a new layout may
            // have moved the item.
            for (int attempt = 0; attempt < 5 && !shownText(f->h->window()->contentItem(), tip); ++attempt) {
                const QPoint centre = pointer->mapToScene(QPointF(pointer->width() / 2, pointer->height() / 2)).toPoint();
                QTest::mouseMove(f->h->window(), QPoint(1, 1));
                QTest::mouseMove(f->h->window(), centre);
                QTest::mouseMove(f->h->window(), centre + QPoint(1, 0));
                QTest::qWaitFor([&] { return shownText(f->h->window()->contentItem(), tip); }, 3000);
            }
            // The loop just gives up after its last attempt, so this check is what fails the test.
            QVERIFY(shownText(f->h->window()->contentItem(), tip));
        } else {
            QQuickItem* drawer = f->make("Rectangle", false,
                                         "color: Theme.colors.surface\n"
                                         "AppMobileDrawer { anchors.fill: parent }\n");
            QVERIFY(drawer);
            f->h->settle();
            // Addresses are gathered in row order and compared together, which also catches two
            // rows with their addresses swapped.
            QStringList addresses;
            for (const char* row : {"drawerOrganization_1", "drawerOrganization_2"}) {
                QQuickItem* item = f->findShown(QString::fromLatin1(row));
                QVERIFY2(item, row);
                QCOMPARE(ShellHarness::findIn(item, "organizationName")->property("text").toString(), QStringLiteral("Acme"));
                QQuickItem* address = ShellHarness::findIn(item, "organizationAddress");
                QVERIFY(address && address->isVisible());
                addresses << address->property("text").toString();
            }
            QCOMPARE(addresses, (QStringList{"https://chat.acme.example", "https://acme.zulipchat.example"}));
        }
        f->h->shoot(QStringLiteral("app_bar_same_named_%1").arg(width));
    }

    void horizontalItemShowsNameBadgeAndSelection()
    {
        // A width of 200 is too little for this long name, so the text has to report itself as
        // truncated while the badge still reads 1000.
        QQuickItem* row = f->make("OrganizationHorizontalItem", false,
                                  "width: 200; name: 'A rather long organization name that is cut'\n"
                                  "unreadCount: 1000; selected: true\n",
                                  false);
        QVERIFY(row);
        QCOMPARE(ShellHarness::findIn(row, "unreadBadgeText")->property("text").toString(), QStringLiteral("1000"));
        QVERIFY(ShellHarness::findIn(row, "organizationName")->property("truncated").toBool());
        // The border is a grouped property, reached as an object of its own; a width of 2 marks
        // the selected state.
        QCOMPARE(row->property("border").value<QObject*>()->property("width").toInt(), 2);
        QSignalSpy deleted(row, SIGNAL(deleteRequested()));
        rightClick("organizationName");
        QTRY_VERIFY(f->findShown("deleteOrganizationEntry"));
        f->click("deleteOrganizationEntry");
        // On its own the row just reports the request, once, when the menu entry is chosen. No
        // confirmation comes in between here.
        QCOMPARE(deleted.size(), 1);
    }
};

// Windows and Qt Quick items need a GUI application, so the guiless main will not do.
QTEST_MAIN(TstDesktopAppBar)
#include "tst_desktop_app_bar.moc"
