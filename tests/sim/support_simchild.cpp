/*
 * Runs receiver-sim for the tests, either to its end with run() or in the background as a Child. A
 * Child's start() succeeds once an expected line shows up: waitForLine() polls output(), which
 * gathers standard output in m_output. stop() ends the process and empties that buffer for the
 * next start.
 */
#include "support_simchild.h"

#include "TestSupport.h"
#include "core/SegmentLayout.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace TestSim {

QString program()
{
    return QStringLiteral(CORVANE_BINARY_DIR "/bin/receiver-sim");
}

Result run(const QStringList &args, int ms)
{
    QProcess p;
    p.start(program(), args);
    Result r;
    if (!p.waitForStarted(TestSupport::deadline(5000)))
        return r;
    // On a timeout exitCode keeps its -1, even if the process then ends normally; what it printed
    // is still read.
    if (!p.waitForFinished(ms)) {
        p.terminate();
        p.waitForFinished(TestSupport::deadline(5000));
    } else if (p.exitStatus() == QProcess::NormalExit) {
        r.exitCode = p.exitCode();
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

bool Child::start(const QStringList &args, const QByteArray &line)
{
    m_output.clear();
    m_child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_child.start(program(), args);
    if (!m_child.waitForStarted(5000))
        return false;
    return waitForLine(line, TestSupport::deadline(10000));
}

bool Child::waitForLine(const QByteArray &line, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!output().contains(line) && timer.elapsed() < ms)
        m_child.waitForReadyRead(20);
    return output().contains(line);
}

QByteArray Child::output()
{
    // Reading drains the process's buffer, so the pieces are joined here and a line split between
    // two reads is still found.
    m_output += m_child.readAllStandardOutput();
    return m_output;
}

void Child::stop()
{
    if (m_child.state() != QProcess::NotRunning) {
        m_child.kill();
        m_child.waitForFinished(3000);
    }
    m_output.clear();
}

bool anySegmentExists()
{
    for (const Layout::Segment &s : Layout::SegmentTable) {
        // Without IPC_CREAT this only looks the key up, so the check itself creates no segment.
        if (shmget(s.key, 0, 0) >= 0)
            return true;
    }
    return false;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace TestSim
