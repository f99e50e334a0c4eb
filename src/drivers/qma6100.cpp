/*
 * Register access goes through two primitives, one writing a byte and one reading a run of bytes,
 * which select the slave address again before each transfer. Start-up opens the bus, checks the
 * chip id and, if it is accepted, resets the chip, sets range and mode, and turns motion detection
 * on. Setting the range also stores the counts per g in g_qma6100, which the scaled reading later
 * divides by. Failure lines pass a repeat filter on their way to stdout, except during a raw
 * reading, when they are collected and judged together.
 */
#include "drivers/qma6100.h"

#include "core/Accelerometer.h"
#include "core/CNumericScope.h"
#include "core/FailedReadings.h"
#include "core/PanelDevices.h"
#include "core/RepeatedLines.h"
#include "hw/DeviceIo.h"

#include <cstdio>

int fd = -1;
qma6100_data g_qma6100 = {};

namespace {

#ifdef CORVANE_BOARD
RepeatedLines l_FailureLines(false);
#else
RepeatedLines l_FailureLines(true);
#endif

// The raw readings' failures, said when they start, change and end (core/FailedReadings.h).
FailedReadings l_RawReadings("read xyz error!!!");
// While a raw reading runs, the failure lines of its transfer collect here instead of going out.
std::string *l_ReadingLines = nullptr;

// A failed transfer or reading: these come back on every poll when the chip is not there.
void printFailure(const char *line)
{
    // Collected lines bypass l_FailureLines, so l_RawReadings alone decides whether they are
    // printed.
    if (l_ReadingLines) {
        *l_ReadingLines += line;
        return;
    }
    const std::string text = l_FailureLines.textFor(line);
    if (!text.empty())
        std::fputs(text.c_str(), stdout);
}

} // namespace

void qma6100_print_failures_once(bool once)
{
    l_FailureLines.setPrintOnce(once);
}

void qma6100_forget_failed_readings()
{
    l_RawReadings.reset();
}

int qma6100_writereg(std::uint8_t reg, std::uint8_t value)
{
    if (DeviceIo::ioctl(fd, QMA6100_I2C_SLAVE_FORCE, g_qma6100.slave) < 0) {
        printFailure("[qma6100_writereg]:> ioctl error\r\n");
        return -1;
    }
    const std::uint8_t bytes[2] = { reg, value };
    // Register and value go out in one write of two bytes; a count of 1 means the value was not
    // taken and is a failure.
    if (DeviceIo::write(fd, bytes, sizeof bytes) > 1)
        return 1;
    printFailure("[qma6100_writereg]:> write reg error\r\n");
    return -1;
}

int qma6100_readreg(std::uint8_t reg, std::uint8_t *buf, std::uint16_t len)
{
    // The forced request selects the address even if a kernel driver has claimed it.
    if (DeviceIo::ioctl(fd, QMA6100_I2C_SLAVE_FORCE, g_qma6100.slave) < 0) {
        printFailure("[qma6100_readreg]:> ioctl error\r\n");
        return -1;
    }
    if (DeviceIo::write(fd, &reg, 1) <= 0) {
        printFailure("[qma6100_readreg]:> write reg error\r\n");
        return -1;
    }
    // Fewer bytes than asked for is a failure too: 4 of 6 returns -1, and buf may then be partly
    // filled.
    if (DeviceIo::read(fd, buf, len) < static_cast<ssize_t>(len)) {
        printFailure("[qma6100_readreg]:> read buf error\r\n");
        return -1;
    }
    return 1;
}

int qma6100_delay(int ms)
{
    // A negative ms would turn into a huge unsigned wait, so zero and below return at once.
    if (ms > 0)
        DeviceIo::sleepMicroseconds(static_cast<unsigned long>(ms) * 1000u);
    return 1;
}

int qma6100_chip_id()
{
    // Stays 0 if the read fails, and the caller then gets 0 as the id.
    std::uint8_t id = 0;
    const int ret = qma6100_readreg(0x00, &id, 1);
    std::printf("qma6100_chip_id =0x%x ret=%d\n", id, ret);
    return id;
}

int qma6100_set_range(int range)
{
    const int ret = qma6100_writereg(0x0F, static_cast<std::uint8_t>(range));
    // qma6100_read_acc_xyz() scales by this value, so change the range through this function, not
    // by a bare write to 0x0F.
    g_qma6100.lsb_1g = Accelerometer::countsPerG(range);
    return ret;
}

int qma6100_soft_reset()
{
    std::printf("qma6100_soft_reset");

    qma6100_writereg(0x36, 0xB6);
    qma6100_delay(5);
    qma6100_writereg(0x36, 0x00);
    qma6100_delay(100);

    // The chip answers once its mode register reads back what was written to it, and once its
    // status register 0x33 shows both ready bits. A chip that never does is given up on quietly.
    constexpr int Passes = 102;
    std::uint8_t value = 0;
    // Starting from 0 guarantees at least one write and read back. The waits add up to at most 204
    // ms.
    for (int pass = 0; pass < Passes && value != 0x84; ++pass) {
        qma6100_writereg(0x11, 0x84);
        qma6100_delay(2);
        qma6100_readreg(0x11, &value, 1);
        std::printf("confirm read 0x11 = 0x%x\n", value);
    }

    qma6100_writereg(0x33, 0x08);
    qma6100_delay(5);

    // A failed read leaves value unchanged, so clearing it keeps the 0x84 of the first loop out of
    // the lines printed below.
    value = 0;
    for (int pass = 0; pass < Passes && (value & 0x05) != 0x05; ++pass) {
        qma6100_readreg(0x33, &value, 1);
        std::printf("confirm read 0x33 = 0x%x\n", value);
        qma6100_delay(2);
    }
    return 0;
}

int qma6100_anymotion_config(int intMap, int enable)
{
    std::printf("qma6100_anymotion_config %d\n", enable);

    std::uint8_t a = 0, b = 0, c = 0, d = 0;
    if (qma6100_readreg(0x18, &a, 1) < 0)
        a = 0;
    if (qma6100_readreg(0x1A, &b, 1) < 0)
        b = 0;
    if (qma6100_readreg(0x1C, &c, 1) < 0)
        c = 0;
    if (qma6100_readreg(0x2C, &d, 1) < 0)
        d = 0;
    std::printf("qma6100_anymotion_config 0x2c:%02X\n", d);
    qma6100_writereg(0x2C, d);

    qma6100_writereg(0x2E, 0x09);
    qma6100_writereg(0x30, 0xBF);

    if (enable) {
        // Sets the low three bits and keeps the upper five: 0x40 becomes 0x47, and the disabling
        // branch turns that back into 0x40.
        a |= 0x07;
        qma6100_writereg(0x18, a);
        // An intMap other than 0 or 1 leaves both map registers as they are.
        if (intMap == 0)
            qma6100_writereg(0x1A, b | 0x01);
        else if (intMap == 1)
            qma6100_writereg(0x1C, c | 0x01);
    } else {
        // Disabling ignores intMap and clears the bit in both map registers.
        qma6100_writereg(0x18, a & 0xF8);
        qma6100_writereg(0x1A, b & 0xFE);
        qma6100_writereg(0x1C, c & 0xFE);
    }
    return 1;
}

int qma6100_initialize()
{
    // The reset has to come first, as it would discard settings written before it.
    qma6100_soft_reset();

    qma6100_writereg(0x4A, 0x20);
    qma6100_writereg(0x50, 0x51);
    qma6100_writereg(0x56, 0x01);

    qma6100_set_range(2);

    qma6100_writereg(0x10, 0x05);
    qma6100_writereg(0x11, 0x84);
    qma6100_writereg(0x4A, 0x28);
    qma6100_delay(5);

    qma6100_writereg(0x20, 0x05);
    qma6100_delay(5);

    qma6100_writereg(0x5F, 0x80);
    qma6100_delay(5);
    qma6100_writereg(0x5F, 0x00);
    qma6100_delay(5);

    qma6100_anymotion_config(0, 1);
    return 1;
}

int qma6100_init()
{
    fd = DeviceIo::open(PanelDevices::I2cBusPath, PanelDevices::I2cBusOpenFlags);
    // With no descriptor, later transfers fail at their ioctl.
    if (fd < 0) {
        std::printf("open fd  failed\r\n");
        return -1;
    }

    g_qma6100.slave = QMA6100_SLAVE_ADDRESS;
    DeviceIo::ioctl(fd, QMA6100_I2C_TIMEOUT, 4);     // in 10 ms units: 40 ms
    DeviceIo::ioctl(fd, QMA6100_I2C_RETRIES, 2);

    g_qma6100.chip_id = static_cast<std::uint8_t>(qma6100_chip_id());

    // Three outcomes: -1 if the bus did not open, 0 if the id was not accepted, 1 once the chip
    // has been configured.
    int result = 0;
    if (Accelerometer::chipIdAccepted(g_qma6100.chip_id)) {
        std::printf("qma6100 find \n");
        qma6100_initialize();
        result = 1;
    }

    // Identity orientation: each axis keeps its place and its sign.
    g_qma6100.layout = 0;
    for (int i = 0; i < 3; ++i) {
        g_qma6100.sign[i] = 1;
        g_qma6100.map[i] = static_cast<std::uint16_t>(i);
    }
    return result;
}

int qma6100_read_raw_xyz(int xyz[3])
{
    std::uint8_t bytes[6] = {};
    std::string transferLines;
    l_ReadingLines = &transferLines;
    const bool ok = qma6100_readreg(0x01, bytes, sizeof bytes) >= 0;
    // Must be cleared before returning: it points at a local string, and a later failure line
    // would be appended to a dead object.
    l_ReadingLines = nullptr;

    // Polled twice a second: a failure is said when it starts, changes or ends, not every time.
    const std::string text = l_RawReadings.textFor(ok, transferLines);
    if (!text.empty()) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
    // A failure gives 0 here, not -1, and leaves xyz untouched.
    if (!ok)
        return 0;
    Accelerometer::decodeSample(bytes, xyz);
    return 1;
}

int qma6100_die_wafe_id()
{
    std::uint8_t die[2] = {};
    std::uint8_t wafer = 0;
    qma6100_readreg(0x47, die, sizeof die);
    const int ret = qma6100_readreg(0x5A, &wafer, 1);
    std::printf("dieid =0x%x wafe_id=0x%x\n", die[0] | (die[1] << 8), wafer);
    return static_cast<std::uint8_t>(ret);
}

int qma6100_set_mode_odr(int mode, int p, int q, int r)
{
    if (mode >= 1) {
        // The top bit is set whatever p is; p = 4 gives 0x84, the value used at initialisation.
        qma6100_writereg(0x11, static_cast<std::uint8_t>(0x80 | (p & 0x7F)));
        qma6100_writereg(0x10, static_cast<std::uint8_t>((q | r) & 0xFF));
    } else {
        qma6100_writereg(0x11, 0x00);
    }
    return 1;
}

int qma6100_power_down()
{
    return qma6100_writereg(0x11, 0x87);
}

int qma6100_dump_reg()
{
    static constexpr std::uint8_t Registers[] = {
        0x0F, 0x10, 0x11, 0x09, 0x0A, 0x0B, 0x0C, 0x16, 0x17, 0x18, 0x19, 0x1A,
        0x1B, 0x1C, 0x20, 0x21, 0x30, 0x31, 0x37, 0x3E, 0x4A, 0x50, 0x56,
    };
    std::printf("qma6100_dump_reg\n");
    for (std::uint8_t reg : Registers) {
        // Fresh for each register, so a failed read prints 0 and not the previous value.
        std::uint8_t value = 0;
        qma6100_readreg(reg, &value, 1);
        std::printf("0x%x = 0x%x\n", reg, value);
    }
    return 1;
}

int qma6100_drdy_read_raw_xyz(int xyz[3])
{
    std::uint8_t bytes[6] = {};
    // Blocks until bit 0 is set in byte 0, 2 or 4, or a transfer fails. Bytes 0x10, 0x21 and 0x30
    // combine to 0x31, which ends the loop.
    do {
        if (qma6100_readreg(0x01, bytes, sizeof bytes) < 0) {
            printFailure("read xyz error!!!");
            return 0;
        }
    } while (((bytes[0] | bytes[2] | bytes[4]) & 0x01) == 0);
    Accelerometer::decodeSample(bytes, xyz);
    return 1;
}

int qma6100_irq_hdlr()
{
    std::uint8_t status[4] = {};
    int attempt = 0;
    while (qma6100_readreg(0x09, status, sizeof status) < 0) {
        if (++attempt >= 10) {
            std::printf("qma6100_irq_hdlr read status fail!\n");
            return 0;
        }
    }
    // No motion bit set still returns 1: the result tells that the status was read, not that
    // motion was found.
    if ((status[0] & 0x07) == 0)
        return 1;

    std::printf("any motion!\n");
    // Zeroed because the reading below may fail, and the values are printed either way.
    int xyz[3] = {};
    qma6100_read_raw_xyz(xyz);
    std::printf("irq [0x%x 0x%x 0x%x 0x%x]\n", status[0], status[1], status[2], status[3]);
    std::printf("x:%d y:%d z:%d\r\n", xyz[0], xyz[1], xyz[2]);
    // 0.488 mg per count at 2048 counts per g; a '.' decimal point whatever the locale.
    const CNumericScope cNumbers;
    std::printf("x:%.1fmg y:%.1fmg z:%.1fmg\r\n", static_cast<double>(xyz[0] * 488.0f / 1000.0f),
                static_cast<double>(xyz[1] * 488.0f / 1000.0f),
                static_cast<double>(xyz[2] * 488.0f / 1000.0f));
    return 1;
}

int qma6100_read_acc_xyz(int out[3])
{
    int raw[3] = {};
    const int ret = qma6100_read_raw_xyz(raw);
    if (ret != 1)
        return ret;
    // Without a range there is no scale: the chip was not configured.
    if (g_qma6100.lsb_1g <= 0)
        return 0;

    // An output that no map entry points to stays 0.
    for (int i = 0; i < 3; ++i)
        out[i] = 0;
    // With map {1, 0, 2} and sign {-1, 1, 1}, raw (100, 200, 300) becomes (200, -100, 300).
    for (int i = 0; i < 3; ++i) {
        if (g_qma6100.map[i] < 3)
            out[g_qma6100.map[i]] = raw[i] * g_qma6100.sign[i];
    }
    // One g comes out as 9870. Multiplying first keeps the fractions of a g: at 2048 counts per g,
    // 1024 counts give 4935, where dividing first would give 0.
    for (int i = 0; i < 3; ++i)
        out[i] = out[i] * 9870 / g_qma6100.lsb_1g;
    return 1;
}
