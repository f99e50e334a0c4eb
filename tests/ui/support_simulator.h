#pragma once

// receiver-sim of this build beside the panel, in the test's private namespaces, from a UI test's
// initTestCase() to its cleanupTestCase(). What it prints on standard output is collected as it
// comes, while the test waits in its event loop (QTRY_*); its standard error passes through to the
// test's output, or is collected too, or dropped, as the channel mode given says.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>

class RunningSimulator : public QObject
{
public:
    explicit RunningSimulator(QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel);
    ~RunningSimulator() override;

    // Starts it with `args`; false when it did not start (process().errorString() says why).
    bool start(const QStringList &args);
    // Asks it to end and waits for it.
    void stop();

    // Everything it printed since it started or since the test last cleared it.
    QByteArray &output() { return m_output; }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};
