/*
 * Checks how the emoji keyboard's state, a shown flag and a height, answers to the toggle button
 * and to taps elsewhere. A table takes one event from a given start state to an expected end
 * state, a second test counts the changes sent over repeated toggles, and a third follows the
 * height into the picker's configuration. Wide and narrow layouts differ in what closing does to
 * the height, and most rows turn on that.
 */
#include "core/config/palettes/blue_cold_palette.h"
#include "core/config/theme/theme_builder.h"
#include "features/emoji_keyboard/emoji_keyboard_cubit.h"
#include "features/emoji_keyboard/emoji_panel_config.h"
#include "i18n/translations.h"

#include <QtTest>

class TestEmojiKeyboardCubit : public QObject {
    Q_OBJECT

private:
    // Brings a new holder to (shown, height) the way the program can.
    static void reach(EmojiKeyboardCubit& cubit, bool shown, double height)
    {
        // setHeight() without an argument sets 300, so a row can start only at 0 or 300. Any other
        // height would fail the check of the start state in transitions().
        if (height > 0)
            cubit.setHeight();
        cubit.setShowEmojiKeyboard(shown);
    }

    // What each view does: the toggle button's press, a tap on the composer's
    // field and a tap on the message area (both on narrow layouts).
    static void act(EmojiKeyboardCubit& cubit, const QString& event)
    {
        // The argument of toggleFromButton() tells whether the layout is narrow. In
        // setShowEmojiKeyboard() a second argument of true also drops the height to 0, while
        // without it the height stays.
        if (event == QLatin1String("wide toggle"))
            cubit.toggleFromButton(false);
        else if (event == QLatin1String("narrow toggle"))
            cubit.toggleFromButton(true);
        else if (event == QLatin1String("field tap"))
            cubit.setShowEmojiKeyboard(false);
        else if (event == QLatin1String("message area tap"))
            cubit.setShowEmojiKeyboard(false, true);
        else
            QFAIL(qPrintable(event));
    }

private Q_SLOTS:
    void transitions_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("shownAfter");
        QTest::addColumn<double>("heightAfter");
        // The types streamed here must match the columns exactly, so heights are written 300.0 and
        // not 300, which would be an int.
        QTest::newRow("wide toggle while shown closes to 0") << true << 300.0 << "wide toggle" << false << 0.0;
        QTest::newRow("wide toggle while hidden opens at 300") << false << 0.0 << "wide toggle" << true << 300.0;
        QTest::newRow("wide toggle while hidden, height kept") << false << 300.0 << "wide toggle" << true << 300.0;
        // The counterpart of the first row: from (shown, 300) a wide toggle ends at (hidden, 0), a
        // narrow one at (hidden, 300).
        QTest::newRow("narrow toggle while shown keeps the height") << true << 300.0 << "narrow toggle" << false
                                                                    << 300.0;
        QTest::newRow("narrow toggle while hidden at 0 sets 300") << false << 0.0 << "narrow toggle" << true << 300.0;
        QTest::newRow("narrow toggle while hidden keeps its height")
            << false << 300.0 << "narrow toggle" << true << 300.0;
        QTest::newRow("field tap hides, height kept") << true << 300.0 << "field tap" << false << 300.0;
        QTest::newRow("message area tap hides at 0") << true << 300.0 << "message area tap" << false << 0.0;
    }
    void transitions()
    {
        QFETCH(bool, shown);
        QFETCH(double, height);
        QFETCH(QString, event);
        QFETCH(bool, shownAfter);
        QFETCH(double, heightAfter);
        EmojiKeyboardCubit cubit;
        reach(cubit, shown, height);
        // Confirms the start state first, so a failure further down is due to the event. The
        // parentheses keep the macro from splitting its arguments at the comma inside the braces.
        QCOMPARE(cubit.state(), (EmojiKeyboardState{shown, height}));
        act(cubit, event);
        QCOMPARE(cubit.showEmojiKeyboard(), shownAfter);
        QCOMPARE(cubit.keyboardHeight(), heightAfter);
    }

    // Wide: every open sets 300 again after a close; narrow: the first open only.
    void reopening()
    {
        EmojiKeyboardCubit wide;
        // Connected before the first toggle, so the opening's own changes are counted.
        QSignalSpy wideChanges(&wide, &CubitBase::stateChanged);
        wide.toggleFromButton(false);
        wide.toggleFromButton(false);
        wide.toggleFromButton(false);
        QCOMPARE(wide.state(), (EmojiKeyboardState{true, 300}));
        // Opening sends two changes, first the height and then the flag. Closing sends one,
        // although both values move from (true, 300) to (false, 0): 2 + 1 + 2 = 5.
        QCOMPARE(wideChanges.size(), 5);  // height, show, close, height, show

        EmojiKeyboardCubit narrow;
        QSignalSpy narrowChanges(&narrow, &CubitBase::stateChanged);
        narrow.toggleFromButton(true);
        narrow.toggleFromButton(true);
        narrow.toggleFromButton(true);
        QCOMPARE(narrow.state(), (EmojiKeyboardState{true, 300}));
        // The third toggle finds the height still at 300, so only the flag changes: 2 + 1 + 1 = 4.
        QCOMPARE(narrowChanges.size(), 4);  // height, show, hide, show
    }

    void pickerTakesItsHeightFromTheHolder()
    {
        const AppTheme theme = buildThemeFromPalette(Brightness::light, blueColdPalette());
        EmojiKeyboardCubit cubit;
        // A new holder has height 0, and the picker gets just that, with no minimum of its own.
        QCOMPARE(emojiPickerConfig(theme, Translations(), cubit).height, 0.0);
        cubit.toggleFromButton(false);
        // The configuration is built again from the same holder, so it picks up the 300 that the
        // toggle set.
        QCOMPARE(emojiPickerConfig(theme, Translations(), cubit).height, 300.0);
    }
};

// Nothing here opens a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestEmojiKeyboardCubit)
#include "tst_emoji_keyboard_cubit.moc"
