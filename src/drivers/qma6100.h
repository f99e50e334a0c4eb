#pragma once

// Driver of the QMA6100 three-axis accelerometer on the board's I2C bus "/dev/i2c-2".
//
// C-style functions with process-wide state: qma6100_init() opens the bus into `fd` (kept open for
// the life of the process), identifies the chip and configures it. Every bus transfer first
// selects the chip by its slave address, and goes through DeviceIo. Not thread-safe: the panel
// uses it from the GUI thread only.
//
// Results: 1 is success unless a function says otherwise; a failed transfer prints the message of
// its step and returns -1.

#include <cstdint>

struct qma6100_data
{
    std::uint8_t slave;         // 7-bit I2C address of the chip
    std::uint8_t chip_id;       // value read from register 0x00
    std::int32_t lsb_1g;        // counts per g of the range in use; 0 before a range is set
    std::uint8_t layout;
    std::int16_t sign[3];       // sign applied to the chip's x, y, z
    std::uint16_t map[3];       // output index of the chip's x, y, z
};

// Descriptor of the I2C bus: -1 until qma6100_init() opens it.
extern int fd;
extern qma6100_data g_qma6100;

// I2C_RETRIES, I2C_TIMEOUT and I2C_SLAVE_FORCE of the Linux I2C character device.
inline constexpr unsigned long QMA6100_I2C_RETRIES = 0x0701;
inline constexpr unsigned long QMA6100_I2C_TIMEOUT = 0x0702;
inline constexpr unsigned long QMA6100_I2C_SLAVE_FORCE = 0x0706;
inline constexpr std::uint8_t QMA6100_SLAVE_ADDRESS = 0x12;

int qma6100_init();
int qma6100_read_raw_xyz(int xyz[3]);
int qma6100_chip_id();
int qma6100_initialize();
int qma6100_soft_reset();
int qma6100_set_range(int range);
int qma6100_anymotion_config(int intMap, int enable);
int qma6100_writereg(std::uint8_t reg, std::uint8_t value);
int qma6100_readreg(std::uint8_t reg, std::uint8_t *buf, std::uint16_t len);
int qma6100_delay(int ms);

// The failure lines of the transfers come back on every try when the chip is absent. A desktop
// build prints each distinct one once, with a note that it repeats (the default there); the board
// build prints every one. Tests of the board's lines switch it off.
void qma6100_print_failures_once(bool once);

// qma6100_read_raw_xyz(), polled twice a second, says "read xyz error!!!" (after the lines of the
// failed transfer) when readings start failing or fail in another way, and once more with the
// number of failed readings when one works again; the failures in between print nothing, in both
// builds. This forgets a run of failures without a word (a test that starts the driver afresh).
void qma6100_forget_failed_readings();

// Offered by the driver; nothing in the panel calls them.
int qma6100_die_wafe_id();
int qma6100_set_mode_odr(int mode, int p, int q, int r);
int qma6100_dump_reg();
int qma6100_drdy_read_raw_xyz(int xyz[3]);
int qma6100_irq_hdlr();
int qma6100_read_acc_xyz(int out[3]);
int qma6100_power_down();
