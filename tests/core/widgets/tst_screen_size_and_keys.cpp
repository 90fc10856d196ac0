/*
 * Checks how a width becomes a layout class, when a key binding matches, what the unselect and
 * cancel actions call, and which resource path an icon id gives. Tabled tests come in pairs: the
 * function ending in _data fills rows that its namesake fetches by column name. The two actions
 * run against in-memory fakes, so a test sets the state an action reads, then counts the calls it
 * made.
 */
#include "core/models/screen_size.h"
#include "core/shortcuts/cancel_select_mode_intent.h"
#include "core/shortcuts/chat_selection.h"
#include "core/shortcuts/select_mode_control.h"
#include "core/shortcuts/single_key_binding.h"
#include "core/shortcuts/unselect_chat_shortcut.h"
#include "core/widgets/tinted_icon_provider.h"

#include <QImage>
#include <QtTest>

namespace {

struct FakeMessenger : ChatSelection {
    bool selected = false;
    bool creating = false;
    int unselects = 0;
    bool hasSelectedChat() const override { return selected; }
    bool hasUsersIds() const override { return creating; }
    void unselectChat() override { ++unselects; }
};

// Keeps the two calls apart, so a test can tell clearSelection() from setSelectMode(false).
struct FakeSelection : SelectModeControl {
    QList<bool> calls;
    int clears = 0;
    void setSelectMode(bool on) override { calls.append(on); }
    void clearSelection() override { ++clears; }
};

} // namespace

class TstScreenSizeAndKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void widthsFallIntoTheirClasses_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("size");
        // Each limit belongs to the class below it: 1440 is still laptop and 1441 is desktop. The
        // 768.5 row shows that widths aren't rounded down first, since anything above 768 is
        // already lTablet.
        QTest::newRow("1441") << 1441.0 << int(ScreenSize::desktop);
        QTest::newRow("1440") << 1440.0 << int(ScreenSize::laptop);
        QTest::newRow("1025") << 1025.0 << int(ScreenSize::laptop);
        QTest::newRow("1024") << 1024.0 << int(ScreenSize::lTablet);
        QTest::newRow("769") << 769.0 << int(ScreenSize::lTablet);
        QTest::newRow("768") << 768.0 << int(ScreenSize::tablet);
        QTest::newRow("426") << 426.0 << int(ScreenSize::tablet);
        QTest::newRow("425") << 425.0 << int(ScreenSize::mobile);
        QTest::newRow("376") << 376.0 << int(ScreenSize::mobile);
        QTest::newRow("375") << 375.0 << int(ScreenSize::sMobile);
        QTest::newRow("768.5") << 768.5 << int(ScreenSize::lTablet);
    }

    void widthsFallIntoTheirClasses()
    {
        QFETCH(double, width);
        QFETCH(int, size);
        QCOMPARE(int(screenSizeFor(width)), size);
        // Compares the enumerators' numeric values, so reordering ScreenSize changes what this
        // line expects.
        QCOMPARE(isMobileLayout(screenSizeFor(width)), size > 2);
    }

    void bindingsIgnoreLocksButNotModifiers_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fires");
        QTest::newRow("none") << int(Qt::NoModifier) << true;
        // Keys on the numeric pad carry this modifier by themselves, so it must not block a match
        // as Shift or Control does.
        QTest::newRow("keypad") << int(Qt::KeypadModifier) << true;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << false;
        QTest::newRow("control") << int(Qt::ControlModifier) << false;
        QTest::newRow("alt") << int(Qt::AltModifier) << false;
        QTest::newRow("meta") << int(Qt::MetaModifier) << false;
    }

    void bindingsIgnoreLocksButNotModifiers()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, fires);
        const SingleKeyBinding escape{Qt::Key_Escape};
        QCOMPARE(escape.matches(Qt::Key_Escape, Qt::KeyboardModifiers(modifiers)), fires);
        QVERIFY(!escape.matches(Qt::Key_Enter, Qt::NoModifier));
    }

    void unselectActsOnlyWithSomethingSelected()
    {
        // One action instance serves three steps: with both flags off it does nothing, then
        // creating alone and selected alone each add one call, giving 2. Clearing creating before
        // the last step proves that selected is enough by itself.
        FakeMessenger messenger;
        UnselectChatAction action(messenger);
        action.invoke({});
        QCOMPARE(messenger.unselects, 0);
        messenger.creating = true;
        action.invoke({});
        messenger.creating = false;
        messenger.selected = true;
        action.invoke({});
        QCOMPARE(messenger.unselects, 2);
    }

    void cancelSelectModeEndsTheSelection()
    {
        FakeSelection selection;
        CancelSelectModeAction(selection).invoke({});
        QCOMPARE(selection.clears, 1);
        // The action must go through clearSelection() alone; an additional setSelectMode(false)
        // would fail here.
        QVERIFY(selection.calls.isEmpty());
        QCOMPARE(CancelSelectModeIntent{}, CancelSelectModeIntent{});
    }

    void iconIdsNameOnlyBundledAssets_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("icon") << "icons/home_s36" << ":/Halvory/assets/icons/home_s36.svg";
        // The trailing colour segment is no part of the file name: icons/send/ff8438 gives
        // send.svg.
        QTest::newRow("tinted") << "icons/send/ff8438" << ":/Halvory/assets/icons/send.svg";
        QTest::newRow("logo") << "images/corvane_logo" << ":/Halvory/assets/images/corvane_logo.svg";
        // This id starts with the same folder as the accepted rows, so a check of the prefix alone
        // would not be enough.
        QTest::newRow("climbs out") << "icons/../../app/Main" << "";
        QTest::newRow("other folder") << "fonts/Montserrat" << "";
        QTest::newRow("bad colour") << "icons/send/red" << "";
    }

    void iconIdsNameOnlyBundledAssets()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QCOMPARE(TintedIconProvider::resourcePath(id), path);
    }
};

QTEST_GUILESS_MAIN(TstScreenSizeAndKeys)
#include "tst_screen_size_and_keys.moc"
