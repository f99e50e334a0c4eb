/*
 * Isolates a test process and gives tests the means to watch its output and segment writes and to
 * stage awkward files, users and segments. prepareProcess() has to run first: the segment helpers
 * act on whatever IPC namespace the process is in, and removeAllSegments() destroys by key there.
 * Work as another user goes through asUser(), which forks a child; whyNoOtherUser() tries that
 * same path to tell a test whether it can rely on it.
 */
#include "TestSupport.h"

#include "core/SegmentLayout.h"
#include "platform/PrivateIpcNamespace.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QStringList>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TestSupport {

namespace {

void enterPrivateNamespaces()
{
    std::string why;
    if (PrivateIpcNamespace::enter(&why))
        return;
    std::fprintf(stderr,
                 "The tests need private System V IPC and PID namespaces, so that they never touch a "
                 "running receiver's segments and no signal of theirs reaches another process of "
                 "this machine, and none could be made (%s). Run them as root, or allow "
                 "unprivileged user namespaces (sysctl kernel.unprivileged_userns_clone=1).\n",
                 why.c_str());
    std::exit(2);
}

// The program's scratch folder, removed when the program ends.
QString g_scratch;

// The check for an empty name matters: a QDir made from an empty path stands for the working
// directory, which removeRecursively() would then delete.
void removeScratch()
{
    if (!g_scratch.isEmpty())
        QDir(g_scratch).removeRecursively();
}

} // namespace

void prepareProcess()
{
    enterPrivateNamespaces();

    // Every test program is PID 1 of its own namespace, so the folder is named by mkdtemp, not the pid.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/corvane-test-XXXXXX"));
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    const QString scratch = QFile::decodeName(pattern);
    QDir().mkpath(scratch + QStringLiteral("/runtime"));
    QDir().mkpath(scratch + QStringLiteral("/cache"));
    g_scratch = scratch;
    // Registered after g_scratch was constructed, so at exit, where the order is reversed, the
    // removal runs before that string is destroyed.
    std::atexit(removeScratch);
    QFile::setPermissions(scratch + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (scratch + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (scratch + QStringLiteral("/cache")).toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qunsetenv("CORVANE_SHM_MODE");
    // Set and empty: no main service's user, and the machine's /etc/default/corvane is not read.
    qputenv("CORVANE_SEGMENT_OWNER", "");
    // A test run under a service manager (a CI runner's unit) does not talk to it: the panels a
    // test starts notify only the fake manager the test gives them.
    for (const char *name : { "NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID" })
        qunsetenv(name);
    // Program messages and QtTest output interleave in the order they happen.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

// The scale counts only as a whole number from 2 to 100: with 4, 500 becomes 2000; unset,
// unreadable, 1 or 101 leaves 500.
int deadline(int ms)
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("CORVANE_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 && scale <= 100 ? ms * scale : ms;
}

QString whyOwnProgramsCannotStart()
{
    return qEnvironmentVariable("CORVANE_NO_CHILD_PROGRAMS");
}

// Swaps the descriptor itself, not the stdio stream, so direct write() calls are caught too.
// Without a temporary file nothing is redirected and take() returns an empty array.
StdoutCapture::StdoutCapture(int fd)
    : m_fd(fd), m_savedFd(-1), m_fileFd(-1), m_active(false)
{
    // Text buffered before this point belongs to the real output; unflushed, it would land in the
    // capture file.
    std::fflush(stdout);
    std::fflush(stderr);
    char path[] = "/tmp/corvane-stdout-XXXXXX";
    m_fileFd = mkstemp(path);
    if (m_fileFd < 0)
        return;
    unlink(path);
    m_savedFd = dup(m_fd);
    dup2(m_fileFd, m_fd);
    m_active = true;
}

StdoutCapture::~StdoutCapture()
{
    take();
}

QByteArray StdoutCapture::take()
{
    if (!m_active)
        return QByteArray();
    // Flushed while the descriptor still points at the file, or the last printf text would come
    // out on the restored output.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(m_savedFd, m_fd);
    ::close(m_savedFd);
    m_active = false;
    QByteArray out;
    // The duplicated descriptor shares its offset with m_fileFd, so the writes have left the
    // position at the end of the file.
    lseek(m_fileFd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(m_fileFd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<int>(n));
    ::close(m_fileFd);
    return out;
}

WriteRecorder::WriteRecorder()
{
    FieldAccess::setWriteObserver(&WriteRecorder::record, this);
}

WriteRecorder::~WriteRecorder()
{
    FieldAccess::setWriteObserver(nullptr, nullptr);
}

void WriteRecorder::record(const FieldAccess::WriteRecord &r, void *self)
{
    static_cast<WriteRecorder *>(self)->m_records.append(r);
}

QStringList ownMethods(const QMetaObject &mo)
{
    QStringList signatures;
    // Method indexes count the bases' methods first: with 5 inherited and 3 own, this reads 5 to
    // 7.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
        signatures << QString::fromLatin1(mo.method(i).methodSignature());
    return signatures;
}

QStringList WriteRecorder::describe() const
{
    QStringList out;
    for (const FieldAccess::WriteRecord &r : m_records) {
        QString bytes;
        for (char c : r.bytes) {
            const uchar u = static_cast<uchar>(c);
            bytes += (u >= 0x20 && u < 0x7f) ? QString(QChar(u)) : QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        }
        // The bytes go in last, so a %1 among them is not taken for a place marker.
        out << QStringLiteral("%1:%2=%3").arg(r.key).arg(r.offset).arg(bytes);
    }
    return out;
}

void removeAllSegments()
{
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const int id = shmget(s.key, 0, 0);
        if (id >= 0)
            shmctl(id, IPC_RMID, nullptr);
    }
}

// Also -1 when IPC_STAT is refused for want of read access. The mask drops status bits the kernel
// keeps in the same field.
int segmentMode(int key)
{
    shmid_ds ds;
    const int id = shmget(key, 0, 0);
    if (id < 0 || shmctl(id, IPC_STAT, &ds) != 0)
        return -1;
    return ds.shm_perm.mode & 0777;
}

// The result travels as an exit status, so only its low eight bits come back: 13 arrives as 13,
// but 255 is kept for failure and reads as -1.
int asUser(unsigned uid, const std::function<int()> &work)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    // The child leaves through _exit() so that the exit handlers it inherited do not run:
    // removeScratch() would delete the folder the parent still uses.
    if (child == 0) {
        // Its own group alone.
        const gid_t gid = static_cast<gid_t>(uid);
        // Groups change first and the user id last, since giving up root takes away the right to
        // change groups.
        if (::setgroups(1, &gid) != 0 || ::setresgid(gid, gid, gid) != 0
                || ::setresuid(static_cast<uid_t>(uid), static_cast<uid_t>(uid), static_cast<uid_t>(uid)) != 0)
            ::_exit(255);
        ::_exit(work() & 0xff);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

QString whyNoOtherUser()
{
    if (::geteuid() != 0)
        return QStringLiteral("the test runs as uid %1: only root may make something as another user").arg(::geteuid());
    if (asUser(OtherUser, [] { return ::geteuid() == OtherUser ? 0 : 1; }) != 0) {
        // As in the user namespace of a test run as another user or under the emulator's launcher:
        // one user mapped, no other to become.
        QFile map(QStringLiteral("/proc/self/uid_map"));
        const QByteArray lines = map.open(QIODevice::ReadOnly) ? map.readAll().simplified() : QByteArray();
        const QList<QByteArray> fields = lines.split(' ');
        // A map of "0 1000 1" gives three fields with a count of 1, so one id is mapped. Two
        // ranges give six fields and get the general reason below.
        if (fields.size() == 3 && fields.at(2) == "1")
            return QStringLiteral("this test runs in a user namespace that maps one user alone (uid_map: %1)")
                    .arg(QString::fromLatin1(lines));
        return QStringLiteral("no process here may take the ids of uid %1").arg(OtherUser);
    }
    return QString();
}

int createSegmentAs(unsigned uid, int key, int size, int mode, long giveTo)
{
    return asUser(uid, [=] {
        const int id = shmget(key, static_cast<size_t>(size), IPC_CREAT | IPC_EXCL | mode);
        if (id < 0)
            return errno;
        if (giveTo >= 0) {
            shmid_ds ds {};
            // IPC_SET writes owner, group and mode together, so the current values are read first
            // and only the owner is changed.
            if (shmctl(id, IPC_STAT, &ds) != 0)
                return errno;
            ds.shm_perm.uid = static_cast<uid_t>(giveTo);
            if (shmctl(id, IPC_SET, &ds) != 0)
                return errno;
        }
        return 0;
    });
}

// An occupied name makes mkdir() or symlink() fail, and a chain that fails halfway leaves the
// links already made.
bool plant(Planted what, const QString &path, const QString &target)
{
    const QByteArray name = QFile::encodeName(path);
    switch (what) {
    case Planted::Folder:
        return ::mkdir(name.constData(), 0755) == 0;
    case Planted::DanglingLink:
    case Planted::LinkToFile:
        return ::symlink(QFile::encodeName(target).constData(), name.constData()) == 0;
    case Planted::LinkChain: {
        // name -> name.1 -> ... -> name.40 -> target
        QByteArray next = QFile::encodeName(target);
        // Built from the far end: name.40 gets the target, name.39 gets name.40, and so on down to
        // name.1, which `name` itself then points to.
        for (int i = 40; i >= 1; --i) {
            const QByteArray link = name + '.' + QByteArray::number(i);
            if (::symlink(next.constData(), link.constData()) != 0)
                return false;
            next = link;
        }
        return ::symlink(next.constData(), name.constData()) == 0;
    }
    }
    return false;
}

bool makeSticky(const QString &folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), 01777) == 0;
}

QString mountTmpfs(const QString &folder, qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("corvane-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0)
        return QStringLiteral("no tmpfs can be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

bool fillUp(const QString &folder, qint64 leave)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(1024, 'x');
    struct statvfs fs {};
    while (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0
           && static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize) > leave) {
        // The flush hands each kilobyte to the kernel, so that statvfs() can count it. A failed
        // write only ends the loop; the measurement after it decides the result.
        if (filler.write(block) != block.size() || !filler.flush())
            break;
    }
    filler.close();
    return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0
            && static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize) <= leave;
}

} // namespace TestSupport
