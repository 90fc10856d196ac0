/*
 * Tests the emoji picker at two levels: its list model alone, and the QML view inside a running
 * shell window. For the view, init builds a new ShellHarness and cleanup takes it down; make
 * compiles a snippet of QML in the harness's engine and places it in the window, and click presses
 * an item found by name. A pick travels from the grid to the emojiPicked signal and also into the
 * recent emoji. Those outlast a single test, so the order of the slots matters.
 */
#include "app/shell_harness.h"
#include "core/widgets/emoji/emoji_picker_model.h"
#include "features/theme/theme_cubit.h"
#include "i18n/locale_settings.h"
#include "support/task_helpers.h"

#include <QAbstractItemModelTester>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// Refers to the statically linked QML module so that the linker keeps it; the import of Halvory in
// make depends on it.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

using Item = EmojiPickerModel::Item;

// Plain letters stand in for the emoji, so a test can record a pick as "c". The two names of an
// item share no word in the coffee row, which lets a search show which name it matched.
QList<Item> fixtureItems()
{
    return {
        {QStringLiteral("a"), QStringLiteral("grinning"), QStringLiteral("grinning face"), EmojiCategory::smileys, {}},
        {QStringLiteral("b"), QStringLiteral("+1"), QStringLiteral("thumbs up"), EmojiCategory::smileys, {}},
        {QStringLiteral("c"), QStringLiteral("coffee"), QStringLiteral("hot beverage"), EmojiCategory::foods, {}},
        {QStringLiteral("d"), QStringLiteral("flag-ac"), QStringLiteral("flag: Ascension Island"),
         EmojiCategory::flags, {}},
    };
}

QStringList namesOf(const EmojiPickerModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.nameAt(row);
    return names;
}

} // namespace

// The emoji picker's list and its view in a window of the root view's engine.
class TstEmojiPickerView : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<QQuickItem> m_item;

    // Returns null after logging the QML errors, so callers check the result before using it.
    QQuickItem* make(const QByteArray& qml)
    {
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\n" + qml, QUrl(QStringLiteral("qrc:/tst/View.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // An item created from a component has no visual parent; without one it would not be drawn
        // or receive clicks.
        item->setParentItem(h->window()->contentItem());
        // This member owns the item, since a visual parent does not. A second make in one test
        // destroys the item of the first.
        m_item.reset(item);
        return item;
    }

    void click(const QString& name)
    {
        QQuickItem* target = h->find(name);
        QVERIFY2(target, qPrintable(name));
        QTRY_VERIFY(target->isVisible() && target->width() > 0);
        // Positioners lay out at the next polish: wait for a frame.
        QSignalSpy frame(h->window(), &QQuickWindow::frameSwapped);
        // The spy above is set up before the repaint is requested, so the frame cannot be missed.
        h->window()->update();
        QVERIFY(frame.wait());
        // Mouse events take window coordinates, while the item knows only its own size.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, centre.toPoint());
    }

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        h = std::make_unique<ShellHarness>();
        AppTimings timings;
        // A whole minute, so that the end of the splash does not fall into a test of ordinary
        // length.
        timings.splashDelayMs = 60000;
        h->show(timings);
    }

    void cleanup()
    {
        // The item belongs to the harness's engine and window, so it must go before they do.
        m_item.reset();
        h.reset();
    }

    void listsCategoriesSearchesAndRecents()
    {
        EmojiPickerModel model(fixtureItems(), nullptr);
        // Watches the model through the changes below and turns a broken row or reset signal into
        // a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCategory(int(EmojiCategory::smileys));
        QCOMPARE(namesOf(model), QStringList({"grinning", "+1"}));
        model.setCategory(int(EmojiCategory::flags));
        QCOMPARE(namesOf(model), QStringList({"flag-ac"}));
        // A search crosses categories and reads both names.
        model.setSearchText(QStringLiteral("BEVER"));
        QCOMPARE(namesOf(model), QStringList({"coffee"}));
        model.setSearchText(QStringLiteral("+1"));
        QCOMPARE(namesOf(model), QStringList({"+1"}));
        // A search of blanks counts as none, so the category chosen before the searches, flags,
        // shows again.
        model.setSearchText(QStringLiteral("  "));
        QCOMPARE(namesOf(model), QStringList({"flag-ac"}));
        // Recents: newest first, once each.
        model.setCategory(int(EmojiCategory::recent));
        QSignalSpy countSpy(&model, &EmojiPickerModel::countChanged);
        model.recordPick(QStringLiteral("c"));
        model.recordPick(QStringLiteral("a"));
        model.recordPick(QStringLiteral("c"));
        // The second pick of "c" moves it to the front instead of adding it twice. Only the first
        // two rows are compared.
        QCOMPARE(namesOf(model).mid(0, 2), QStringList({"coffee", "grinning"}));
        QVERIFY(!countSpy.isEmpty());
    }

    void keepsAtMost28Recents()
    {
        QList<Item> items;
        for (int i = 0; i < 40; ++i)
            items.append({QString::number(i), QStringLiteral("e%1").arg(i), QString(), EmojiCategory::symbols, {}});
        EmojiPickerModel model(items, nullptr);
        model.setCategory(int(EmojiCategory::recent));
        for (int i = 0; i < 40; ++i)
            model.recordPick(QString::number(i));
        QCOMPARE(model.rowCount(), 28);
        QCOMPARE(model.nameAt(0), QStringLiteral("e39"));
        // Picks e0 to e39 are cut to the newest 28: row 0 is e39 and row 27 is e12, so e0 to e11
        // have dropped out.
        QCOMPARE(model.nameAt(27), QStringLiteral("e12"));
    }

    void offersOnlyNamedEmoji()
    {
        const QList<Item>& named = EmojiPickerModel::namedEmoji();
        // A lower bound rather than an exact count, so that the table may grow without breaking
        // the test.
        QVERIFY(named.size() > 1500);
        for (const Item& item : named)
            QVERIFY2(!item.name.isEmpty(), qPrintable(item.emoji));
        const auto coffee = std::find_if(named.begin(), named.end(), [](const Item& i) { return i.name == "coffee"; });
        QVERIFY(coffee != named.end());
        QCOMPARE(coffee->category, EmojiCategory::foods);
    }

    void pickEmitsTheServerName()
    {
        QQuickItem* picker = make("EmojiPicker { z: 1000; width: 420; height: 300; onlyDisplayable: false }");
        QVERIFY(picker);
        // The signal is declared in QML and has no C++ member to point to, so the spy needs the
        // text form.
        QSignalSpy picked(picker, SIGNAL(emojiPicked(QString, QString)));
        QVERIFY(!h->find("emojiSearch")->isVisible());
        click(QStringLiteral("emojiCategory%1").arg(int(EmojiCategory::foods)));
        h->window()->grabWindow().save(QStringLiteral("/tmp/emoji_picker_foods.png"));
        // Polled, because the grid creates its cells only after the category has changed.
        QTRY_VERIFY(h->find("emoji_grapes"));
        // The grid holds one category at a time, so a smiley must not be found among the foods.
        QVERIFY(!h->find("emoji_grinning"));
        click("emoji_grapes");
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("grapes"));
        QCOMPARE(picked.at(0).at(1).toString(), QString::fromUtf8("🍇"));
        // The pick is now among the recent ones.
        click(QStringLiteral("emojiCategory%1").arg(int(EmojiCategory::recent)));
        QTRY_VERIFY(h->find("emoji_grapes"));
        QVERIFY(!h->find("emojiNoRecents")->isVisible());
    }

    void searchFindsAcrossCategories()
    {
        QQuickItem* picker = make("EmojiPicker { z: 1000; width: 420; height: 300; onlyDisplayable: false; searchEnabled: true }");
        QVERIFY(picker);
        QQuickItem* search = h->find("emojiSearch");
        QVERIFY(search->isVisible());
        // Set as a property instead of typed, so the test does not depend on keyboard focus.
        search->setProperty("text", QStringLiteral("thumbs"));
        QTRY_VERIFY(h->find("emoji_+1"));
        QVERIFY(!h->find("emoji_coffee"));
        h->window()->grabWindow().save(QStringLiteral("/tmp/emoji_picker_search.png"));
        // Clearing the text ends the search. Thumbs up goes away because the category shown again
        // has it far down, beyond the cells the grid has created.
        search->setProperty("text", QString());
        QTRY_VERIFY(!h->find("emoji_+1"));
    }

    // Last: its pick stays among the recent ones of the process.
    // A right click (or long press) on an emoji with tones offers them; the
    // tone picked is sent under the plain emoji's name. The category icons
    // are ours, tinted, in both themes.
    void skinTonesInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light en") << false;
        QTest::newRow("dark ru") << true;
    }
    void skinTonesInBothThemes()
    {
        QFETCH(bool, dark);
        // The dark row also switches to Russian, so two rows cover both themes and both languages.
        // The locale is set back by init before the next row.
        h->app()->themeCubit()->switchDarkMode(dark);
        if (dark)
            runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        QQuickItem* picker = make("EmojiPicker { z: 1000; width: 420; height: 300; onlyDisplayable: false }");
        QVERIFY(picker);
        QSignalSpy picked(picker, SIGNAL(emojiPicked(QString, QString)));
        // The tabs' icons are assets of ours.
        for (int category : picker->property("model").value<EmojiPickerModel*>()->categories()) {
            // A missing icon would merely leave a tab blank on screen, so the resource itself is
            // looked up.
            const QString icon = picker->property("model").value<EmojiPickerModel*>()->categoryIcon(category);
            QVERIFY2(QFile::exists(QStringLiteral(":/Halvory/assets/icons/%1.svg").arg(icon)), qPrintable(icon));
        }
        click(QStringLiteral("emojiCategory%1").arg(int(EmojiCategory::smileys)));
        // Thumbs up sits far down the people: the grid is scrolled to it.
        EmojiPickerModel* model = picker->property("model").value<EmojiPickerModel*>();
        int row = -1;
        // The macro evaluates its expression again at each try, so row is refreshed until the name
        // is in the list; -1 means not there yet.
        QTRY_VERIFY((row = int(namesOf(*model).indexOf(QStringLiteral("+1")))) >= 0);
        // A grid creates cells only around its visible part, so the cell for thumbs up cannot be
        // found until the view has moved there. The method exists in QML only and is therefore
        // called by name.
        QVERIFY(QMetaObject::invokeMethod(h->find("emojiGrid"), "positionViewAtIndex", Q_ARG(int, row),
                                          Q_ARG(int, 2 /* GridView.Center */)));
        QQuickItem* thumbs = nullptr;
        QTRY_VERIFY((thumbs = h->find("emoji_+1")));
        QVERIFY(h->findIn(thumbs, QStringLiteral("skinToneMark"))->isVisible());
        const int grinning = int(namesOf(*model).indexOf(QStringLiteral("grinning")));
        QVERIFY(grinning >= 0);
        // Asked of the model, not the view, since the cell for grinning may be scrolled out and
        // gone.
        QVERIFY(!model->data(model->index(grinning), EmojiPickerModel::HasSkinTonesRole).toBool());
        const QPointF centre = thumbs->mapToScene(QPointF(thumbs->width() / 2, thumbs->height() / 2));
        // The click helper uses the left button, which would pick the emoji at once, so the right
        // click is sent by hand.
        QTest::mouseClick(h->window(), Qt::RightButton, {}, centre.toPoint());
        QTRY_VERIFY(h->find("emojiSkinTone_5") && h->find("emojiSkinTone_5")->isVisible());
        // Opening the row of tones must not count as a pick.
        QCOMPARE(picked.size(), 0);
        QSignalSpy frame(h->window(), &QQuickWindow::frameSwapped);
        h->window()->update();
        QVERIFY(frame.wait());
        h->window()->grabWindow().save(QStringLiteral("/tmp/emoji_skin_tones_%1.png")
                                           .arg(dark ? QStringLiteral("dark_ru") : QStringLiteral("light_en")));
        // Tone 3 is the third of the five Unicode skin tone modifiers, U+1F3FD, which the emoji
        // expected below carries.
        click(QStringLiteral("emojiSkinTone_3"));
        QTRY_COMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("+1"));
        QCOMPARE(picked.at(0).at(1).toString(), QString::fromUtf8("👍🏽"));
        // After the pick the tones may be destroyed or merely hidden; either counts as closed.
        QTRY_VERIFY(!h->find("emojiSkinTone_5") || !h->find("emojiSkinTone_5")->isVisible());
    }
};

QTEST_MAIN(TstEmojiPickerView)
#include "tst_emoji_picker_view.moc"
