// libFuzzer target: the eight segments filled from the fuzzer's input, then every query, text and
// status-model check that the pages use, called as QML calls them. Built with AddressSanitizer
// and UndefinedBehaviorSanitizer (tests/fuzz/CMakeLists.txt), so that any byte of any field that
// leads to a read past a field, an invalid enumeration value, an overflow or a bad conversion
// stops the run.
//
// Input: the first byte fills every byte of every segment (so that texts without a terminator
// and an all-valid satellite table are reached); then patches until the input ends:
//   0x00-0x7f  named field (Layout::Fields[s % count]): a length byte, then that many bytes
//              (at most the field's width) stored at the field's offset;
//   0x80-0xbf  satellite entry field (SatEntryValid, SatSystem, SatUsed by s % 3): an entry byte
//              (% 100), a length byte, the bytes;
//   0xc0-0xff  raw bytes: a segment byte (% 8), three offset bytes (little-endian, % its size),
//              a length byte, the bytes (cut at the segment's end).
// The segments live in a private IPC namespace of the fuzzing process.

#include "core/ScreenSleep.h"
#include "core/TimeZones.h"
#include "device/AttachedSegments.h"
#include "device/DeviceController.h"
#include "models/MainPageStatusCheck.h"
#include "models/SystemSelfCheckCallback.h"
#include "platform/PrivateIpcNamespace.h"
#include "process/Application.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QVariant>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Application *g_app = nullptr;
MainPageStatusCheck *g_model = nullptr;
SystemSelfCheckCallback *g_selfCheck = nullptr;

// The queries the pages call with no argument, by name: they are invoked through the meta-object,
// as QML invokes them, so that the result is copied as its declared type.
const char *const Queries[] = {
    "getDeviceSN", "getFirmwareVersion", "getOEMVersion", "getSystemPowerStatus",
    "isPowerSaveEnabled", "getElectricQuantity", "getPowerSource", "getBatterrVoltage",
    "getExtPowerVoltage", "getFreeCapacity", "getTotalCapacity", "getLanguageAvailab",
    "getLanguage", "getWorkModeAvailab", "getDataLinkAvailab", "getWorkMode", "getDataLink",
    "getTimeString", "getSolType", "getSVNum", "getSolSVNum", "getDataRecordStatus",
    "getUSBDiskStatus", "getDifferDataStatus", "getNtripServerStatus", "isBTEnable",
    "isBTConnected", "getBTMode", "isWifiEnable", "getWifiMode", "getWifiSignalLevel",
    "getWifiConnectStatus", "isWifiConnected", "getWifiSSID", "getWifiIP", "isGPRSEnable",
    "getGPRSStatus", "getGPRSSignalLevel", "getSIMCardUsed", "isRadioEnabled", "getRadioModel",
    "getRadioProtocolAvailable", "getRadioPowerAvailable", "getRadioAirBaudRateAvailable",
    "getRadioDataBaudRateAvailable", "getRadioProtocolCur", "getRadioPowerCur",
    "getRadioAirBaudRateCur", "getRadioDataBaudRateCur", "getRadioChannelCur",
    "getOEMSelfCheckStatus", "getRadioSelfCheckStatus", "getBTSelfCheckStatus",
    "getWifiSelfCheckStatus", "getGPRSSelfCheckStatus", "getSensorSelfCheckStatus",
    "getEEPROMSelfCheckStatus", "getMainTemperatrue", "getOEMTemperatrue", "getEthIP",
    "getEthGateway", "getEthMask", "getEthHttpPort", "getEthFtpPort", "getDHCPstatus",
    "getTimeZone", "getScreenOffTime", "getUsbMode", "getSampleIntervalAvailable",
    "getRecordStatus", "getRecordSampleInterval", "getRecordFileType", "getRecordFileInterval",
    "getDiffTypeAvailable", "getDiffType", "getBaseStatus", "getGuiVer", "getLatString",
    "getLonString", "getHeightString", "getPDOPString", "getLatFlag", "getLonFlag",
    "getSingleBDS", "getSafeFlag",
};

// The checks of the main page status model, one by one (onCheck runs them on its schedule).
const char *const Checks[] = {
    "onDataStatusCheck", "onRecordStatusCheck", "onSatNumCheck", "onGPRSStatusCheck",
    "onWifiStatusCheck", "onBTStatusCheck", "onBttStatusCheck", "onWorkModeCheck",
    "onSolTypeCheck", "onUSBDiskCheck", "onTimeCheck", "onTemperatureCheck", "onDiskCapacityCheck",
};

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_segments: %s\n", what);
    std::abort();
}

// Invokes a method without arguments through the meta-object, into storage of its return type.
void invoke(QObject *object, const char *name)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfMethod(QByteArray(name) + "()");
    if (index < 0)
        fail(name);
    const QMetaMethod method = meta->method(index);
    const int type = method.returnType();
    if (type == QMetaType::Void) {
        method.invoke(object, Qt::DirectConnection);
        return;
    }
    // An enumeration is copied into an int-sized slot (its underlying type); every other result
    // into a default-constructed value of its registered type.
    alignas(8) unsigned char slot[8] = {};
    QVariant holder;
    void *storage = slot;
    if (type != QMetaType::UnknownType && (QMetaType::typeFlags(type) & QMetaType::IsEnumeration) == 0) {
        holder = QVariant(type, nullptr);
        storage = holder.data();
    }
    if (!method.invoke(object, Qt::DirectConnection, QGenericReturnArgument(method.typeName(), storage)))
        fail(name);
}

void fillSegments(const std::uint8_t *data, std::size_t size)
{
    const std::uint8_t fill = size > 0 ? data[0] : 0;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const FieldAccess::SegmentView v = AttachedSegments::view(s.id);
        if (v.attached())
            std::memset(v.base, fill, static_cast<std::size_t>(v.size));
    }
    std::size_t at = 1;
    const auto next = [&](std::uint8_t &out) {
        if (at >= size)
            return false;
        out = data[at++];
        return true;
    };
    const auto store = [&](Layout::SegmentId id, long offset, int room) {
        std::uint8_t length = 0;
        if (!next(length))
            return;
        const FieldAccess::SegmentView v = AttachedSegments::view(id);
        long n = std::min<long>(length, room);
        n = std::min<long>(n, static_cast<long>(size - at));
        if (v.attached() && offset >= 0 && offset < v.size) {
            n = std::min<long>(n, v.size - offset);
            std::memcpy(v.base + offset, data + at, static_cast<std::size_t>(n));
        }
        at += static_cast<std::size_t>(std::max<long>(n, 0));
    };
    constexpr std::size_t FieldCount = sizeof Layout::Fields / sizeof Layout::Fields[0];
    std::uint8_t selector = 0;
    while (next(selector)) {
        if (selector < 0x80) {
            const Layout::Field &f = *Layout::Fields[selector % FieldCount];
            store(f.segment, f.offset, f.width);
        } else if (selector < 0xc0) {
            std::uint8_t entry = 0;
            if (!next(entry))
                return;
            const Layout::Field &f = Layout::satelliteField(
                    *Layout::SatelliteEntryFields[selector % 3], entry % Layout::SatelliteEntryCount);
            store(f.segment, f.offset, f.width);
        } else {
            std::uint8_t seg = 0, o0 = 0, o1 = 0, o2 = 0;
            if (!next(seg) || !next(o0) || !next(o1) || !next(o2))
                return;
            const Layout::Segment &s = Layout::SegmentTable[seg % 8];
            const long offset = static_cast<long>(o0 | (o1 << 8) | (o2 << 16)) % s.size;
            store(s.id, offset, 255);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    std::string why;
    if (!PrivateIpcNamespace::enter(&why)) {
        std::fprintf(stderr, "fuzz_segments needs a private IPC namespace: %s\n", why.c_str());
        std::exit(2);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("CORVANE_SHM_MODE");
    qInstallMessageHandler(quiet);
    static int appArgc = 1;
    static char name[] = "fuzz_segments";
    static char *appArgv[] = { name, nullptr };
    (void)argc;
    (void)argv;
    g_app = new Application(appArgc, appArgv, QString(), QString());
    g_model = new MainPageStatusCheck;
    // The model's own timer would queue checks that are never delivered here.
    g_model->setInterval(24 * 3600 * 1000);
    g_selfCheck = new SystemSelfCheckCallback;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fillSegments(data, size);
    DeviceController *device = g_app->getDeviceController();
    for (const char *query : Queries)
        invoke(device, query);
    // The queries the pages call with an argument taken from the segments.
    device->getRadioChannelAvailable(device->getRadioProtocolCur());
    const DeviceController::stSVSol used = device->getAllSolSV();
    (void)used;
    if (device->getTimeZone() >= TimeZones::ZoneCount)
        fail("time zone row outside the list");
    if (device->getScreenOffTime() > 2)
        fail("sleep time option outside the list");

    for (const char *check : Checks)
        invoke(g_model, check);
    // A full schedule of the model's ticks (every check runs at tick 0, 4, 12, ...).
    for (int tick = 0; tick < 12; ++tick)
        invoke(g_model, "onCheck");
    g_selfCheck->selfCheckUpdate();
    return 0;
}
