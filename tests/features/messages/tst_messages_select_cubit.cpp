/*
 * Plays short scripts of text steps against MessagesSelectCubit and compares the selected ids, the
 * selection mode and the count at the end. A row in transitions_data lists its steps, and apply
 * turns each one into a call on the cubit, on the Escape action or on the global organization id.
 * That id is static and outlives a test, so init sets it back before each one.
 */
#include "core/config/app_constants.h"
#include "core/shortcuts/cancel_select_mode_intent.h"
#include "features/messages/messages_select_cubit.h"

#include <QtTest>

namespace {

// Messages made with the default content differ only in their id; passing other content gives a
// second version of the same message.
MessageEntity message(qint64 id, const QString& content = QStringLiteral("text"))
{
    MessageEntity m;
    m.id = id;
    m.content = content;
    return m;
}

// Keeps the list order, so the comparison also checks the order of selection.
QList<qint64> idsOf(const QList<MessageEntity>& messages)
{
    QList<qint64> ids;
    for (const MessageEntity& m : messages)
        ids << m.id;
    return ids;
}

} // namespace

class TestMessagesSelectCubit : public QObject {
    Q_OBJECT

private:
    // One step of a row: "select N" (the context menu's select entry),
    // "toggle N" (a tap in selection mode), "toggle-copy N" (the same id with
    // other content), "off" (leaving selection mode), "escape" (the Escape
    // action), "forward N,M", "clear", "switch" (another organization).
    void apply(MessagesSelectCubit& cubit, CancelSelectModeAction& escape, const QString& step)
    {
        // Splits at the first space: "forward 3,4" gives the verb "forward" and the argument
        // "3,4". A step such as "off" has an empty argument, which its branch does not read.
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString arg = step.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("select"))
            cubit.setSelectMode(true, message(arg.toLongLong()));
        else if (verb == QLatin1String("toggle"))
            cubit.toggleMessageSelection(message(arg.toLongLong()));
        else if (verb == QLatin1String("toggle-copy"))
            cubit.toggleMessageSelection(message(arg.toLongLong(), QStringLiteral("edited elsewhere")));
        else if (verb == QLatin1String("off"))
            cubit.setSelectMode(false);
        else if (verb == QLatin1String("escape"))
            escape.invoke(CancelSelectModeIntent{});
        else if (verb == QLatin1String("forward")) {
            QList<MessageEntity> messages;
            for (const QString& id : arg.split(QLatin1Char(',')))
                messages << message(id.toLongLong());
            cubit.setForwardMessages(messages);
        } else if (verb == QLatin1String("clear"))
            cubit.clearForwardMessages();
        else if (verb == QLatin1String("switch"))
            AppConstants::setSelectedOrganizationId(AppConstants::selectedOrganizationIdOrNone() + 1);
        else
            QFAIL(qPrintable(step));
    }

private Q_SLOTS:
    // Starting from 1 makes the first "switch" step a real change, to 2, whatever an earlier test
    // left behind.
    void init() { AppConstants::setSelectedOrganizationId(1); }

    void transitions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<bool>("selectMode");
        const auto steps = [](std::initializer_list<const char*> list) {
            QStringList result;
            for (const char* s : list)
                result << QString::fromLatin1(s);
            return result;
        };
        QTest::newRow("select starts with the one message") << steps({"select 1"}) << QList<qint64>{1} << true;
        // An empty list and selection mode can go together: removing the last message does not end
        // the mode.
        QTest::newRow("toggling the last one off keeps selection mode")
            << steps({"select 1", "toggle 1"}) << QList<qint64>{} << true;
        // The expected 1, 3, 2 is the order of the taps, not sorted by id.
        QTest::newRow("toggle adds in order") << steps({"select 1", "toggle 3", "toggle 2"}) << QList<qint64>{1, 3, 2}
                                              << true;
        // Turning the mode off keeps the messages, unlike "escape" and "clear", which also empty
        // the list.
        QTest::newRow("leaving selection mode keeps the list")
            << steps({"select 1", "toggle 2", "off"}) << QList<qint64>{1, 2} << false;
        QTest::newRow("escape ends the selection and forgets it")
            << steps({"select 1", "toggle 2", "escape"}) << QList<qint64>{} << false;
        QTest::newRow("cancel empties the list") << steps({"select 1", "toggle 2", "clear"}) << QList<qint64>{} << false;
        // The copy has the same id but different text, so the match has to be made by id.
        // Comparing whole messages would add it again and give 1, 2, 1.
        QTest::newRow("a copy with other content toggles the selected one off")
            << steps({"select 1", "toggle 2", "toggle-copy 1"}) << QList<qint64>{2} << true;
        // Forwarding replaces the selection instead of adding to it: message 1 is gone, and the
        // mode is switched off.
        QTest::newRow("forwarded messages wait outside selection mode")
            << steps({"select 1", "forward 3,4"}) << QList<qint64>{3, 4} << false;
        QTest::newRow("selecting replaces the waiting list")
            << steps({"forward 3,4", "select 1"}) << QList<qint64>{1} << true;
        QTest::newRow("an organization switch empties a selection")
            << steps({"select 1", "toggle 2", "switch"}) << QList<qint64>{} << false;
        QTest::newRow("an organization switch empties the waiting list")
            << steps({"forward 3,4", "switch"}) << QList<qint64>{} << false;
        // The cubit stays usable after an organization change; it is emptied, not shut down.
        QTest::newRow("the selection works again after a switch")
            << steps({"forward 3,4", "switch", "select 5"}) << QList<qint64>{5} << true;
    }
    void transitions()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<qint64>, selected);
        QFETCH(bool, selectMode);
        // Each row gets a new cubit. The action works on that cubit, so it is declared after it
        // and destroyed before it.
        MessagesSelectCubit cubit;
        CancelSelectModeAction escape(cubit);
        for (const QString& step : steps)
            apply(cubit, escape, step);
        QCOMPARE(idsOf(cubit.state().selectedMessages), selected);
        QCOMPARE(cubit.state().isSelectMode, selectMode);
        // The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(cubit.selectedCount(), int(selected.size()));
    }

    // Re-selecting the same organization is no switch.
    void sameOrganizationKeepsTheList()
    {
        MessagesSelectCubit cubit;
        cubit.setForwardMessages({message(3)});
        // init has already selected 1, so this sets the value it already has, and the waiting
        // message must survive.
        AppConstants::setSelectedOrganizationId(1);
        QCOMPARE(cubit.selectedCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMessagesSelectCubit)
#include "tst_messages_select_cubit.moc"
