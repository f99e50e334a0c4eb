#pragma once

// CShareMemory: one System V shared-memory segment shared with the receiver's main service.
//
// Mode 1 (plain area) is what every segment of the panel uses: the segment is a flat byte area
// addressed by offset. Mode 0 (ring buffer) keeps a data area followed by a control area so that a
// writer and a reader in different processes can stream bytes through it.
//
// Ring buffer control area (mode 0). The segment requested is data size + 20 bytes. The four
// control words are 32-bit integers in native byte order. They start at the first multiple of 4
// at or after the end of the data area (so each word is naturally aligned, whatever the data
// size), which leaves them inside the 20 extra bytes:
//
//     control + 0    write position   offset in the data area of the next byte to write
//     control + 4    read position    offset of the next byte to read
//     control + 8    write wrap flag  inverted (0 <-> ~0) each time the writer wraps
//     control + 12   read wrap flag   inverted each time the reader wraps
//
// where control = data size rounded up to a multiple of 4 (0 to 3 padding bytes after the data,
// 1 to 4 spare bytes after the words). Writer and reader may be different processes: a writer
// publishes its bytes before it moves the write position, and a reader takes the positions before
// it copies the bytes (release and acquire fences), so a reader on another core never copies bytes
// that have not arrived yet.
//
// Segments are created owner-and-group read/write (0660). Setting CORVANE_SHM_MODE to another octal
// mode in the environment changes that; a mode that lets every user write is refused. Where
// CORVANE_SEGMENT_OWNER names the main service's user, a segment the panel creates is handed to that
// user (and its group), so that the main service can use it. Attaching a segment that already
// exists keeps its permissions.
//
// A segment is used only when it is trusted (core/IpcTrust.h): owned and created by root, this
// process's user or the main service's user, and not writable by every user. Another is reported
// on one line and left unattached, as a missing one; ReattachShM() looks at the key again.
//
// The object never detaches or removes its segment: the segment outlives the process, as the main
// service expects.

#include "core/IpcTrust.h"

#include <sys/ipc.h>

#include <cstdint>
#include <string>

class CShareMemory
{
public:
    CShareMemory();
    virtual ~CShareMemory();

    // Creates (if needed) and attaches the segment; returns the attach address or nullptr.
    char *InitShareMemory(int size, int mode, int key);
    // shmget + shmat with the stored key and requested size; 1 on success, 0 otherwise.
    int ApplyShM();

    // One byte at an offset from the segment start. Both return 1. An offset outside the data
    // area, or an unattached segment, stores nothing (and reads 0).
    int WriteCommShM(char value, int offset);
    int ReadCommShM(char *out, int offset);

    // min(n, data size) bytes to or from the start of the segment. Both return 1.
    int WriteNBytesCommShM(char *src, int n);
    int ReadNBytesCommShM(char *dst, int n);

    // Ring buffer (mode 0 only; in mode 1 the stream operations return 0).
    int RingBufferStatus();         // 0 empty, 1 full, 2 partly filled
    int ShMRingBufferDataLen();
    int ShMRingBufferSpaceLen();
    int WriteShMRingBuffer(char *buf, int len);
    int ReadShMRingBuffer(char *buf, int len);

    // The attached segment has been removed from the system (ipcrm, IPC_RMID): it lives on for this
    // process only, and what the main service writes now goes to another segment with the key.
    bool IsRemoved() const;
    // Attaches the segment that now has this object's key, without creating one, and detaches the
    // removed one (or, for an object whose segment was never attached, attaches it). 1 when the new
    // segment is attached, 0 (nothing changed) when there is none yet, or it is smaller than this
    // object's size, not trusted, or cannot be attached.
    int ReattachShM();

    // Accessors for the rest of the program (not part of the segment protocol).
    char *data() const { return m_data; }
    int dataSize() const { return m_dataSize; }
    int key() const { return m_key; }

    // The permission bits new segments are created with (0660 unless CORVANE_SHM_MODE says otherwise).
    static int creationMode();

    // The users whose segments (and panel lock) are trusted besides root: this process's effective
    // user and the main service's, CORVANE_SEGMENT_OWNER (a user name or id) from the environment,
    // or where that is not set from /etc/default/corvane. A setting that names no user is reported
    // once and ignored.
    static IpcTrust::Users trustedUsers();
    // The verdict on an object with these permissions (from IPC_STAT), and the permissions in words:
    // "owner uid 1000 (ann), creator uid 1000 (ann), mode 0666".
    static IpcTrust::Verdict judge(const ipc_perm &perm);
    static std::string describe(const ipc_perm &perm);

    static constexpr int RingControlBytes = 20;
    // Offset of the first control word from the start of the segment, for a data area of `size`.
    static constexpr int ringControlOffset(int size) { return (size + 3) & ~3; }

private:
    void bindRingControl(char *base);
    // Whether the segment `id` may be used; reports one that may not (once per segment).
    bool trusts(int id);
    // Gives the segment `id`, just created, to the main service's user and group (when the setting
    // names a user other than this process's), so that a main service of another user can use it.
    void handOver(int id);

    int m_dataSize;
    std::int32_t *m_writePos;
    std::int32_t *m_readPos;
    std::int32_t *m_writeWrap;
    std::int32_t *m_readWrap;
    char *m_data;
    int m_key;
    int m_requestedSize;
    int m_shmId;
    void *m_attachAddress;
    int m_mode;
    int m_refusedId = -1;   // the last segment refused as untrusted, reported once
};
