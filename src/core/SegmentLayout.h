/*
 * Describes shared memory purely as compile-time constants; nothing here attaches, reads or writes
 * a segment. A Field names its segment, segment() turns that id into the key and size, and offset,
 * width and encoding say which bytes to touch and how to decode them. The satellite entry fields
 * are the exception: their offsets count from an entry, so they must pass through satelliteField()
 * before use. Fields and FlagUses point back at the same constants, so a loop can walk the layout.
 * A new field therefore needs its constant and a Fields entry, and a new flag also needs a
 * FlagUses row.
 */
#pragma once

// The byte layout of the eight System V segments that the panel shares with the receiver's main
// service: every segment (key, size), every field the panel reads or writes (segment, offset,
// width, encoding) and every flag byte of the IPC, change-flag and action-flag segments.
//
// This table is the one place where offsets are written down. The panel's accessors, the receiver
// simulator and the tests all name fields through it (Layout::WorkMode, Layout::ChangeSummary, ...);
// no other file spells an offset as a number.
//
// All offsets are decimal byte offsets from the start of the segment. Multi-byte numbers are
// little-endian; the accessory segment is packed, so its numbers sit at odd offsets and are read
// with unaligned loads.

#include <cstddef>

namespace Layout {

// The numeric value doubles as the row index into SegmentTable, so the enumerators and the table
// rows must stay in the same order. Inserting one in the middle shifts every later id and needs
// its row at the same position.
enum class SegmentId : int {
    GnssInfo = 0,
    StaticDbPara,
    AccessoryInfo,
    RadioStatus,
    MixVariable,
    IpcArea,
    KeyChange,
    KeyAction,
};

// Fixes the length of SegmentTable. One row too many does not compile, but one row too few does:
// the last row would then hold a null name, key 0 and size 0.
constexpr int SegmentCount = 8;

// An aggregate filled by position, so reordering the members changes what each table row means.
struct Segment
{
    SegmentId id;
    const char *name;   // short name, as the simulator's command line spells it
    // Cannot be computed from the id: ids 0 to 4 have the keys 2000 to 2004, but id 5 has 1983 and
    // id 6 has 8004. The eight keys are all different, so a key identifies one segment.
    int key;            // System V key
    // Offset plus width of a field must not exceed this. Two fields reach the limit exactly:
    // SvCount ends at 5292 + 4 = 5296, and KeyEventPending at 99 is the last of the 100 bytes of
    // IpcArea.
    int size;           // bytes
};

// In the order in which the device controller attaches them.
inline constexpr Segment SegmentTable[SegmentCount] = {
    { SegmentId::GnssInfo,      "GnssInfo",      2000, 5296 },
    { SegmentId::StaticDbPara,  "StaticDbPara",  2001, 89513 },
    { SegmentId::AccessoryInfo, "AccessoryInfo", 2002, 113 },
    { SegmentId::RadioStatus,   "RadioStatus",   2003, 29 },
    { SegmentId::MixVariable,   "MixVariable",   2004, 222 },
    { SegmentId::IpcArea,       "IpcArea",       1983, 100 },
    { SegmentId::KeyChange,     "KeyChange",     8004, 128 },
    { SegmentId::KeyAction,     "KeyAction",     8005, 128 },
};

// Indexes directly, without a range check and without comparing the row's own id: IpcArea is 5, so
// row 5 with key 1983 comes back. An integer cast to SegmentId must lie in 0..7, or the access
// leaves the array. The reference points to static storage and stays valid for the whole run.
constexpr const Segment &segment(SegmentId id) { return SegmentTable[static_cast<int>(id)]; }

// Width alone does not tell the type: TimeHour, PDOP and RadioChannel are all 4 bytes wide, yet
// they are an integer, a float and a text. A reader has to choose the conversion from this value.
enum class Encoding : int {
    Char,       // one ASCII character ('0', '1', ...)
    // No conversion takes place, so a stored 49 comes back as 49, whereas a Digit holding the same
    // byte stands for 1.
    Byte,       // one raw byte passed on unchanged
    // The number is the byte minus '0', so a stored 50 means 2. One byte can carry only 0 to 9
    // this way; a larger number would be stored as some other character.
    Digit,      // one ASCII digit '0'..'9'
    // The lowest byte comes first: the bytes 2C 01 00 00 (hex) are 0x012C, which is 300.
    Int32,      // two's-complement, little-endian
    Float32,    // IEEE-754 single, little-endian
    Float64,    // IEEE-754 double, little-endian
    Text,       // 8-bit text ended by NUL (see FieldAccess.h for width rules)
    Flag,       // one flag byte holding a character, written with CShareMemory::WriteCommShM
    // The width covers all entries together, so such a field is not read as one value but entry by
    // entry through satelliteField().
    Table,      // a table of fixed-size entries (the satellite table)
};

// A plain descriptor that owns nothing and can be copied freely. A copy has its own address, so
// comparing pointers to recognise a field works only for the named constants, not for what
// satelliteField() returns.
struct Field
{
    // Spelled like the constant itself. Compare the characters, not the pointers, because equal
    // literals need not share one address.
    const char *name;
    SegmentId segment;
    // Counts from the start of the segment, except in SatEntryValid, SatSystem and SatUsed, where
    // it counts from the start of a table entry.
    int offset;
    // For text this includes the closing NUL, as in TimeZone with 5 characters + 1 = 6.
    // StationActions::storedForm() passes it on as the limit at which longer text is cut, so
    // changing a width also changes what counts as an unchanged setting.
    int width;          // bytes the field may occupy
    Encoding encoding;
    // With false, the width usually follows from the neighbour: SampleIntervalList has 8955 - 1582
    // = 7373 bytes because BtEnable comes next. When a field is added inside such a room, the
    // width before it has to shrink, or the two overlap.
    bool widthFixed;    // false: the main service fixes no width; the width given is the room up to
                        // the next known field, the most a reader ever looks at or a writer fills
};

// ---- GNSS information segment (GnssInfo, key 2000), read only
inline constexpr Field TimeHour        { "TimeHour",        SegmentId::GnssInfo, 172,  4,    Encoding::Int32,   true };
inline constexpr Field TimeMinute      { "TimeMinute",      SegmentId::GnssInfo, 176,  4,    Encoding::Int32,   true };
// TimeMinute ends at 180, but this double starts at 184, a multiple of 8. The four bytes between
// are a gap and must not be closed up.
inline constexpr Field TimeSecond      { "TimeSecond",      SegmentId::GnssInfo, 184,  8,    Encoding::Float64, true };
inline constexpr Field PDOP            { "PDOP",            SegmentId::GnssInfo, 212,  4,    Encoding::Float32, true };
inline constexpr Field Latitude        { "Latitude",        SegmentId::GnssInfo, 304,  8,    Encoding::Float64, true };
inline constexpr Field Longitude       { "Longitude",       SegmentId::GnssInfo, 312,  8,    Encoding::Float64, true };
inline constexpr Field Height          { "Height",          SegmentId::GnssInfo, 320,  8,    Encoding::Float64, true };
inline constexpr Field SolutionStatus  { "SolutionStatus",  SegmentId::GnssInfo, 384,  4,    Encoding::Int32,   true };
inline constexpr Field SolutionSvCount { "SolutionSvCount", SegmentId::GnssInfo, 392,  4,    Encoding::Int32,   true };
// Covers 472 up to 5272. The 20 bytes from there to SvCount at 5292 belong to no field in this
// table.
inline constexpr Field SatelliteTable  { "SatelliteTable",  SegmentId::GnssInfo, 472,  4800, Encoding::Table,   true };
inline constexpr Field SvCount         { "SvCount",         SegmentId::GnssInfo, 5292, 4,    Encoding::Int32,   true };

// One entry of SatelliteTable; offsets are relative to the entry (see satelliteField()).
constexpr int SatelliteEntrySize = 48;
// Times SatelliteEntrySize this must give the width of SatelliteTable, 48 * 100 = 4800. That width
// is written as a literal, so a change to either constant has to be repeated there by hand.
constexpr int SatelliteEntryCount = 100;
// Used directly, this would address byte 0 of the whole segment instead of an entry. Its type and
// segment id look like those of any other field, so the compiler does not notice a forgotten
// satelliteField().
inline constexpr Field SatEntryValid   { "SatEntryValid",   SegmentId::GnssInfo, 0,    4,    Encoding::Int32,   true };
// Ends at 4 + 36 = 40, where SatUsed begins. Bytes 41 to 47 of an entry have no field but still
// count towards the step of 48.
inline constexpr Field SatSystem       { "SatSystem",       SegmentId::GnssInfo, 4,    36,   Encoding::Text,    true };
inline constexpr Field SatUsed         { "SatUsed",         SegmentId::GnssInfo, 40,   1,    Encoding::Byte,    true };

// The absolute field of entry `index` (0..99) of the satellite table.
constexpr Field satelliteField(const Field &entryField, int index)
{
    // For SatUsed in entry 2 the offset is 472 + 48 * 2 + 40 = 608; in the last entry, 99, it is
    // 5264, still before the table's end at 5272. The index is not checked: 100 would already give
    // an offset behind the table. The name is kept, so all entries share it.
    return Field { entryField.name, SegmentId::GnssInfo,
                   SatelliteTable.offset + SatelliteEntrySize * index + entryField.offset,
                   entryField.width, entryField.encoding, entryField.widthFixed };
}

// ---- Static parameter segment (StaticDbPara, key 2001)
inline constexpr Field NtripServerStatus    { "NtripServerStatus",    SegmentId::StaticDbPara, 984,   1,    Encoding::Char,  true };
inline constexpr Field SampleIntervalList   { "SampleIntervalList",   SegmentId::StaticDbPara, 1582,  7373, Encoding::Text,  false };
inline constexpr Field BtEnable             { "BtEnable",             SegmentId::StaticDbPara, 8955,  1,    Encoding::Char,  true };
inline constexpr Field BtMode               { "BtMode",               SegmentId::StaticDbPara, 8956,  1,    Encoding::Byte,  true };
inline constexpr Field BtConnected          { "BtConnected",          SegmentId::StaticDbPara, 9190,  1,    Encoding::Char,  true };
inline constexpr Field EthDhcp              { "EthDhcp",              SegmentId::StaticDbPara, 9210,  1,    Encoding::Char,  true };
inline constexpr Field EthIP                { "EthIP",                SegmentId::StaticDbPara, 9211,  16,   Encoding::Text,  true };
inline constexpr Field EthMask              { "EthMask",              SegmentId::StaticDbPara, 9227,  16,   Encoding::Text,  true };
inline constexpr Field EthGateway           { "EthGateway",           SegmentId::StaticDbPara, 9243,  16,   Encoding::Text,  true };
// A separate byte, 81 bytes after EthDhcp. Storing one of them does not alter the other.
inline constexpr Field EthDhcpCopy          { "EthDhcpCopy",          SegmentId::StaticDbPara, 9291,  1,    Encoding::Char,  true };
inline constexpr Field GprsEnable           { "GprsEnable",           SegmentId::StaticDbPara, 9300,  1,    Encoding::Char,  true };
inline constexpr Field SimCardSelect        { "SimCardSelect",        SegmentId::StaticDbPara, 9661,  1,    Encoding::Char,  true };
// Kept as text, not as a number: the largest port, 65535, takes five digits and the NUL, which
// fills the 6 bytes. EthFtpPort starts directly behind, at 9754.
inline constexpr Field EthHttpPort          { "EthHttpPort",          SegmentId::StaticDbPara, 9748,  6,    Encoding::Text,  true };
inline constexpr Field EthFtpPort           { "EthFtpPort",           SegmentId::StaticDbPara, 9754,  6,    Encoding::Text,  true };
inline constexpr Field WifiEnable           { "WifiEnable",           SegmentId::StaticDbPara, 10420, 1,    Encoding::Char,  true };
inline constexpr Field WifiMode             { "WifiMode",             SegmentId::StaticDbPara, 10421, 1,    Encoding::Char,  true };
inline constexpr Field WifiSSID             { "WifiSSID",             SegmentId::StaticDbPara, 10440, 67,   Encoding::Text,  false };
// The 153 bytes are merely the distance to WifiConnectStatus at 10660 and say nothing about how
// long an address is, unlike the fixed 16 of EthIP.
inline constexpr Field WifiIP               { "WifiIP",               SegmentId::StaticDbPara, 10507, 153,  Encoding::Text,  false };
inline constexpr Field WifiConnectStatus    { "WifiConnectStatus",    SegmentId::StaticDbPara, 10660, 1,    Encoding::Char,  true };
inline constexpr Field WifiSignalLevel      { "WifiSignalLevel",      SegmentId::StaticDbPara, 10661, 1,    Encoding::Byte,  true };
inline constexpr Field RadioEnable          { "RadioEnable",          SegmentId::StaticDbPara, 16482, 1,    Encoding::Char,  true };
// From here to RadioProtocol the fields touch: 16483 + 8 = 16491, + 8 = 16499, + 4 = 16503, + 5 =
// 16508, + 33 = 16541. A store longer than the width would run into the next setting.
inline constexpr Field RadioAirBaudRate     { "RadioAirBaudRate",     SegmentId::StaticDbPara, 16483, 8,    Encoding::Text,  true };
inline constexpr Field RadioDataBaudRate    { "RadioDataBaudRate",    SegmentId::StaticDbPara, 16491, 8,    Encoding::Text,  true };
inline constexpr Field RadioChannel         { "RadioChannel",         SegmentId::StaticDbPara, 16499, 4,    Encoding::Text,  true };
inline constexpr Field RadioPower           { "RadioPower",           SegmentId::StaticDbPara, 16503, 5,    Encoding::Text,  true };
inline constexpr Field RadioProtocol        { "RadioProtocol",        SegmentId::StaticDbPara, 16508, 33,   Encoding::Text,  true };
inline constexpr Field RadioModel           { "RadioModel",           SegmentId::StaticDbPara, 16541, 100,  Encoding::Text,  false };
inline constexpr Field RadioProtocolList    { "RadioProtocolList",    SegmentId::StaticDbPara, 16641, 2789, Encoding::Text,  false };
// The request side: baseAction() writes '1' or '0' here but takes the running state from
// BaseStatus. Setting this byte does not by itself make the station count as active.
inline constexpr Field BaseStartFlag        { "BaseStartFlag",        SegmentId::StaticDbPara, 19430, 1,    Encoding::Char,  true };
// Ends at 19447, eight bytes before DiffTypeList. A changed value is announced through
// ChangeWorkMode, as baseAction() does.
inline constexpr Field DiffType             { "DiffType",             SegmentId::StaticDbPara, 19431, 16,   Encoding::Text,  true };
inline constexpr Field DiffTypeList         { "DiffTypeList",         SegmentId::StaticDbPara, 19455, 128,  Encoding::Text,  false };
inline constexpr Field BaseStatus           { "BaseStatus",           SegmentId::StaticDbPara, 19583, 1,    Encoding::Char,  true };
inline constexpr Field WorkMode             { "WorkMode",             SegmentId::StaticDbPara, 19591, 1,    Encoding::Char,  true };
inline constexpr Field DataLink             { "DataLink",             SegmentId::StaticDbPara, 19592, 1,    Encoding::Char,  true };
inline constexpr Field Language             { "Language",             SegmentId::StaticDbPara, 19740, 1,    Encoding::Char,  true };
inline constexpr Field SafeFlag             { "SafeFlag",             SegmentId::StaticDbPara, 20205, 1,    Encoding::Char,  true };
// First of seven module codes, as many as SelfCheck::ModuleCount. The first five lie two bytes
// apart, but the last two are at 20222 and 20227, so they cannot be read with a fixed step and
// each needs its own field.
inline constexpr Field OemSelfCheck         { "OemSelfCheck",         SegmentId::StaticDbPara, 20207, 1,    Encoding::Char,  true };
inline constexpr Field RadioSelfCheck       { "RadioSelfCheck",       SegmentId::StaticDbPara, 20209, 1,    Encoding::Char,  true };
inline constexpr Field GprsSelfCheck        { "GprsSelfCheck",        SegmentId::StaticDbPara, 20211, 1,    Encoding::Char,  true };
inline constexpr Field WifiSelfCheck        { "WifiSelfCheck",        SegmentId::StaticDbPara, 20213, 1,    Encoding::Char,  true };
inline constexpr Field BtSelfCheck          { "BtSelfCheck",          SegmentId::StaticDbPara, 20215, 1,    Encoding::Char,  true };
inline constexpr Field SensorSelfCheck      { "SensorSelfCheck",      SegmentId::StaticDbPara, 20222, 1,    Encoding::Char,  true };
inline constexpr Field EepromSelfCheck      { "EepromSelfCheck",      SegmentId::StaticDbPara, 20227, 1,    Encoding::Char,  true };
inline constexpr Field DeviceSN             { "DeviceSN",             SegmentId::StaticDbPara, 20229, 462,  Encoding::Text,  false };
inline constexpr Field OemVersion           { "OemVersion",           SegmentId::StaticDbPara, 20691, 33,   Encoding::Text,  true };
inline constexpr Field FirmwareVersion      { "FirmwareVersion",      SegmentId::StaticDbPara, 20724, 1757, Encoding::Text,  false };
// The three recording parameters are adjacent: 22481 + 5 = 22486 and 22486 + 8 = 22494.
// recordAction() compares each with the wanted value and stores only those that differ.
inline constexpr Field RecordSampleInterval { "RecordSampleInterval", SegmentId::StaticDbPara, 22481, 5,    Encoding::Text,  true };
inline constexpr Field RecordFileInterval   { "RecordFileInterval",   SegmentId::StaticDbPara, 22486, 8,    Encoding::Text,  true };
inline constexpr Field RecordFileType       { "RecordFileType",       SegmentId::StaticDbPara, 22494, 1,    Encoding::Digit, true };
// Written by recordAction() as '1' to start and '0' to stop, while the decision whether a
// recording runs rests on RecordStatus in the next byte. The two can differ between a request and
// its effect.
inline constexpr Field RecordStartFlag      { "RecordStartFlag",      SegmentId::StaticDbPara, 22531, 1,    Encoding::Char,  true };
inline constexpr Field RecordStatus         { "RecordStatus",         SegmentId::StaticDbPara, 22532, 1,    Encoding::Char,  true };
// Storing the digit is only half of a change; ActionUsbMode is the flag that asks for it to be
// applied.
inline constexpr Field UsbMode              { "UsbMode",              SegmentId::StaticDbPara, 25758, 1,    Encoding::Digit, true };
inline constexpr Field DataLinkList         { "DataLinkList",         SegmentId::StaticDbPara, 25778, 385,  Encoding::Text,  false };
inline constexpr Field PowerSaveEnable      { "PowerSaveEnable",      SegmentId::StaticDbPara, 26163, 1,    Encoding::Char,  true };
// At most 5 characters ("-12.0" .. "+13.0") and a NUL are written; 33 bytes lie free before SolFixFlag.
inline constexpr Field TimeZone             { "TimeZone",             SegmentId::StaticDbPara, 26358, 6,    Encoding::Text,  false };
inline constexpr Field SolFixFlag           { "SolFixFlag",           SegmentId::StaticDbPara, 26391, 1,    Encoding::Char,  true };
// The highest named offset in this segment. The segment is 89513 bytes long, so everything from
// 26500 on has no name here.
inline constexpr Field ScreenOffTime        { "ScreenOffTime",        SegmentId::StaticDbPara, 26499, 1,    Encoding::Char,  true };

// ---- Accessory segment (AccessoryInfo, key 2002, packed)
inline constexpr Field PowerSource          { "PowerSource",          SegmentId::AccessoryInfo, 0,  1, Encoding::Char,    true };
// Bytes 1 to 4, between PowerSource and this field, have no name. The numbers then run on in steps
// of four, 5, 9, 13, 17 and 21, up to byte 25.
inline constexpr Field BatteryVoltage       { "BatteryVoltage",       SegmentId::AccessoryInfo, 5,  4, Encoding::Float32, true };
inline constexpr Field ElectricQuantity     { "ElectricQuantity",     SegmentId::AccessoryInfo, 9,  4, Encoding::Int32,   true };
inline constexpr Field ExtPowerVoltage      { "ExtPowerVoltage",      SegmentId::AccessoryInfo, 13, 4, Encoding::Float32, true };
inline constexpr Field TotalCapacity        { "TotalCapacity",        SegmentId::AccessoryInfo, 17, 4, Encoding::Float32, true };
inline constexpr Field FreeCapacity         { "FreeCapacity",         SegmentId::AccessoryInfo, 21, 4, Encoding::Float32, true };
inline constexpr Field MainTemperature      { "MainTemperature",      SegmentId::AccessoryInfo, 33, 4, Encoding::Float32, true };
inline constexpr Field OemTemperature       { "OemTemperature",       SegmentId::AccessoryInfo, 37, 4, Encoding::Float32, true };
inline constexpr Field DifferDataStatus     { "DifferDataStatus",     SegmentId::AccessoryInfo, 45, 1, Encoding::Char,    true };
inline constexpr Field DataRecordStatus     { "DataRecordStatus",     SegmentId::AccessoryInfo, 46, 1, Encoding::Char,    true };
inline constexpr Field UsbDiskStatus        { "UsbDiskStatus",        SegmentId::AccessoryInfo, 47, 1, Encoding::Char,    true };

// ---- Mixed-variable segment (MixVariable, key 2004), read only
inline constexpr Field GprsStatus           { "GprsStatus",           SegmentId::MixVariable, 10, 1, Encoding::Char, true };
// A character here, whereas WifiSignalLevel is a raw byte, so the two levels cannot share one
// conversion.
inline constexpr Field GprsSignalLevel      { "GprsSignalLevel",      SegmentId::MixVariable, 12, 1, Encoding::Char, true };

// ---- IPC segment (IpcArea, key 1983): one flag character per byte
inline constexpr Field WatchdogEvent        { "WatchdogEvent",        SegmentId::IpcArea, 0,  1, Encoding::Flag, true };
// Written before WatchdogEvent although its offset is higher; the order of the writes does not
// follow the order of the bytes.
inline constexpr Field WatchdogFeed         { "WatchdogFeed",         SegmentId::IpcArea, 1,  1, Encoding::Flag, true };
inline constexpr Field ShutdownFlag1        { "ShutdownFlag1",        SegmentId::IpcArea, 2,  1, Encoding::Flag, true };
inline constexpr Field ShutdownFlag2        { "ShutdownFlag2",        SegmentId::IpcArea, 3,  1, Encoding::Flag, true };
// The number in the name is the offset. Bytes 35 and 36 have no field, and 38 belongs to the same
// range under the name PowerOffEvent, so KeyEventPending follows that one too.
inline constexpr Field KeyEvent32           { "KeyEvent32",           SegmentId::IpcArea, 32, 1, Encoding::Flag, true };
inline constexpr Field KeyEvent33           { "KeyEvent33",           SegmentId::IpcArea, 33, 1, Encoding::Flag, true };
inline constexpr Field KeyEvent34           { "KeyEvent34",           SegmentId::IpcArea, 34, 1, Encoding::Flag, true };
inline constexpr Field KeyEvent37           { "KeyEvent37",           SegmentId::IpcArea, 37, 1, Encoding::Flag, true };
inline constexpr Field PowerOffEvent        { "PowerOffEvent",        SegmentId::IpcArea, 38, 1, Encoding::Flag, true };
inline constexpr Field KeyEvent39           { "KeyEvent39",           SegmentId::IpcArea, 39, 1, Encoding::Flag, true };
inline constexpr Field KeyEventPending      { "KeyEventPending",      SegmentId::IpcArea, 99, 1, Encoding::Flag, true };

// ---- Change-flag segment (KeyChange, key 8004): offset 0 summarises, the others name a group
inline constexpr Field ChangeSummary        { "ChangeSummary",        SegmentId::KeyChange, 0,  1, Encoding::Flag, true };
// A group flag goes together with the changed fields: baseAction() plans the store of
// BaseStartFlag or DiffType first and the change of this group after it, so the new value is in
// place when the flag appears.
inline constexpr Field ChangeWorkMode       { "ChangeWorkMode",       SegmentId::KeyChange, 1,  1, Encoding::Flag, true };
inline constexpr Field ChangeEthernet       { "ChangeEthernet",       SegmentId::KeyChange, 18, 1, Encoding::Flag, true };
inline constexpr Field ChangeSimCard        { "ChangeSimCard",        SegmentId::KeyChange, 19, 1, Encoding::Flag, true };
inline constexpr Field ChangeWifi           { "ChangeWifi",           SegmentId::KeyChange, 20, 1, Encoding::Flag, true };
inline constexpr Field ChangeRadio          { "ChangeRadio",          SegmentId::KeyChange, 24, 1, Encoding::Flag, true };
inline constexpr Field ChangeLanguage       { "ChangeLanguage",       SegmentId::KeyChange, 74, 1, Encoding::Flag, true };

// ---- Action-flag segment (KeyAction, key 8005): offset 0 summarises, the others request an action
inline constexpr Field ActionSummary        { "ActionSummary",        SegmentId::KeyAction, 0,  1, Encoding::Flag, true };
// The characters do not match the other numberings of the same command: a page flag of 0 (start)
// becomes '2' here and '1' in BaseStartFlag, while 1 (stop) becomes '1' here and '0' there.
inline constexpr Field ActionBase           { "ActionBase",           SegmentId::KeyAction, 1,  1, Encoding::Flag, true };
inline constexpr Field ActionSelfCheck      { "ActionSelfCheck",      SegmentId::KeyAction, 7,  1, Encoding::Flag, true };
inline constexpr Field ActionClearEphemeris { "ActionClearEphemeris", SegmentId::KeyAction, 8,  1, Encoding::Flag, true };
inline constexpr Field ActionFactoryReset   { "ActionFactoryReset",   SegmentId::KeyAction, 9,  1, Encoding::Flag, true };
inline constexpr Field ActionReboot         { "ActionReboot",         SegmentId::KeyAction, 10, 1, Encoding::Flag, true };
inline constexpr Field ActionPowerOff       { "ActionPowerOff",       SegmentId::KeyAction, 11, 1, Encoding::Flag, true };
inline constexpr Field ActionRecord         { "ActionRecord",         SegmentId::KeyAction, 13, 1, Encoding::Flag, true };
inline constexpr Field ActionPowerSave      { "ActionPowerSave",      SegmentId::KeyAction, 35, 1, Encoding::Flag, true };
inline constexpr Field ActionUsbMode        { "ActionUsbMode",        SegmentId::KeyAction, 43, 1, Encoding::Flag, true };
inline constexpr Field ActionOemReset1      { "ActionOemReset1",      SegmentId::KeyAction, 54, 1, Encoding::Flag, true };
inline constexpr Field ActionOemReset2      { "ActionOemReset2",      SegmentId::KeyAction, 55, 1, Encoding::Flag, true };

// Every named field and flag (the satellite entry fields are reached through satelliteField()).
inline constexpr const Field *Fields[] = {
    &TimeHour, &TimeMinute, &TimeSecond, &PDOP, &Latitude, &Longitude, &Height,
    &SolutionStatus, &SolutionSvCount, &SatelliteTable, &SvCount,

    &NtripServerStatus, &SampleIntervalList, &BtEnable, &BtMode, &BtConnected, &EthDhcp, &EthIP,
    &EthMask, &EthGateway, &EthDhcpCopy, &GprsEnable, &SimCardSelect, &EthHttpPort, &EthFtpPort,
    &WifiEnable, &WifiMode, &WifiSSID, &WifiIP, &WifiConnectStatus, &WifiSignalLevel, &RadioEnable,
    &RadioAirBaudRate, &RadioDataBaudRate, &RadioChannel, &RadioPower, &RadioProtocol, &RadioModel,
    &RadioProtocolList, &BaseStartFlag, &DiffType, &DiffTypeList, &BaseStatus, &WorkMode, &DataLink,
    &Language, &SafeFlag, &OemSelfCheck, &RadioSelfCheck, &GprsSelfCheck, &WifiSelfCheck,
    &BtSelfCheck, &SensorSelfCheck, &EepromSelfCheck, &DeviceSN, &OemVersion, &FirmwareVersion,
    &RecordSampleInterval, &RecordFileInterval, &RecordFileType, &RecordStartFlag, &RecordStatus,
    &UsbMode, &DataLinkList, &PowerSaveEnable, &TimeZone, &SolFixFlag, &ScreenOffTime,

    &PowerSource, &BatteryVoltage, &ElectricQuantity, &ExtPowerVoltage, &TotalCapacity,
    &FreeCapacity, &MainTemperature, &OemTemperature, &DifferDataStatus, &DataRecordStatus,
    &UsbDiskStatus,

    &GprsStatus, &GprsSignalLevel,

    &WatchdogEvent, &WatchdogFeed, &ShutdownFlag1, &ShutdownFlag2, &KeyEvent32, &KeyEvent33,
    &KeyEvent34, &KeyEvent37, &PowerOffEvent, &KeyEvent39, &KeyEventPending,

    &ChangeSummary, &ChangeWorkMode, &ChangeEthernet, &ChangeSimCard, &ChangeWifi, &ChangeRadio,
    &ChangeLanguage,

    &ActionSummary, &ActionBase, &ActionSelfCheck, &ActionClearEphemeris, &ActionFactoryReset,
    &ActionReboot, &ActionPowerOff, &ActionRecord, &ActionPowerSave, &ActionUsbMode,
    &ActionOemReset1, &ActionOemReset2,
};

// Kept out of Fields because these offsets are relative. A loop that adds each offset to its
// segment's start would take SatEntryValid for the first bytes of GnssInfo.
inline constexpr const Field *SatelliteEntryFields[] = { &SatEntryValid, &SatSystem, &SatUsed };

// Who raises each flag and with which characters, as the main service's developers need it (the
// layout export of receiver-sim prints this with the offsets). A flag the panel raises stays raised
// until the main service lowers it ('0'); the one flag the panel lowers is DifferDataStatus, which
// the main service raises.
enum class FlagWriter : int { Panel, MainService };

// Adds to a Field what its layout cannot express: which side raises the byte and what the
// characters mean.
struct FlagUse
{
    // Points at the named constant. Since those are inline variables, each has one address in the
    // whole program, and comparing this pointer with &Layout::ActionBase works from any source
    // file.
    const Field *flag;
    // Names the side that raises the flag, not everyone who stores into it: DifferDataStatus is
    // listed under MainService although the panel lowers it.
    FlagWriter writer;
    // A set of alternatives, not a string to store: "21" means that the single byte receives
    // either '2' or '1'. The '0' that lowers a flag is not listed.
    const char *characters;     // every character the writer puts there
    const char *meaning;
};

// Holds one row for each field encoded as Flag, plus DifferDataStatus, which is a Char in the
// accessory segment but is raised and lowered like a flag. The compiler does not check this, so a
// flag added without a row simply goes missing from the export.
inline constexpr FlagUse FlagUses[] = {
    { &WatchdogEvent,        FlagWriter::Panel,       "1",  "written right after WatchdogFeed" },
    { &WatchdogFeed,         FlagWriter::Panel,       "1",  "the panel is alive; written once a second" },
    { &ShutdownFlag1,        FlagWriter::MainService, "1",  "asks the panel to shut down" },
    { &ShutdownFlag2,        FlagWriter::MainService, "1",  "the same request (either byte suffices)" },
    { &DifferDataStatus,     FlagWriter::MainService, "12", "'1' data passed on the data link, which the panel lowers to '0' once it has shown it; '2' traffic both ways, left as it is" },
    { &KeyEvent32,           FlagWriter::Panel,       "3",  "key event" },
    { &KeyEvent33,           FlagWriter::Panel,       "1",  "key event" },
    { &KeyEvent34,           FlagWriter::Panel,       "1",  "key event" },
    { &KeyEvent37,           FlagWriter::Panel,       "1",  "key event" },
    { &PowerOffEvent,        FlagWriter::Panel,       "1",  "power off requested" },
    { &KeyEvent39,           FlagWriter::Panel,       "1",  "key event" },
    { &KeyEventPending,      FlagWriter::Panel,       "1",  "written after any of the bytes 32 to 39" },
    { &ChangeSummary,        FlagWriter::Panel,       "12", "some group changed: '1', or '2' after an Ethernet change" },
    { &ChangeWorkMode,       FlagWriter::Panel,       "1",  "work mode, data link, base station format or stop" },
    { &ChangeEthernet,       FlagWriter::Panel,       "1",  "the Ethernet fields" },
    { &ChangeSimCard,        FlagWriter::Panel,       "1",  "SimCardSelect" },
    { &ChangeWifi,           FlagWriter::Panel,       "1",  "WifiEnable, WifiMode" },
    { &ChangeRadio,          FlagWriter::Panel,       "1",  "the five radio fields" },
    { &ChangeLanguage,       FlagWriter::Panel,       "1",  "Language" },
    { &ActionSummary,        FlagWriter::Panel,       "1",  "some action requested" },
    { &ActionBase,           FlagWriter::Panel,       "21", "'2' start (or restart) the base station, '1' stop it" },
    { &ActionSelfCheck,      FlagWriter::Panel,       "1",  "run the self-check" },
    { &ActionClearEphemeris, FlagWriter::Panel,       "1",  "clear the satellite ephemeris" },
    { &ActionFactoryReset,   FlagWriter::Panel,       "1",  "restore the factory settings" },
    { &ActionReboot,         FlagWriter::Panel,       "1",  "reboot the receiver" },
    { &ActionPowerOff,       FlagWriter::Panel,       "1",  "power the receiver off" },
    { &ActionRecord,         FlagWriter::Panel,       "21", "'2' start (or restart) static recording, '1' stop it" },
    { &ActionPowerSave,      FlagWriter::Panel,       "21", "'2' enable power saving, '1' disable it" },
    { &ActionUsbMode,        FlagWriter::Panel,       "1",  "apply UsbMode" },
    { &ActionOemReset1,      FlagWriter::Panel,       "1",  "reset the GNSS board, reset kind 1" },
    { &ActionOemReset2,      FlagWriter::Panel,       "1",  "reset the GNSS board, the other reset kind" },
};

// Look-ups by name (nullptr when unknown) and by key (nullptr when no segment has that key).
const Field *fieldByName(const char *name);
// Takes the System V key, not the SegmentId: 2000 finds GnssInfo, whereas its id 0 matches no row.
const Segment *segmentByKey(int key);
// Expects the short name from SegmentTable. Test the result before using it, since typed input may
// match no row.
const Segment *segmentByName(const char *name);

} // namespace Layout
