#include "TestSupport.h"

#include "platform/PanelLock.h"

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

// The single-instance lock, attacked as another local user would: a lock planted at its key
// before any panel ran, one planted and held, one handed to root; and met as panels meet it, one
// holding it while another starts, and one that dies without letting go.
class tst_PanelLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aHeldLockKeepsASecondPanelOut();
    void theKernelLetsGoOfALockWhosePanelDies();
    void aPanelOfAnotherUserMeetsTheLock();
    void aPlantedLockIsReportedAndNeverObeyed_data();
    void aPlantedLockIsReportedAndNeverObeyed();
};

namespace {

void removeLock()
{
    const int id = semget(PanelLock::Key, 0, 0);
    if (id >= 0)
        semctl(id, 0, IPC_RMID);
}

int lockValue()
{
    return semctl(semget(PanelLock::Key, 0, 0), 0, GETVAL);
}

// Takes the lock as another process of this user would (raw calls, for a forked child).
int takeRaw()
{
    const int id = semget(PanelLock::Key, 1, 0);
    sembuf take[2] = { { 0, 0, IPC_NOWAIT }, { 0, 1, IPC_NOWAIT | SEM_UNDO } };
    return id >= 0 && semop(id, take, 2) == 0 ? 0 : errno;
}

// Another panel of this user: a child that holds the lock until it is killed. Its pid, or -1.
pid_t startHolder()
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t holder = ::fork();
    if (holder == 0) {
        const char result = char(takeRaw());
        (void)!::write(ready[1], &result, 1);
        for (;;)
            ::pause();
    }
    char result = -1;
    const bool taken = holder > 0 && ::read(ready[0], &result, 1) == 1 && result == 0;
    ::close(ready[0]);
    ::close(ready[1]);
    if (holder > 0 && !taken) {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        return -1;
    }
    return holder;
}

bool stopHolder(pid_t holder)
{
    int status = 0;
    return ::kill(holder, SIGKILL) == 0 && ::waitpid(holder, &status, 0) == holder;
}

} // namespace

void tst_PanelLock::init()
{
    removeLock();
}

void tst_PanelLock::cleanup()
{
    PanelLock::release();
    removeLock();
}

// A lock held by another panel keeps this one out with the line that says so, naming the holder;
// once it is let go, the panel takes it. The lock is made readable by all, writable by no others.
void tst_PanelLock::aHeldLockKeepsASecondPanelOut()
{
    std::string message;
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Taken));
    semid_ds ds {};
    QCOMPARE(semctl(semget(PanelLock::Key, 0, 0), 0, IPC_STAT, &ds), 0);
    QCOMPARE(int(ds.sem_perm.mode & 0777), 0664);
    QCOMPARE(lockValue(), 1);
    PanelLock::release();
    QCOMPARE(lockValue(), 0);

    const pid_t other = startHolder();
    QVERIFY(other > 0);
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::HeldElsewhere));
    QVERIFY2(QByteArray(message.c_str()).startsWith("Another panel already runs on these segments (process "
                                                    + QByteArray::number(other) + " holds the panel lock"),
             message.c_str());
    QVERIFY(stopHolder(other));
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Taken));
}

// A panel killed outright never lets go itself: the kernel does, and the next panel starts.
void tst_PanelLock::theKernelLetsGoOfALockWhosePanelDies()
{
    std::string message;
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Taken));
    PanelLock::release();
    const pid_t other = ::fork();
    QVERIFY(other >= 0);
    if (other == 0) {
        if (takeRaw() == 0)
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(other, &status, 0), other);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(lockValue(), 0);
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Taken));
}

// A panel of another user, with another environment altogether, is kept out by this one's lock
// as well: it may read the lock, though not take it.
void tst_PanelLock::aPanelOfAnotherUserMeetsTheLock()
{
    if (const QString why = TestSupport::whyNoOtherUser(); !why.isEmpty())
        QSKIP(qPrintable(why));
    std::string message;
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Taken));    // made as the panels make it
    PanelLock::release();
    const pid_t holder = startHolder();
    QVERIFY(holder > 0);
    const int theirs = TestSupport::asUser(TestSupport::OtherUser, [] {
        std::string said;
        const PanelLock::Result result = PanelLock::acquire(&said);
        return result == PanelLock::Result::HeldElsewhere
                        && said.find("Another panel already runs on these segments") == 0
                ? 0 : 100 + int(result);
    });
    QCOMPARE(theirs, 0);
    QCOMPARE(lockValue(), 1);
    QVERIFY(stopHolder(holder));
}

void tst_PanelLock::aPlantedLockIsReportedAndNeverObeyed_data()
{
    QTest::addColumn<bool>("another");      // planted by another user, or by the test's own
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("held");         // the planter holds it (value 1, no undo)
    QTest::addColumn<long>("giveTo");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("another user's, every user writes, held") << true << 0666 << true << -1L
                                                             << QByteArray("its owner is not root");
    QTest::newRow("another user's, free") << true << 0644 << false << -1L << QByteArray("its owner is not root");
    QTest::newRow("another user's, held") << true << 0600 << true << -1L << QByteArray("its owner is not root");
    QTest::newRow("made by another user, given to root, held") << true << 0664 << true << 0L
                                                               << QByteArray("its creator is not root");
    QTest::newRow("the test's own, every user writes") << false << 0666 << false << -1L
                                                      << QByteArray("every user may write it");
}

// Whoever made the lock before any panel ran cannot keep panels out, nor make them think they
// hold a lock that anyone could take: the panel says it cannot use the lock and starts, and the
// planted lock stays as it was.
void tst_PanelLock::aPlantedLockIsReportedAndNeverObeyed()
{
    QFETCH(bool, another);
    QFETCH(int, mode);
    QFETCH(bool, held);
    QFETCH(long, giveTo);
    QFETCH(QByteArray, why);
    const auto plant = [=] {
        const int id = semget(PanelLock::Key, 1, IPC_CREAT | IPC_EXCL | mode);
        if (id < 0)
            return errno;
        semid_ds ds {};
        if (semctl(id, 0, IPC_STAT, &ds) != 0)
            return errno;
        ds.sem_perm.mode = static_cast<unsigned short>(mode);
        if (giveTo >= 0)
            ds.sem_perm.uid = static_cast<uid_t>(giveTo);
        if (semctl(id, 0, IPC_SET, &ds) != 0)
            return errno;
        sembuf hold = { 0, 1, IPC_NOWAIT };
        return held && semop(id, &hold, 1) != 0 ? errno : 0;
    };
    if (another) {
        if (const QString no = TestSupport::whyNoOtherUser(); !no.isEmpty())
            QSKIP(qPrintable(no));
        QCOMPARE(TestSupport::asUser(TestSupport::OtherUser, plant), 0);
    } else {
        QCOMPARE(plant(), 0);
    }

    std::string message;
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Unavailable));
    const QByteArray said(message.c_str());
    QVERIFY2(said.startsWith("Cannot use the panel lock (System V semaphore key 0x436f7276): owner uid "), said.constData());
    QVERIFY2(said.contains(why), said.constData());
    QVERIFY2(said.endsWith("; starting without it"), said.constData());
    QCOMPARE(lockValue(), held ? 1 : 0);
}

CORVANE_TEST_MAIN_APPLESS(tst_PanelLock)
#include "tst_panellock.moc"
