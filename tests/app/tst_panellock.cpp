#include "TestSupport.h"

#include "PanelLock.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

// The single-instance lock, attacked as another local user would: links, chains and folders
// planted where the lock or its folder go, a folder others can write, a lock held by someone else.
// The runtime folder here is a scratch folder every user may write (sticky, as /tmp), so that what
// is planted in it is planted where others could.
class tst_PanelLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void plantedThingsAreNeverFollowed_data();
    void plantedThingsAreNeverFollowed();
    void aFolderOthersCanWriteIsNotTrusted_data();
    void aFolderOthersCanWriteIsNotTrusted();
    void aHeldLockKeepsASecondPanelOut();
    void unusedLockFilesAreRemoved();

private:
    QString privateFolder() const { return QString::fromStdString(SafeFile::privateFolderPath()); }
    static QString lockPath() { return QString::fromStdString(PanelLock::path()); }
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_runtime;
    QString m_victim;
    QString m_missing;
};

namespace {

const QByteArray Secret = "root's own bytes\n";

} // namespace

void tst_PanelLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_runtime = m_dir->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(m_runtime));
    QVERIFY(TestSupport::makeSticky(m_runtime));
    qputenv("XDG_RUNTIME_DIR", m_runtime.toLocal8Bit());
    QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("own"))));
    m_victim = m_dir->filePath(QStringLiteral("own/victim"));
    m_missing = m_dir->filePath(QStringLiteral("own/made-through-a-link"));
    QFile victim(m_victim);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write(Secret);
}

void tst_PanelLock::cleanup()
{
    PanelLock::release();
}

void tst_PanelLock::plantedThingsAreNeverFollowed_data()
{
    QTest::addColumn<bool>("atFolder");     // planted at the private folder's name, or at the lock's
    QTest::addColumn<int>("planted");
    for (const bool atFolder : { false, true }) {
        const char *where = atFolder ? "folder: " : "lock: ";
        QTest::addRow("%sa single link to a missing file", where) << atFolder << int(TestSupport::Planted::DanglingLink);
        QTest::addRow("%sa link", where) << atFolder << int(TestSupport::Planted::LinkToFile);
        QTest::addRow("%sa chain of 41 links", where) << atFolder << int(TestSupport::Planted::LinkChain);
        if (!atFolder)
            QTest::addRow("%sa folder", where) << atFolder << int(TestSupport::Planted::Folder);
    }
}

// Whatever is planted, nothing is made or opened through it: the panel says it cannot use the
// lock and starts without it (nobody but the panel's user could have put it in the panel's own
// folder, and a panel that never starts would be worse), and the planted thing stays as it was.
void tst_PanelLock::plantedThingsAreNeverFollowed()
{
    QFETCH(bool, atFolder);
    QFETCH(int, planted);
    const auto what = TestSupport::Planted(planted);
    QString target = what == TestSupport::Planted::DanglingLink ? m_missing : m_victim;
    if (atFolder) {
        // A link in the folder's place that leads to a folder of the victim's.
        if (what != TestSupport::Planted::DanglingLink)
            target = QFileInfo(m_victim).absolutePath();
        QVERIFY(TestSupport::plant(what, privateFolder(), target));
    } else {
        SafeFile::Folder folder;
        std::string why;
        QVERIFY2(SafeFile::openPrivateFolder(&folder, &why), why.c_str());
        QVERIFY(TestSupport::plant(what, lockPath(), target));
    }
    const QStringList victimFolder = entries(QFileInfo(m_victim).absolutePath());

    std::string message;
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Unavailable));
    QVERIFY2(QByteArray(message.c_str()).startsWith("Cannot use the panel lock " + lockPath().toLocal8Bit() + " ("),
             message.c_str());
    QVERIFY2(QByteArray(message.c_str()).endsWith("); starting without it"), message.c_str());

    QCOMPARE(entries(QFileInfo(m_victim).absolutePath()), victimFolder);
    QFile victim(m_victim);
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), Secret);
    const QString plantedAt = atFolder ? privateFolder() : lockPath();
    if (what == TestSupport::Planted::Folder)
        QVERIFY(QFileInfo(plantedAt).isDir() && entries(plantedAt).isEmpty());
    else
        QCOMPARE(QFileInfo(plantedAt).symLinkTarget(), QFileInfo(what == TestSupport::Planted::LinkChain
                                                                         ? plantedAt + QStringLiteral(".1") : target)
                                                               .absoluteFilePath());
}

void tst_PanelLock::aFolderOthersCanWriteIsNotTrusted_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("every user writes it") << 0777 << false;
    QTest::newRow("sticky, every user writes it") << 01777 << false;
    QTest::newRow("the group writes it") << 0770 << false;
    QTest::newRow("another user's") << 0700 << true;
}

// The lock's folder must be the panel user's alone: anyone else who can write it could take or
// replace the lock.
void tst_PanelLock::aFolderOthersCanWriteIsNotTrusted()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    const QByteArray folder = QFile::encodeName(privateFolder());
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    QCOMPARE(::chmod(folder.constData(), static_cast<mode_t>(mode)), 0);
    if (otherOwner && ::chown(folder.constData(), 65534, 65534) != 0)
        QSKIP("this test cannot give a folder to another user here");
    std::string message;
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Unavailable));
    QVERIFY2(QByteArray(message.c_str()).contains("starting without it"), message.c_str());
    QVERIFY(entries(privateFolder()).isEmpty());
}

// A lock held by another process keeps this panel out with the line that says so; once it is let
// go, the panel takes it. The folder is made private on the way.
void tst_PanelLock::aHeldLockKeepsASecondPanelOut()
{
    std::string message;
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Taken));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(privateFolder()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0700);
    QCOMPARE(::stat(QFile::encodeName(lockPath()).constData(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    PanelLock::release();
    QVERIFY(!QFileInfo::exists(lockPath()));

    // Another panel: its own open file, locked.
    const int other = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::HeldElsewhere));
    QVERIFY2(QByteArray(message.c_str()).startsWith("Another panel already runs on these segments"), message.c_str());
    ::close(other);
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Taken));
}

// Lock files of namespaces whose panels ended (killed, so they never removed theirs) go when the
// next panel starts; one still held, and whatever else is in the folder, stay.
void tst_PanelLock::unusedLockFilesAreRemoved()
{
    SafeFile::Folder folder;
    std::string why;
    QVERIFY2(SafeFile::openPrivateFolder(&folder, &why), why.c_str());
    const QString dir = privateFolder();
    const QStringList names = { QStringLiteral("panel-ipc-1.lock"), QStringLiteral("panel-ipc-2.lock"),
                                QStringLiteral("panel-ipc-3.lock"), QStringLiteral("panel-ipc-x.lock"),
                                QStringLiteral("notes.txt") };
    for (const QString &name : names) {
        QFile f(dir + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const int held = ::open(QFile::encodeName(dir + QStringLiteral("/panel-ipc-3.lock")).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

    std::string message;
    QCOMPARE(int(PanelLock::acquire(&message)), int(PanelLock::Result::Taken));
    QStringList expected = { QStringLiteral("notes.txt"), QString::fromStdString(PanelLock::fileName()),
                             QStringLiteral("panel-ipc-3.lock"), QStringLiteral("panel-ipc-x.lock") };
    expected.sort();
    QCOMPARE(entries(dir), expected);
    PanelLock::release();
    expected.removeOne(QString::fromStdString(PanelLock::fileName()));
    QCOMPARE(entries(dir), expected);
    ::close(held);
}

CORVANE_TEST_MAIN_APPLESS(tst_PanelLock)
#include "tst_panellock.moc"
