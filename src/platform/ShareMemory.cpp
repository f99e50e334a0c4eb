/*
 * Attaches System V shared memory segments, used either as plain byte areas or as ring buffers,
 * and refuses a segment whose owner, creator or mode fails the trust rules. InitShareMemory()
 * fixes key, size and kind, then ApplyShM() creates or opens the segment, judges it and attaches
 * it. When IsRemoved() reports that the segment is gone, ReattachShM() looks for a successor under
 * the same key, with the same judgement. A ring's positions live in the segment itself, behind the
 * data, so both processes work on the same four integers.
 */
#include "platform/ShareMemory.h"

#include "core/FieldAccess.h"

#include <pwd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Until InitShareMemory() runs, the zero m_requestedSize makes ReattachShM() give up, and the null
// positions make the ring methods act as on an empty ring.
CShareMemory::CShareMemory()
    : m_dataSize(0),
      m_writePos(nullptr),
      m_readPos(nullptr),
      m_writeWrap(nullptr),
      m_readWrap(nullptr),
      m_data(nullptr),
      m_key(0),
      m_requestedSize(0),
      m_shmId(0),
      m_attachAddress(nullptr),
      m_mode(0)
{
}

CShareMemory::~CShareMemory()
{
    // The segment stays attached until the process ends and stays in the system after it.
}

int CShareMemory::creationMode()
{
    constexpr int Default = 0660;
    constexpr int OwnerReadWrite = 0600;
    const char *setting = std::getenv("CORVANE_SHM_MODE");
    if (!setting || !*setting)
        return Default;
    // Octal digits and nothing else: a blank, a sign or any other character anywhere is refused.
    long mode = 0;
    const char *problem = nullptr;
    for (const char *c = setting; *c && !problem; ++c) {
        // The limit is tested after each digit, so a long setting stops the loop before the number
        // can overflow. "0640" passes through 0, 6, 52 and 416 (0640); "1000" reaches 512, which
        // is above 0777 (511), and is refused.
        if (*c < '0' || *c > '7' || (mode = mode * 8 + (*c - '0')) > 0777)
            problem = "is not an octal mode";
    }
    if (!problem && (mode & OwnerReadWrite) != OwnerReadWrite)
        // The panel attaches the segments it creates: without read and write for their owner it
        // could not, and would leave segments behind that nobody uses.
        problem = "leaves the owner without read and write permission";
    if (!problem && (mode & 0002))
        // Whoever can write the flag segments can power the receiver off; and no panel would trust
        // such a segment (core/IpcTrust.h).
        problem = "lets every user write the segments";
    if (!problem)
        return static_cast<int>(mode);
    // Said once per setting (the eight segments ask in turn), and flushed at once: standard output
    // may be a file that is only written when the buffer fills.
    static std::string l_Reported;
    if (l_Reported != setting) {
        l_Reported = setting;
        std::printf("CORVANE_SHM_MODE=%s %s, using 0660\r\n", setting, problem);
        std::fflush(stdout);
    }
    return Default;
}

namespace {

constexpr char SettingsFile[] = "/etc/default/corvane";
constexpr char OwnerVariable[] = "CORVANE_SEGMENT_OWNER";

// CORVANE_SEGMENT_OWNER from the settings file, read once, and only from a file of root's that no
// one else may write (the value decides whose segments are obeyed).
std::string ownerFromSettingsFile()
{
    static const std::string l_Value = [] {
        std::string value;
        // O_NONBLOCK keeps a FIFO at this path from blocking the open, and O_NOFOLLOW refuses a
        // link as the last component.
        const int fd = ::open(SettingsFile, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            return value;
        struct stat st {};
        std::string text;
        // The checks use the open descriptor, not the path, so the file examined is the file read.
        // If one fails, text stays empty. The loop has its own size limit because the file can
        // grow after fstat().
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0 && !(st.st_mode & 0022)
                && st.st_size < 65536) {
            char buffer[4096];
            ssize_t n = 0;
            while (text.size() < 65536 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
                text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        IpcTrust::settingIn(text, OwnerVariable, &value);
        return value;
    }();
    return l_Value;
}

// getpwuid() returns storage that the next lookup may overwrite, so the name is copied into the
// result at once; describe() can therefore join two of these texts.
std::string userText(unsigned uid)
{
    std::string text = "uid " + std::to_string(uid);
    if (const passwd *pw = ::getpwuid(static_cast<uid_t>(uid)))
        text += std::string(" (") + pw->pw_name + ")";
    return text;
}

} // namespace

// The environment variable wins over the settings file even when it is set but empty. The parsed
// result is kept until the setting's text changes, so a user name is not looked up again for each
// segment.
IpcTrust::Users CShareMemory::trustedUsers()
{
    const char *fromEnvironment = std::getenv(OwnerVariable);
    const std::string setting = fromEnvironment ? std::string(fromEnvironment) : ownerFromSettingsFile();
    static bool l_Known = false;
    static std::string l_Setting;
    static IpcTrust::Users l_Users;
    if (!l_Known || setting != l_Setting) {
        l_Known = true;
        l_Setting = setting;
        // Starting from fresh values keeps the service id of an earlier setting from surviving a
        // new one that is unset or wrong.
        l_Users = IpcTrust::Users();
        unsigned id = 0;
        std::string name;
        const char *problem = nullptr;
        switch (IpcTrust::parseOwner(setting, &id, &name)) {
        case IpcTrust::OwnerSetting::Unset:
            break;
        // A numeric id is taken as it is, without asking whether such a user exists.
        case IpcTrust::OwnerSetting::Id:
            l_Users.hasService = true;
            l_Users.service = id;
            break;
        case IpcTrust::OwnerSetting::Name:
            if (const passwd *pw = ::getpwnam(name.c_str())) {
                l_Users.hasService = true;
                l_Users.service = pw->pw_uid;
            } else {
                problem = "names no user";
            }
            break;
        case IpcTrust::OwnerSetting::Invalid:
            problem = "is not a user name or id";
            break;
        }
        if (problem) {
            std::printf("%s=%s %s; trusting segments of root and this user only\r\n", OwnerVariable, setting.c_str(),
                        problem);
            std::fflush(stdout);
        }
    }
    IpcTrust::Users users = l_Users;
    // Filled in on each call, outside the cached part, because the effective user can change while
    // the setting stays the same.
    users.self = static_cast<unsigned>(::geteuid());
    return users;
}

IpcTrust::Verdict CShareMemory::judge(const ipc_perm &perm)
{
    // The mode field also carries status flags such as SHM_DEST; the mask leaves only the
    // permission bits to be judged.
    const IpcTrust::Permissions p { static_cast<unsigned>(perm.uid), static_cast<unsigned>(perm.cuid),
                                    static_cast<unsigned>(perm.mode & 0777) };
    return IpcTrust::judge(p, trustedUsers());
}

std::string CShareMemory::describe(const ipc_perm &perm)
{
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(perm.mode & 0777));
    return "owner " + userText(static_cast<unsigned>(perm.uid)) + ", creator " + userText(static_cast<unsigned>(perm.cuid))
            + ", mode " + mode;
}

// Judges the segment anew on each call but reports a refusal only when the id differs from the
// last one refused, so repeated attempts do not fill the log. A replacement under the same key has
// another id and gets its own message.
bool CShareMemory::trusts(int id)
{
    shmid_ds state {};
    if (shmctl(id, IPC_STAT, &state) == -1) {
        if (m_refusedId != id) {
            m_refusedId = id;
            std::printf("Segment key %d cannot be examined (%s); treated as missing\r\n", m_key, std::strerror(errno));
            std::fflush(stdout);
        }
        return false;
    }
    const IpcTrust::Verdict verdict = judge(state.shm_perm);
    if (verdict == IpcTrust::Verdict::Trusted)
        return true;
    if (m_refusedId != id) {
        m_refusedId = id;
        std::printf("Segment key %d is not trusted (%s: %s); treated as missing until another takes its key\r\n",
                    m_key, describe(state.shm_perm).c_str(), IpcTrust::reason(verdict));
        std::fflush(stdout);
    }
    return false;
}

char *CShareMemory::InitShareMemory(int size, int mode, int key)
{
    if (mode == 0) {
        m_mode = 0;
        // A ring needs room for its positions behind the data; m_dataSize stays the size of the
        // data alone, which the ring arithmetic relies on.
        m_requestedSize = size + RingControlBytes;
    } else {
        m_mode = 1;
        m_requestedSize = size;
    }
    // Key, size and kind are set before the attempt and kept if it fails, so ReattachShM() can
    // still find the segment later.
    m_key = key;
    m_dataSize = size;
    m_shmId = 0;
    m_attachAddress = nullptr;
    m_data = nullptr;
    m_writePos = m_readPos = m_writeWrap = m_readWrap = nullptr;

    if (!ApplyShM())
        return nullptr;

    char *base = static_cast<char *>(m_attachAddress);
    if (m_mode == 0) {
        bindRingControl(base);
        *m_writePos = 0;
        *m_readPos = 0;
        *m_writeWrap = 0;
        *m_readWrap = 0;
        // A ring starts empty here even if the segment already existed, and whatever it held is
        // lost. Plain segments keep their contents.
        std::memset(base, 0, static_cast<size_t>(m_requestedSize));
    }
    m_data = base;
    return m_data;
}

int CShareMemory::ApplyShM()
{
    const int mode = creationMode();
    // IPC_EXCL shows whether this call made the segment; only a segment made here may be handed
    // over. An existing one is opened by the second shmget(), which fails if the segment is
    // smaller than asked or does not grant the permissions in mode.
    int id = shmget(m_key, static_cast<size_t>(m_requestedSize), IPC_CREAT | IPC_EXCL | mode);
    const bool created = id != -1;
    if (!created && errno == EEXIST)
        id = shmget(m_key, static_cast<size_t>(m_requestedSize), mode);
    if (id == -1) {
        perror("shmget");
        std::printf("shmget failed %d %d\r\n", m_key, m_requestedSize);
        return 0;
    }
    if (created)
        handOver(id);
    // Judged after the hand-over, so the final owner counts, and before shmat(), so no refused
    // segment is ever mapped. Attaching by the judged id, not by key, rules out a swap in between.
    if (!trusts(id))
        return 0;
    m_shmId = id;
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        perror("shmat");
        return 0;
    }
    m_attachAddress = address;
    return 1;
}

// Makes the service user the owner. The creator field does not change, so this process keeps the
// owner's permissions too: with mode 0660, creator 0 and owner 1001 can both read and write.
void CShareMemory::handOver(int id)
{
    const IpcTrust::Users users = trustedUsers();
    if (!users.hasService || users.service == users.self)
        return;
    // IPC_SET writes owner, group and mode together, so the current values are read first to leave
    // the mode as it was.
    shmid_ds state {};
    if (shmctl(id, IPC_STAT, &state) == -1)
        return;
    state.shm_perm.uid = static_cast<uid_t>(users.service);
    if (const passwd *pw = ::getpwuid(static_cast<uid_t>(users.service)))
        state.shm_perm.gid = pw->pw_gid;
    if (shmctl(id, IPC_SET, &state) == -1) {
        std::printf("Segment key %d cannot be handed to %s (%s); it stays this user's\r\n", m_key,
                    userText(users.service).c_str(), std::strerror(errno));
        std::fflush(stdout);
    }
}

bool CShareMemory::IsRemoved() const
{
    if (!m_attachAddress)
        return false;
    shmid_ds state {};
    // Only these two errors mean that the id no longer exists. Any other failure, such as a denied
    // permission, does not count as removal.
    if (shmctl(m_shmId, IPC_STAT, &state) == -1)
        return errno == EIDRM || errno == EINVAL;
    // A segment removed while still attached lives on, marked SHM_DEST, until the last process
    // detaches.
    return (state.shm_perm.mode & SHM_DEST) != 0;
}

// Points the ring's four positions at their place behind the data of the segment at `base`.
void CShareMemory::bindRingControl(char *base)
{
    char *control = base + ringControlOffset(m_dataSize);
    m_writePos = reinterpret_cast<std::int32_t *>(control + 0);
    m_readPos = reinterpret_cast<std::int32_t *>(control + 4);
    m_writeWrap = reinterpret_cast<std::int32_t *>(control + 8);
    m_readWrap = reinterpret_cast<std::int32_t *>(control + 12);
}

int CShareMemory::ReattachShM()
{
    if (m_requestedSize <= 0)
        return 0;       // InitShareMemory() never said which segment this is
    // Without IPC_CREAT this only finds a segment that another process has made; it never makes
    // one.
    const int id = shmget(m_key, static_cast<size_t>(m_requestedSize), 0);
    if (id == -1 || !trusts(id))
        return 0;
    // The new segment is attached before the old one is released, so after a failure the old
    // pointers still work. After success, the address InitShareMemory() returned is no longer
    // valid.
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1))
        return 0;
    // The removed segment is kept only by this attachment; letting it go frees it.
    if (m_attachAddress)
        shmdt(m_attachAddress);
    m_shmId = id;
    m_attachAddress = address;
    m_data = static_cast<char *>(address);
    if (m_mode == 0) {
        // Another process's ring: its positions are taken as they stand.
        bindRingControl(m_data);
    }
    return 1;
}

int CShareMemory::WriteCommShM(char value, int offset)
{
    const FieldAccess::SegmentView seg { reinterpret_cast<std::uint8_t *>(m_data), m_dataSize, m_key };
    FieldAccess::storeByte(seg, offset, static_cast<std::uint8_t>(value));
    return 1;
}

int CShareMemory::ReadCommShM(char *out, int offset)
{
    if (!out)
        return 1;
    const FieldAccess::SegmentView seg { reinterpret_cast<std::uint8_t *>(m_data), m_dataSize, m_key };
    *out = static_cast<char>(FieldAccess::readByte(seg, offset));
    return 1;
}

int CShareMemory::WriteNBytesCommShM(char *src, int n)
{
    const FieldAccess::SegmentView seg { reinterpret_cast<std::uint8_t *>(m_data), m_dataSize, m_key };
    // Copies to the start of the segment. The count is held between 0 and m_dataSize: with 4096
    // bytes, a request for 5000 writes 4096 and one for -5 writes none.
    FieldAccess::storeBytes(seg, 0, src, std::max(0, std::min(n, m_dataSize)));
    return 1;
}

int CShareMemory::ReadNBytesCommShM(char *dst, int n)
{
    // Bytes of dst beyond this count are left as they were, and the result is 1 even when nothing
    // was copied.
    const int count = std::max(0, std::min(n, m_dataSize));
    if (m_data && dst && count > 0)
        std::memcpy(dst, m_data, static_cast<size_t>(count));
    return 1;
}

// Returns 0 for empty (or not a ring), 1 for full and 2 for partly filled. Equal positions alone
// cannot tell empty from full, so each side flips its wrap flag on passing the end: equal flags
// mean empty, different flags mean full.
int CShareMemory::RingBufferStatus()
{
    if (m_mode != 0 || !m_writePos)
        return 0;
    if (*m_writePos == *m_readPos)
        return *m_writeWrap == *m_readWrap ? 0 : 1;
    return 2;
}

int CShareMemory::ShMRingBufferDataLen()
{
    switch (RingBufferStatus()) {
    case 0:
        return 0;
    case 1:
        return m_dataSize;
    default:
        if (*m_writePos > *m_readPos)
            return *m_writePos - *m_readPos;
        // The data runs over the end: with size 100, read position 90 and write position 20, it is
        // 100 - 70 = 30 bytes, 10 at the end and 20 at the start.
        return m_dataSize - (*m_readPos - *m_writePos);
    }
}

int CShareMemory::ShMRingBufferSpaceLen()
{
    return m_dataSize - ShMRingBufferDataLen();
}

int CShareMemory::WriteShMRingBuffer(char *buf, int len)
{
    if (m_mode != 0 || !m_writePos || !buf || len <= 0)
        return 0;
    const bool wasFull = RingBufferStatus() == 1;
    // Of a block longer than the ring, only the first m_dataSize bytes are written; the return
    // value tells how many were taken.
    const int n = std::min(len, m_dataSize);
    // Positions come from a segment another process can write: keep them inside the data area.
    const int writePos = std::clamp<int>(*m_writePos, 0, m_dataSize);
    const int tail = m_dataSize - writePos;
    // A block that ends exactly at the end takes the other branch, so the position becomes 0 and
    // the flag flips. Filling an empty ring of 100 from position 0 therefore leaves equal
    // positions and different flags, which reads as full.
    if (tail > n) {
        std::memcpy(m_data + writePos, buf, static_cast<size_t>(n));
        std::atomic_thread_fence(std::memory_order_release);
        *m_writePos = writePos + n;
        // In a full ring the new bytes replace the oldest ones, so the read position moves along
        // and the ring stays full.
        if (wasFull)
            *m_readPos = *m_writePos;
    } else {
        // With size 100, position 90 and 30 bytes, 10 go to the end, 20 to the start, and the new
        // position is 20.
        std::memcpy(m_data + writePos, buf, static_cast<size_t>(tail));
        std::memcpy(m_data, buf + tail, static_cast<size_t>(n - tail));
        std::atomic_thread_fence(std::memory_order_release);
        *m_writeWrap = ~*m_writeWrap;
        *m_writePos = n - tail;
        if (wasFull) {
            *m_readWrap = ~*m_readWrap;
            *m_readPos = *m_writePos;
        }
    }
    return n;
}

int CShareMemory::ReadShMRingBuffer(char *buf, int len)
{
    if (m_mode != 0 || !m_readPos || !buf || len <= 0)
        return 0;
    const int available = ShMRingBufferDataLen();
    if (available <= 0)
        return 0;
    // The bytes up to the write position just read are there: copy them only after that read.
    std::atomic_thread_fence(std::memory_order_acquire);
    // The length is derived from positions in the segment, so it is also limited to m_dataSize,
    // which keeps both copies inside the data area.
    const int n = std::min(len, std::min(available, m_dataSize));
    const int readPos = std::clamp<int>(*m_readPos, 0, m_dataSize);
    const int tail = m_dataSize - readPos;
    if (tail > n) {
        std::memcpy(buf, m_data + readPos, static_cast<size_t>(n));
        // The bytes must be copied out before the moved read position tells the writer that their
        // place is free.
        std::atomic_thread_fence(std::memory_order_release);
        *m_readPos = readPos + n;
    } else {
        std::memcpy(buf, m_data + readPos, static_cast<size_t>(tail));
        // With size 100, read position 90 and 30 bytes available, this takes 10 and then 20 bytes.
        // The read position becomes 20, level with the writer, and the flipped flag makes the
        // flags equal again: empty.
        std::memcpy(buf + tail, m_data, static_cast<size_t>(n - tail));
        std::atomic_thread_fence(std::memory_order_release);
        *m_readWrap = ~*m_readWrap;
        *m_readPos = n - tail;
    }
    return n;
}
