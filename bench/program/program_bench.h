#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

class QGuiApplication;
class QProcess;
class RootView;

// The pieces of a whole-program benchmark: a devserver child with an
// organization on a free port and a password made up for the run, one
// unmeasured sign-in through the program's own code in a temporary profile,
// and measured children that start the program signed in from the stored
// credentials (a benchmark-only store handed over in an owner-only file:
// a headless run has no desktop keyring, and the product binary knows
// nothing of it).
namespace program_bench {

// The demo user of the devserver's organizations.
inline constexpr auto demoEmail = "demo@halvory.local";

void nameApplication();
// A line on standard output, flushed at once: the parent reads it as it comes.
void say(const QByteArray& line);
// "<resident KiB> <proportional KiB>" of this process.
QByteArray memoryKib();
// This process's memory in KiB, read at one moment; -1 when unknown.
struct Memory {
    double residentKib = -1;
    double proportionalKib = -1;
    // The resident set's anonymous part (heap, stacks, driver buffers); the
    // rest is mapped files (code, fonts) and shared memory.
    double anonymousKib = -1;
};
Memory memory();
// The resident set of this process in KiB, -1 when unknown.
double residentKib();

// The sign-in child: signs in to the server and organization the parent
// named in the environment and stores the credentials; exits 0 on success.
int runSignIn(int argc, char** argv);
// A measured child: the program's start-up, signed in with the stored
// credentials; `shown` runs with the root view as soon as it is shown.
// `app` is the caller's application object.
int runProgram(QGuiApplication& app, const std::function<void(RootView&)>& shown);

// The parent's side.
class Run {
public:
    // A run of `self` (this benchmark's binary) with a profile of its own
    // under `home`.
    Run(QString self, const QString& home);

    // Starts the devserver with `options` (the organization) on a free port;
    // false when it did not come up. The server's standard input stays open
    // for commands.
    bool startServer(QProcess& server, const QStringList& options);
    // The unmeasured sign-in, once the server runs.
    bool signIn();
    // A child of this binary with `--child=<kind>` and the run's profile.
    void startChild(QProcess& child, const QString& kind) const;

    const QProcessEnvironment& environment() const { return m_environment; }

private:
    QString m_self;
    QProcessEnvironment m_environment;
    QString m_password;
    QString m_serverUrl;
};

// Stops a server started by startServer.
void stopServer(QProcess& server);

} // namespace program_bench
