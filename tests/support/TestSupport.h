#pragma once

// Shared pieces of the test programs.
//
// Every test program starts with prepareProcess(): it moves the process into private System V IPC
// and PID namespaces (so no test ever touches the segments of a main service running on the same
// machine, and no signal a test or its children send reaches a process outside), and points Qt at the offscreen platform, the software scene graph and a temporary
// runtime and cache folder. Use one of the CORVANE_TEST_MAIN_* macros instead of QTEST_MAIN.

#include "core/FieldAccess.h"
#include "platform/QuickCaches.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace TestSupport {

// Enters private IPC, PID and mount namespaces (PrivateIpcNamespace::enter: the program goes on as
// PID 1 of its namespace, with its own /proc) and sets up the Qt environment. Exits the process
// with a message if no private namespaces can be had.
void prepareProcess();

// Why this test program cannot start the project's own programs (the simulator, the screenshot
// command) as child processes here, or an empty string when it can. Under emulation an ARM program
// starts another one only through a binfmt_misc entry for ARM; where there is none, the emulator's
// launcher says why in CORVANE_NO_CHILD_PROGRAMS, and the tests that need a child skip with it.
QString whyOwnProgramsCannotStart();

// A deadline for a test's wait: ms on the desktop build, longer where every instruction is slower
// (CORVANE_TEST_TIME_SCALE, set by the build for emulated and sanitized test runs). Use it for the
// upper bounds a test puts on timing; a lower bound ("not before 200 ms") stays as it is.
int deadline(int ms);

// Captures what the program writes to standard output (file descriptor 1: printf, puts, perror's
// stdout neighbours) between construction and take(). Pass 2 to capture standard error instead
// (perror's own lines).
class StdoutCapture
{
public:
    explicit StdoutCapture(int fd = 1);
    ~StdoutCapture();
    QByteArray take();      // stops capturing and returns everything written since construction

private:
    int m_fd;
    int m_savedFd;
    int m_fileFd;
    bool m_active;
};

// Records every byte the program stores into any segment, in order, while it lives.
class WriteRecorder
{
public:
    WriteRecorder();
    ~WriteRecorder();

    const QVector<FieldAccess::WriteRecord> &records() const { return m_records; }
    void clear() { m_records.clear(); }
    // "key:offset=bytes" one store per entry, for readable comparisons.
    QStringList describe() const;

private:
    static void record(const FieldAccess::WriteRecord &r, void *self);
    QVector<FieldAccess::WriteRecord> m_records;
};

// The signatures of the methods (signals, slots, invokables) that `mo` declares itself, its bases
// left out, in their order: what QML sees of a class beyond what it inherits.
QStringList ownMethods(const QMetaObject &mo);

// Removes the eight segments of the layout table from the (private) IPC namespace, so that a test
// can start from freshly created, zero-filled segments. Does not detach existing attachments.
void removeAllSegments();

// The access bits (mode & 0777) of the segment with System V key `key`, or -1 when there is none.
int segmentMode(int key);

// Another local user of the machine, for what a test makes as that user would.
constexpr unsigned OtherUser = 4242;

// Why this test cannot act as another user here (it does not run as root, or no process may take
// another user's ids, as in a user namespace that maps the test's user alone), or empty.
QString whyNoOtherUser();

// Runs `work` in a child process that has taken the user and group ids `uid` and no other group,
// and returns what it returned (0 or an errno value), or -1 when the child could not take the ids.
// The child makes System V calls only, and ends with _exit().
int asUser(unsigned uid, const std::function<int()> &work);

// Makes the segment `key` (`size` bytes, access `mode`) as `uid` would, and then, when `giveTo`
// is not -1, hands it to that user (IPC_SET, as its creator may). 0 or an errno value.
int createSegmentAs(unsigned uid, int key, int size, int mode, long giveTo = -1);

// What a hostile local user plants at a name before a program makes its file there (the tests
// plant it as their own user, so that what they show does not depend on the kernel's
// protected_symlinks setting).
enum class Planted {
    DanglingLink,   // a link to `target`, which does not exist
    LinkToFile,     // a link to the existing file `target`
    LinkChain,      // a link into a chain of 41 links that ends at `target`: one more than the
                    // kernel resolves, so stat() of the name fails with ELOOP
    Folder,         // a folder
};
// Plants `what` at `path` (a chain's other links beside it, named after it). False when it could not.
bool plant(Planted what, const QString &path, const QString &target);

// A folder as /tmp is: every user may write it, sticky. False when the mode could not be set.
bool makeSticky(const QString &folder);

// Mounts a tmpfs of `bytes` at `folder` in the test's private mount namespace (nothing outside
// sees it). Returns an empty string, or why it could not.
QString mountTmpfs(const QString &folder, qint64 bytes);

// Fills the file system of `folder` with a file until no more than `leave` bytes are free.
bool fillUp(const QString &folder, qint64 leave);

} // namespace TestSupport

#include <QtTest>

#define CORVANE_TEST_MAIN_APPLESS(TestObject) \
    int main(int argc, char **argv) \
    { \
        TestSupport::prepareProcess(); \
        TestObject tc; \
        return QTest::qExec(&tc, argc, argv); \
    }

namespace TestSupport {

// Runs the functions of a TestObject made here; then, with it and every window of it gone, frees
// the images Qt Quick cached, so that the sanitizer build's leak check at exit sees only real leaks.
template <typename TestObject>
int runWithWindows(int argc, char **argv)
{
    int status = 0;
    {
        TestObject tc;
        status = QTest::qExec(&tc, argc, argv);
    }
    QuickCaches::releaseForLeakCheck();
    return status;
}

} // namespace TestSupport

#define CORVANE_TEST_MAIN_GUI(TestObject) \
    int main(int argc, char **argv) \
    { \
        TestSupport::prepareProcess(); \
        QGuiApplication app(argc, argv); \
        return TestSupport::runWithWindows<TestObject>(argc, argv); \
    }

// The real Application (device controller, QML types, translator) for the whole run.
#define CORVANE_TEST_MAIN_PANEL(TestObject) \
    int main(int argc, char **argv) \
    { \
        TestSupport::prepareProcess(); \
        Application app(argc, argv, QString(), QString()); \
        return TestSupport::runWithWindows<TestObject>(argc, argv); \
    }
