/*
 * Holds the eight shared memory objects and turns them into field access. attachAll attaches each
 * segment and publishes the addresses of five of them in global pointers; followRemovedSegments,
 * meant to be called repeatedly afterwards, attaches recreated segments and updates the same
 * pointers. view joins an address with the table's size and key, views gathers these into a set,
 * and the typed readers and writers build that set anew on each call. Flag bytes go through the
 * segment object instead.
 */
#include "device/AttachedSegments.h"

#include <cstdio>

// Constructed before main (all members zero) and attached by the device controller.
CShareMemory g_cGNSSInfoShareMemory;
CShareMemory g_cStaticDBShareMemory;
CShareMemory g_cAccessoryDBSharememory;
CShareMemory g_cRadioStatusDBSharememory;
CShareMemory g_cMixVariableSharememory;
CShareMemory g_cKeyChangeShm;
CShareMemory g_cKeyActionShm;
CShareMemory g_cIPCShareMemory;

char *GNSS_Info = nullptr;
char *g_sStaticDbPara = nullptr;
char *g_sAccessoryInfo = nullptr;
char *g_sRadioStatus = nullptr;
char *g_sMixVariable = nullptr;

namespace AttachedSegments {

namespace {

// Gives null for the IPC, key-change and key-action segments, which have no global pointer, so
// callers must test the result before storing through it.
char **globalPointer(Layout::SegmentId id)
{
    switch (id) {
    case Layout::SegmentId::GnssInfo:      return &GNSS_Info;
    case Layout::SegmentId::StaticDbPara:  return &g_sStaticDbPara;
    case Layout::SegmentId::AccessoryInfo: return &g_sAccessoryInfo;
    case Layout::SegmentId::RadioStatus:   return &g_sRadioStatus;
    case Layout::SegmentId::MixVariable:   return &g_sMixVariable;
    default:                               return nullptr;
    }
}

} // namespace

CShareMemory &object(Layout::SegmentId id)
{
    switch (id) {
    case Layout::SegmentId::GnssInfo:      return g_cGNSSInfoShareMemory;
    case Layout::SegmentId::StaticDbPara:  return g_cStaticDBShareMemory;
    case Layout::SegmentId::AccessoryInfo: return g_cAccessoryDBSharememory;
    case Layout::SegmentId::RadioStatus:   return g_cRadioStatusDBSharememory;
    case Layout::SegmentId::MixVariable:   return g_cMixVariableSharememory;
    case Layout::SegmentId::IpcArea:       return g_cIPCShareMemory;
    case Layout::SegmentId::KeyChange:     return g_cKeyChangeShm;
    case Layout::SegmentId::KeyAction:     return g_cKeyActionShm;
    }
    // Reached only by an id that matches no case, since a reference must still be returned.
    return g_cIPCShareMemory;
}

void attachAll()
{
    for (const Layout::Segment &s : Layout::SegmentTable) {
        char *address = object(s.id).InitShareMemory(s.size, 1, s.key);
        if (char **pointer = globalPointer(s.id))
            *pointer = address;
    }
}

// Each segment takes one of three paths: not attached, still present, or removed. The static marks
// last between calls, which keeps one removal from being reported on every tick.
void followRemovedSegments()
{
    // Per segment of the table: its removal has been reported and no new segment attached yet.
    static bool l_Waiting[sizeof Layout::SegmentTable / sizeof Layout::SegmentTable[0]] = {};
    int i = 0;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        // The index advances here, ahead of every continue, so each mark stays with its table row.
        bool &waiting = l_Waiting[i++];
        CShareMemory &shm = object(s.id);
        if (!shm.data()) {
            // Never attached (refused as untrusted, say): the key is looked at again.
            if (shm.ReattachShM()) {
                if (char **pointer = globalPointer(s.id))
                    *pointer = shm.data();
                std::printf("Segment %s (key %d) attached\r\n", s.name, s.key);
                std::fflush(stdout);
            }
            continue;
        }
        if (!shm.IsRemoved()) {
            // Clearing the mark lets a later removal be reported again.
            waiting = false;
            continue;
        }
        if (!waiting) {
            std::printf("Segment %s (key %d) was removed; the panel attaches the new one when it exists\r\n",
                        s.name, s.key);
            waiting = true;
        }
        if (shm.ReattachShM()) {
            // view reads these five segments through the global pointer, so without this store
            // readers would keep using the old address.
            if (char **pointer = globalPointer(s.id))
                *pointer = shm.data();
            std::printf("Segment %s (key %d) attached again\r\n", s.name, s.key);
            waiting = false;
        }
        std::fflush(stdout);
    }
}

FieldAccess::SegmentView view(Layout::SegmentId id)
{
    const Layout::Segment &s = Layout::segment(id);
    char **pointer = globalPointer(id);
    // The five segments with a global pointer follow that pointer; for the other three the object
    // is asked.
    char *base = pointer ? *pointer : object(id).data();
    return FieldAccess::SegmentView { reinterpret_cast<std::uint8_t *>(base), base ? s.size : 0, s.key };
}

FieldAccess::SegmentSet views()
{
    FieldAccess::SegmentSet set;
    // Slots are chosen by the id's numeric value, not by table position, so each id must be a
    // valid index into the set.
    for (const Layout::Segment &s : Layout::SegmentTable)
        set.views[static_cast<int>(s.id)] = view(s.id);
    return set;
}

bool isAttached(Layout::SegmentId id)
{
    return view(id).attached();
}

std::uint8_t readByte(const Layout::Field &field)
{
    return views().readByte(field);
}

std::int32_t readInt32(const Layout::Field &field)
{
    return views().readInt32(field);
}

float readFloat32(const Layout::Field &field)
{
    return views().readFloat32(field);
}

double readFloat64(const Layout::Field &field)
{
    return views().readFloat64(field);
}

QByteArray readText(const Layout::Field &field)
{
    return views().readText(field);
}

int copyText(const Layout::Field &field, char *out, int capacity)
{
    return views().copyText(field, out, capacity);
}

QString readString(const Layout::Field &field)
{
    return views().readString(field);
}

bool writeByte(const Layout::Field &field, std::uint8_t value)
{
    return views().writeByte(field, value);
}

bool writeText(const Layout::Field &field, const QByteArray &text, FieldAccess::TextFit fit)
{
    return views().writeText(field, text, fit);
}

void writeFlag(const Layout::Field &flag, char value)
{
    // A flag whose field does not permit byte access is dropped without a report.
    if (FieldAccess::permits(flag, FieldAccess::Access::Byte))
        object(flag.segment).WriteCommShM(value, flag.offset);
}

char readFlag(const Layout::Field &flag)
{
    // Stays 0 when the field does not permit byte access, as no read takes place.
    char value = 0;
    if (FieldAccess::permits(flag, FieldAccess::Access::Byte))
        object(flag.segment).ReadCommShM(&value, flag.offset);
    return value;
}

} // namespace AttachedSegments
