/*
 * Turns bytes arriving on standard input into one command signal per non-blank line, keeping an
 * unfinished line in m_pending until a later read brings its newline.
 */
#include "devserver/stdin_commands.h"

#include <QSocketNotifier>
#include <unistd.h>

StdinCommands::StdinCommands(QObject* parent)
    : QObject(parent), m_notifier(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &StdinCommands::readAvailable);
}

void StdinCommands::readAvailable()
{
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        // End of input (or an error): nothing more will come.
        m_notifier->setEnabled(false);
        return;
    }
    m_pending.append(buffer, qsizetype(got));
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        // The line is taken out before the signal, so the next search starts at the following one:
        // "a\nb" emits "a" and leaves "b" waiting.
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (!line.isEmpty())
            Q_EMIT command(line);
    }
}
