/*
 * Turns the requests recorded by FakeDevices into short lines of register traffic, and checks the
 * chip selection apart from them. busScript looks one request ahead to join a pointer write with
 * its read, while selectsAlways looks one request back from each write.
 */
#include "support_busscript.h"

#include "core/PanelDevices.h"
#include "drivers/qma6100.h"

namespace HwTest {

namespace {

QString hex2(int v)
{
    // QByteArray yields char, which may be signed: 0xB6 then arrives as -74, and the mask turns it
    // back into 182, printed as b6.
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0'));
}

} // namespace

QStringList busScript(const FakeDevices &devices)
{
    QStringList script;
    const QVector<Request> &rs = devices.requests;
    for (int i = 0; i < rs.size(); ++i) {
        const Request &r = rs.at(i);
        const QString fail = r.result < 0 ? QStringLiteral("fail ") : QString();
        if (r.op == Request::Sleep) {
            // Whole milliseconds only: 5000 gives "wait 5", 500 gives "wait 0".
            script << QStringLiteral("wait %1").arg(r.microseconds / 1000);
            continue;
        }
        // Requests on descriptor -1 have no path but are kept, so a transfer tried after a failed
        // open still appears as a "fail" line.
        if (r.path != PanelDevices::I2cBusPath && r.fd != -1)
            continue;
        if (r.op == Request::Ioctl) {
            if (r.request == QMA6100_I2C_SLAVE_FORCE && r.result >= 0)
                continue;
            script << fail + QStringLiteral("ioctl 0x%1 %2").arg(r.request, 0, 16).arg(r.argument);
        } else if (r.op == Request::Write && r.bytes.size() == 2) {
            script << fail + hex2(r.bytes.at(0)) + QStringLiteral("<-") + hex2(r.bytes.at(1));
        } else if (r.op == Request::Write && r.bytes.size() == 1) {
            // Only a read directly after the write is joined, and ++i consumes it so that it is
            // not listed twice. With a selection in between, the result is "pointer 01" and "read
            // x6".
            if (r.result >= 0 && i + 1 < rs.size() && rs.at(i + 1).op == Request::Read) {
                const Request &read = rs.at(++i);
                script << (read.result < 0 ? QStringLiteral("fail ") : QString())
                              + QStringLiteral("read %1 x%2").arg(hex2(r.bytes.at(0))).arg(read.length);
            } else {
                script << fail + QStringLiteral("pointer ") + hex2(r.bytes.at(0));
            }
        } else if (r.op == Request::Read) {
            script << fail + QStringLiteral("read x%1").arg(r.length);
        }
    }
    return script;
}

// Any request between selection and write, even a sleep, makes this false; a log without bus
// writes gives true.
bool selectsAlways(const FakeDevices &devices, unsigned long address)
{
    const QVector<Request> &rs = devices.requests;
    for (int i = 0; i < rs.size(); ++i) {
        const Request &r = rs.at(i);
        if (r.path != PanelDevices::I2cBusPath || r.op != Request::Write)
            continue;
        // A register read is pointer write then read; the read follows its own selection's write.
        if (i == 0)
            return false;
        const Request &before = rs.at(i - 1);
        if (before.op != Request::Ioctl || before.request != QMA6100_I2C_SLAVE_FORCE
            || before.argument != address)
            return false;
    }
    return true;
}

} // namespace HwTest
