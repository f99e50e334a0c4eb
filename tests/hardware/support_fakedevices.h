#pragma once

// Stand-ins for the board's devices behind DeviceIo: a recorder of every request, in order, that
// answers from a set of present devices and can fail any request; a fake clock that counts the
// waits instead of sleeping; and a register-level model of the accelerometer chip behind the
// fake I2C bus.

#include "hw/DeviceIo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <map>

namespace HwTest {

struct Request
{
    enum Op { Open, Close, Ioctl, Read, Write, Sleep };

    Op op = Open;
    QByteArray path;                // device of the descriptor ("" for one that is not open)
    int fd = -1;
    int flags = 0;                  // Open
    unsigned long request = 0;      // Ioctl
    unsigned long argument = 0;     // Ioctl
    QByteArray bytes;               // Write: the bytes given; Read: the bytes answered
    std::size_t length = 0;         // Read: the bytes asked for
    unsigned long microseconds = 0; // Sleep
    long result = 0;

    // "open /dev/FB_SPI 0x802", "ioctl /dev/FB_SPI 0x40044953 0", "write /dev/i2c-2 36b6",
    // "read /dev/i2c-2 6", "sleep 100000", "close /dev/FB_SPI"; failed requests end in " -> fail".
    QString describe() const;
};

// The accelerometer chip as its registers: an id at 0x00, six data bytes from 0x01, and the
// handshake of the soft reset (0x11 reads back 0x84 once written, 0x33 shows its ready bits once
// 0x08 was written to it). Register pointer with auto-increment as on the real bus.
class FakeAccelerometer
{
public:
    explicit FakeAccelerometer(std::uint8_t chipId = 0xFA);

    std::uint8_t address = 0x12;
    // Writes of 0x84 to 0x11 before a read of 0x11 shows it; -1: never.
    int modeSettleWrites = 1;
    // Reads of 0x33 (after 0x33 <- 0x08) before both ready bits show; -1: never.
    int statusSettleReads = 1;

    std::uint8_t reg[256] = {};
    // Register writes, in order: (register, value).
    QVector<QPair<int, int>> writes;

    // The next samples read from 0x01, each as 14-bit counts; once used up the last one stays.
    void queueSample(int x, int y, int z);
    void queueRaw(const QByteArray &six);
    // Replaces the queue with one sample of raw bytes.
    void setDataBytes(const QByteArray &six);

    // Bus side (called by FakeDevices with the slave address selected on the descriptor).
    bool busWrite(std::uint8_t slave, const QByteArray &bytes);
    bool busRead(std::uint8_t slave, std::uint8_t *buffer, std::size_t length);

private:
    std::uint8_t readRegister(std::uint8_t r);
    void writeRegister(std::uint8_t r, std::uint8_t v);

    std::uint8_t m_pointer = 0;
    int m_modeWrites = 0;
    bool m_statusArmed = false;
    int m_statusReads = 0;
    QVector<QByteArray> m_samples;
};

class FakeDevices final : public DeviceIo::Backend
{
public:
    // Installs itself as the DeviceIo backend; the destructor puts the POSIX calls back.
    FakeDevices();
    ~FakeDevices() override;

    // Opens of a present path succeed (a fresh descriptor each time); others fail with ENOENT.
    void addDevice(const QByteArray &path);
    void addAllDevices();   // LCD, key, accelerometer presence and the I2C bus
    // The chip answering on "/dev/i2c-2".
    void attachChip(FakeAccelerometer *chip) { m_chip = chip; }

    // Every request for which this returns true fails with -1 (EIO) and is recorded as failed.
    std::function<bool(const Request &)> failWhen;
    // Called for every request as it is recorded (after the answer), e.g. to look at program state
    // at that moment.
    std::function<void(const Request &)> observer;

    QVector<Request> requests;
    unsigned long sleptMicroseconds = 0;

    QStringList describe() const;
    // Only the requests of one kind, or on one device.
    QStringList describe(Request::Op op) const;
    QStringList describeDevice(const QByteArray &path) const;
    void clear();

    // DeviceIo::Backend
    int open(const char *path, int flags) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, unsigned long argument) override;
    ssize_t read(int fd, void *buffer, size_t length) override;
    ssize_t write(int fd, const void *buffer, size_t length) override;
    void sleepMicroseconds(unsigned long microseconds) override;

private:
    bool injected(const Request &r) const;
    long record(Request &r, long result, int error);
    QByteArray pathOf(int fd) const;

    QStringList m_present;
    std::map<int, QByteArray> m_open;
    std::map<int, std::uint8_t> m_slave;
    int m_nextFd = 100;
    FakeAccelerometer *m_chip = nullptr;
};

// The chip's two-byte encoding of a 14-bit count (low byte first, count in the upper 14 bits).
QByteArray axisBytes(int count);

} // namespace HwTest
