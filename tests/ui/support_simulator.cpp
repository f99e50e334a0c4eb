/*
 * Starts the simulator process, gathers its standard output through a signal, and ends it.
 */
#include "support_simulator.h"

RunningSimulator::RunningSimulator(QProcess::ProcessChannelMode channels)
{
    m_process.setProcessChannelMode(channels);
    connect(&m_process, &QProcess::readyReadStandardOutput, this,
            [this]() { m_output += m_process.readAllStandardOutput(); });
}

RunningSimulator::~RunningSimulator()
{
    // m_output is destroyed before m_process, whose destructor may still deliver output; the
    // lambda must not append to it then.
    disconnect(&m_process, nullptr, this, nullptr);
}

bool RunningSimulator::start(const QStringList &args)
{
    m_process.start(QStringLiteral(CORVANE_BINARY_DIR "/bin/receiver-sim"), args);
    return m_process.waitForStarted(5000);
}

void RunningSimulator::stop()
{
    m_process.terminate();
    m_process.waitForFinished(5000);
}
