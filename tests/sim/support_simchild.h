#pragma once

// A receiver-sim that a test starts as a child process, in the test's private namespaces. The sim
// tests have no event loop: the child's output is read by waiting for it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace TestSim {

QString program();

// What a receiver-sim run to its end said: its exit code (-1 when it crashed or had to be stopped)
// and everything it printed.
struct Result
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs receiver-sim with `args` and waits up to `ms` for it to end; one still running then is
// stopped, with the exit code -1.
Result run(const QStringList &args, int ms);

class Child
{
public:
    ~Child() { stop(); }

    // Starts receiver-sim with `args` and waits for the line that says it works.
    bool start(const QStringList &args, const QByteArray &line);
    // Waits until the child printed `line`.
    bool waitForLine(const QByteArray &line, int ms);
    // Everything the child printed on standard output so far.
    QByteArray output();
    // Kills the child if it still runs and forgets its output.
    void stop();
    QProcess &process() { return m_child; }

private:
    QProcess m_child;
    QByteArray m_output;
};

// Whether any of the eight segments exists in this test's IPC namespace.
bool anySegmentExists();

bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace TestSim
