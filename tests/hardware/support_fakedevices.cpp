/*
 * Replaces the panel's device files in memory: while a FakeDevices object exists it is the
 * DeviceIo backend, and it logs each open, close, ioctl, read, write and sleep as a Request.
 * Transfers on the I2C bus path go on to a FakeAccelerometer, which keeps a register table and
 * imitates a soft reset and two settling handshakes. The selection ioctl stores a slave address
 * per descriptor; later reads and writes hand it to the chip, which refuses an address other than
 * its own. Apart from sleeps, calls can be made to fail through failWhen, and all of them end in
 * record().
 */
#include "support_fakedevices.h"

#include "core/PanelDevices.h"
#include "drivers/qma6100.h"

#include <cerrno>
#include <cstring>

namespace HwTest {

QString Request::describe() const
{
    QString text;
    switch (op) {
    case Open:
        text = QStringLiteral("open %1 0x%2").arg(QString::fromLatin1(path)).arg(flags, 0, 16);
        break;
    case Close:
        text = QStringLiteral("close %1").arg(QString::fromLatin1(path));
        break;
    case Ioctl:
        text = QStringLiteral("ioctl %1 0x%2 %3")
                   .arg(QString::fromLatin1(path))
                   .arg(request, 0, 16)
                   .arg(argument);
        break;
    case Read:
        text = QStringLiteral("read %1 %2").arg(QString::fromLatin1(path)).arg(length);
        break;
    case Write:
        text = QStringLiteral("write %1 %2")
                   .arg(QString::fromLatin1(path), QString::fromLatin1(bytes.toHex()));
        break;
    case Sleep:
        text = QStringLiteral("sleep %1").arg(microseconds);
        break;
    }
    if (result < 0)
        text += QStringLiteral(" -> fail");
    return text;
}

// Encodes one axis of a sample: the count times 4, low byte first. For -1 the word is -4, or
// 0xFFFC, giving the bytes FC FF. Counts from -8192 to 8191 fit the 16 bits.
QByteArray axisBytes(int count)
{
    const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(count * 4));
    QByteArray bytes;
    bytes.append(static_cast<char>(word & 0xFF));
    bytes.append(static_cast<char>(word >> 8));
    return bytes;
}

// ---- FakeAccelerometer

FakeAccelerometer::FakeAccelerometer(std::uint8_t chipId)
{
    reg[0x00] = chipId;
}

void FakeAccelerometer::queueSample(int x, int y, int z)
{
    m_samples.append(axisBytes(x) + axisBytes(y) + axisBytes(z));
}

void FakeAccelerometer::queueRaw(const QByteArray &six)
{
    m_samples.append(six.left(6));
}

// Replaces the queue with a single sample, which every later data read then repeats, because
// busRead does not remove the last one.
void FakeAccelerometer::setDataBytes(const QByteArray &six)
{
    m_samples.clear();
    m_samples.append(six.left(6));
}

std::uint8_t FakeAccelerometer::readRegister(std::uint8_t r)
{
    // Once armed, each read of 0x33 counts, and the bits of 0x05 appear from read number
    // statusSettleReads on. With 3, and 0x08 stored by the arming write, the reads give 08, 08,
    // 0D. A negative setting keeps the bits clear for good.
    if (r == 0x33) {
        if (!m_statusArmed)
            return reg[r];
        ++m_statusReads;
        if (statusSettleReads >= 0 && m_statusReads >= statusSettleReads)
            return reg[r] | 0x05;
        return reg[r] & ~0x05;
    }
    // The mode reads back as 0 until 0x84 has been written modeSettleWrites times: with 2, the
    // first write still reads 00 and the second 84. A negative setting means it never settles.
    if (r == 0x11 && reg[r] == 0x84) {
        if (modeSettleWrites < 0 || m_modeWrites < modeSettleWrites)
            return 0x00;
    }
    return reg[r];
}

void FakeAccelerometer::writeRegister(std::uint8_t r, std::uint8_t v)
{
    // Logged before the reset branch returns, so the reset command itself appears in `writes`,
    // which a reset does not clear.
    writes.append(qMakePair(int(r), int(v)));
    if (r == 0x36 && v == 0xB6) {
        // Soft reset: everything but the id goes back to 0 and the handshake starts over.
        const std::uint8_t id = reg[0x00];
        std::memset(reg, 0, sizeof reg);
        reg[0x00] = id;
        m_modeWrites = 0;
        m_statusArmed = false;
        m_statusReads = 0;
        // Returning here leaves register 0x36 at 0 instead of storing the command in it.
        return;
    }
    if (r == 0x11 && v == 0x84)
        ++m_modeWrites;
    // Writing 0x08 again restarts the count of status reads.
    if (r == 0x33 && v == 0x08) {
        m_statusArmed = true;
        m_statusReads = 0;
    }
    reg[r] = v;
}

// The first byte sets the register pointer and the rest go to consecutive registers. A one-byte
// write therefore only moves the pointer, from which the next busRead starts.
bool FakeAccelerometer::busWrite(std::uint8_t slave, const QByteArray &bytes)
{
    if (slave != address || bytes.isEmpty())
        return false;
    m_pointer = static_cast<std::uint8_t>(bytes.at(0));
    for (int i = 1; i < bytes.size(); ++i)
        writeRegister(m_pointer++, static_cast<std::uint8_t>(bytes.at(i)));
    return true;
}

bool FakeAccelerometer::busRead(std::uint8_t slave, std::uint8_t *buffer, std::size_t length)
{
    if (slave != address)
        return false;
    // Only a six-byte read starting at 0x01 loads a new sample, so the three axes change together.
    // The last sample stays queued: with A and B queued, three reads give A, B, B.
    if (m_pointer == 0x01 && length == 6 && !m_samples.isEmpty()) {
        const QByteArray sample = m_samples.size() > 1 ? m_samples.takeFirst() : m_samples.first();
        std::memcpy(reg + 0x01, sample.constData(), 6);
    }
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] = readRegister(m_pointer++);
    return true;
}

// ---- FakeDevices

FakeDevices::FakeDevices()
{
    DeviceIo::setBackend(this);
}

FakeDevices::~FakeDevices()
{
    // Clears the backend whichever object set it, so two FakeDevices must not overlap in lifetime.
    DeviceIo::setBackend(nullptr);
}

void FakeDevices::addDevice(const QByteArray &path)
{
    m_present.append(QString::fromLatin1(path));
}

void FakeDevices::addAllDevices()
{
    addDevice(PanelDevices::LcdPath);
    addDevice(PanelDevices::KeyPath);
    addDevice(PanelDevices::AccPresencePath);
    addDevice(PanelDevices::I2cBusPath);
}

QStringList FakeDevices::describe() const
{
    QStringList lines;
    for (const Request &r : requests)
        lines << r.describe();
    return lines;
}

QStringList FakeDevices::describe(Request::Op op) const
{
    QStringList lines;
    for (const Request &r : requests) {
        if (r.op == op)
            lines << r.describe();
    }
    return lines;
}

QStringList FakeDevices::describeDevice(const QByteArray &path) const
{
    QStringList lines;
    for (const Request &r : requests) {
        if (r.path == path)
            lines << r.describe();
    }
    return lines;
}

// Present devices, open descriptors and chip selections survive, so the code under test can carry
// on after its setup has been dropped from the log.
void FakeDevices::clear()
{
    requests.clear();
    sleptMicroseconds = 0;
}

QByteArray FakeDevices::pathOf(int fd) const
{
    const auto it = m_open.find(fd);
    return it == m_open.end() ? QByteArray() : it->second;
}

bool FakeDevices::injected(const Request &r) const
{
    return failWhen && failWhen(r);
}

// Appends a copy, so the caller has to fill in the request's fields beforehand. errno is set after
// the append, as an allocation could change it, and the observer finds the request already in the
// log.
long FakeDevices::record(Request &r, long result, int error)
{
    r.result = result;
    requests.append(r);
    if (result < 0)
        errno = error;
    if (observer)
        observer(r);
    return result;
}

int FakeDevices::open(const char *path, int flags)
{
    Request r;
    r.op = Request::Open;
    r.path = path;
    r.flags = flags;
    // A missing device fails before failWhen is asked, so failWhen sees opens of present devices
    // only.
    if (!m_present.contains(QString::fromLatin1(path)))
        return static_cast<int>(record(r, -1, ENOENT));
    if (injected(r))
        return static_cast<int>(record(r, -1, EIO));
    // Numbers are not reused, so a call on a closed descriptor gets EBADF instead of reaching a
    // device opened later.
    r.fd = m_nextFd++;
    m_open[r.fd] = r.path;
    return static_cast<int>(record(r, r.fd, 0));
}

int FakeDevices::close(int fd)
{
    Request r;
    r.op = Request::Close;
    r.fd = fd;
    r.path = pathOf(fd);
    if (!m_open.count(fd))
        return static_cast<int>(record(r, -1, EBADF));
    // The descriptor is gone even when an injected failure follows, as with close() on Linux.
    m_open.erase(fd);
    m_slave.erase(fd);
    if (injected(r))
        return static_cast<int>(record(r, -1, EIO));
    return static_cast<int>(record(r, 0, 0));
}

int FakeDevices::ioctl(int fd, unsigned long request, unsigned long argument)
{
    Request r;
    r.op = Request::Ioctl;
    r.fd = fd;
    r.path = pathOf(fd);
    r.request = request;
    r.argument = argument;
    if (!m_open.count(fd))
        return static_cast<int>(record(r, -1, EBADF));
    if (injected(r))
        return static_cast<int>(record(r, -1, EIO));
    // Reached only on success: after a failed selection the descriptor keeps its earlier address.
    if (request == QMA6100_I2C_SLAVE_FORCE)
        m_slave[fd] = static_cast<std::uint8_t>(argument);
    return static_cast<int>(record(r, 0, 0));
}

ssize_t FakeDevices::read(int fd, void *buffer, size_t length)
{
    Request r;
    r.op = Request::Read;
    r.fd = fd;
    r.path = pathOf(fd);
    r.length = length;
    if (!m_open.count(fd))
        return record(r, -1, EBADF);
    if (injected(r))
        return record(r, -1, EIO);
    // Only the I2C bus answers reads; the panel reads nothing from its other devices.
    if (r.path != PanelDevices::I2cBusPath || !m_chip)
        return record(r, -1, EIO);
    QByteArray data(static_cast<int>(length), '\0');
    // Without a selection on this descriptor the address passed on is 0.
    const std::uint8_t slave = m_slave.count(fd) ? m_slave[fd] : 0;
    if (!m_chip->busRead(slave, reinterpret_cast<std::uint8_t *>(data.data()), length))
        return record(r, -1, EREMOTEIO);    // nobody acknowledged the address
    // Set only on success; a failed read logs no bytes and leaves the caller's buffer untouched.
    r.bytes = data;
    std::memcpy(buffer, data.constData(), length);
    return record(r, static_cast<long>(length), 0);
}

ssize_t FakeDevices::write(int fd, const void *buffer, size_t length)
{
    Request r;
    r.op = Request::Write;
    r.fd = fd;
    r.path = pathOf(fd);
    r.bytes = QByteArray(static_cast<const char *>(buffer), static_cast<int>(length));
    if (!m_open.count(fd))
        return record(r, -1, EBADF);
    if (injected(r))
        return record(r, -1, EIO);
    // Writes to the other devices have no effect beyond the log and report their full length.
    if (r.path == PanelDevices::I2cBusPath) {
        const std::uint8_t slave = m_slave.count(fd) ? m_slave[fd] : 0;
        if (!m_chip || !m_chip->busWrite(slave, r.bytes))
            return record(r, -1, EREMOTEIO);
    }
    return record(r, static_cast<long>(length), 0);
}

void FakeDevices::sleepMicroseconds(unsigned long microseconds)
{
    // Nothing really waits: the time is only logged and added up, so long delays cost a test
    // nothing.
    Request r;
    r.op = Request::Sleep;
    r.microseconds = microseconds;
    sleptMicroseconds += microseconds;
    record(r, 0, 0);
}

} // namespace HwTest
