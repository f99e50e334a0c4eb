#pragma once

// The eight segment objects shared with the receiver's main service, the five global pointers to
// the segments the accessors read through, and typed, bounded access to every named field.
//
// Fields are always named through the layout table (Layout::WorkMode, Layout::ChangeSummary, ...).
// A segment that failed to attach reads as zero bytes and drops writes (see FieldAccess.h).

#include "core/FieldAccess.h"
#include "core/SegmentLayout.h"
#include "platform/ShareMemory.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

extern CShareMemory g_cGNSSInfoShareMemory;
extern CShareMemory g_cStaticDBShareMemory;
extern CShareMemory g_cAccessoryDBSharememory;
extern CShareMemory g_cRadioStatusDBSharememory;
extern CShareMemory g_cMixVariableSharememory;
extern CShareMemory g_cKeyChangeShm;
extern CShareMemory g_cKeyActionShm;
extern CShareMemory g_cIPCShareMemory;

// First bytes of segments 1 to 5; null while (or when) a segment is not attached.
extern char *GNSS_Info;
extern char *g_sStaticDbPara;
extern char *g_sAccessoryInfo;
extern char *g_sRadioStatus;
extern char *g_sMixVariable;

namespace AttachedSegments {

// Attaches the eight segments in table order (plain area, mode 1) and stores the five pointers.
// A segment that fails (or is not trusted) is reported by CShareMemory and leaves its pointer null.
void attachAll();

// Looks for attached segments that were removed from the system (so that the panel would go on
// reading stale values and writing flags nobody sees). Each is reported once; as soon as the main
// service has created the segment again, the new one is attached in its place (and the global
// pointer follows). A segment that was never attached (missing, too small, or refused as not
// trusted) is looked for again, and attached once a usable one has its key. Cheap enough for the
// once-a-second watchdog tick.
void followRemovedSegments();

CShareMemory &object(Layout::SegmentId id);
FieldAccess::SegmentView view(Layout::SegmentId id);
// The views of all eight segments as they are attached now: typed access to any field
// (FieldAccess::SegmentSet), which the functions below are short for.
FieldAccess::SegmentSet views();
bool isAttached(Layout::SegmentId id);

std::uint8_t readByte(const Layout::Field &field);
std::int32_t readInt32(const Layout::Field &field);
float readFloat32(const Layout::Field &field);
double readFloat64(const Layout::Field &field);
QByteArray readText(const Layout::Field &field);
QString readString(const Layout::Field &field);     // readText() decoded as UTF-8
// readText() into a buffer of the caller's, without allocating; returns the bytes copied.
int copyText(const Layout::Field &field, char *out, int capacity);

bool writeByte(const Layout::Field &field, std::uint8_t value);
bool writeText(const Layout::Field &field, const QByteArray &text,
               FieldAccess::TextFit fit = FieldAccess::TextFit::Terminated);

// Flag bytes of the IPC, change-flag and action-flag segments, written and read one at a time
// through the segment object (CShareMemory::WriteCommShM / ReadCommShM).
void writeFlag(const Layout::Field &flag, char value);
char readFlag(const Layout::Field &flag);

} // namespace AttachedSegments
