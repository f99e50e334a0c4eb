#include "TestSupport.h"
#include "support_recordings.h"

#include "device/AttachedSegments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// The file `receiver-sim capture FILE` writes, in a folder every user may write (sticky, as /tmp),
// where another user has planted something at FILE first: nothing is ever written through a link,
// an existing FILE is refused unless --force, and --force removes a link itself, never what it
// points to.
class tst_CaptureFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plantedFileIsNeverFollowed_data();
    void plantedFileIsNeverFollowed();
    void aFolderEveryoneWritesWithoutStickyIsRefused();
    void anotherUserCannotReadTheRecording();

private:
    static QString program() { return QStringLiteral(CORVANE_BINARY_DIR "/bin/receiver-sim"); }
    // Runs a short capture; returns its exit code, its output in *said.
    static int capture(const QStringList &args, QByteArray *said);
};

namespace {

const QByteArray Secret = "root's own bytes\n";

enum Plant { Nothing = -2, RegularFile = -1 };

bool isRecording(const QString &path)
{
    QFile f(path);
    Recording::File file;
    QString error;
    return f.open(QIODevice::ReadOnly) && Recording::parse(f.readAll(), &file, &error) && !file.records.isEmpty();
}

} // namespace

void tst_CaptureFile::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QFile::exists(program()), "build receiver-sim first");
    TestSupport::removeAllSegments();
    AttachedSegments::attachAll();
}

int tst_CaptureFile::capture(const QStringList &args, QByteArray *said)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program(), QStringList { QStringLiteral("capture") } + args + QStringList { "--for", "0.2", "--interval", "50" });
    if (!child.waitForFinished(TestSupport::deadline(10000)))
        return -1;
    *said = child.readAll();
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

void tst_CaptureFile::plantedFileIsNeverFollowed_data()
{
    QTest::addColumn<int>("planted");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("records");      // a recording is made at FILE
    const struct {
        const char *name;
        int planted;
    } rows[] = {
        { "a single link to a missing file", int(TestSupport::Planted::DanglingLink) },
        { "a link to a file", int(TestSupport::Planted::LinkToFile) },
        { "a chain of 41 links", int(TestSupport::Planted::LinkChain) },
        { "a folder", int(TestSupport::Planted::Folder) },
        { "an existing file", int(RegularFile) },
    };
    QTest::newRow("a free name") << int(Nothing) << false << true;
    for (const auto &row : rows) {
        QTest::addRow("%s", row.name) << row.planted << false << false;
        QTest::addRow("%s, --force", row.name) << row.planted << true << (row.planted != int(TestSupport::Planted::Folder));
    }
}

void tst_CaptureFile::plantedFileIsNeverFollowed()
{
    QFETCH(int, planted);
    QFETCH(bool, force);
    QFETCH(bool, records);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared) && QDir().mkdir(dir.filePath(QStringLiteral("own"))));
    QVERIFY(TestSupport::makeSticky(shared));
    const QString victim = dir.filePath(QStringLiteral("own/victim"));
    const QString missing = dir.filePath(QStringLiteral("own/made-through-a-link"));
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Secret);
    }
    const QString file = shared + QStringLiteral("/field.rec");
    if (planted == RegularFile) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("an earlier recording");
    } else if (planted != Nothing) {
        QVERIFY(TestSupport::plant(TestSupport::Planted(planted), file,
                                   planted == int(TestSupport::Planted::DanglingLink) ? missing : victim));
    }
    const QFileInfo before(file);

    QByteArray said;
    const int exitCode = capture(force ? QStringList { file, QStringLiteral("--force") } : QStringList { file }, &said);
    QCOMPARE(exitCode, records ? 0 : 1);
    QFile v(victim);
    QVERIFY(v.open(QIODevice::ReadOnly));
    QCOMPARE(v.readAll(), Secret);
    QVERIFY(!QFileInfo::exists(missing));
    if (records) {
        QVERIFY2(said.contains("receiver-sim: captured "), said.constData());
        QVERIFY(!QFileInfo(file).isSymLink());
        QVERIFY(isRecording(file));
    } else {
        QVERIFY2(said.contains("cannot write " + file.toLocal8Bit()), said.constData());
        if (planted != int(TestSupport::Planted::Folder))
            QVERIFY2(said.contains("already exists (--force replaces it)"), said.constData());
        QCOMPARE(QFileInfo(file).isSymLink(), before.isSymLink());
        QCOMPARE(QFileInfo(file).size(), before.size());
    }
}

// A folder every user can write without the sticky bit lets anyone rename or replace the
// recording: refused before anything is made in it.
void tst_CaptureFile::aFolderEveryoneWritesWithoutStickyIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    QByteArray said;
    QCOMPARE(capture({ dir.filePath(QStringLiteral("field.rec")) }, &said), 1);
    QVERIFY2(said.contains("every user can write it and it is not sticky"), said.constData());
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The recording holds what the segments hold (an NTRIP password among the static parameters), and
// they are not for every user: another local user cannot open it, whatever the umask, even in a
// folder every user can reach.
void tst_CaptureFile::anotherUserCannotReadTheRecording()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0);
    const QString file = dir.filePath(QStringLiteral("field.rec"));
    const mode_t umask = ::umask(0);
    QByteArray said;
    const int exitCode = capture({ file }, &said);
    ::umask(umask);
    QCOMPARE(exitCode, 0);
    QVERIFY(isRecording(file));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0600);
    QCOMPARE(st.st_uid, ::geteuid());

    if (const QString why = TestSupport::whyNoOtherUser(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QByteArray name = QFile::encodeName(file);
    const int opened = TestSupport::asUser(TestSupport::OtherUser, [&name] {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        return fd >= 0 ? 0 : errno;
    });
    QCOMPARE(opened, EACCES);
}

CORVANE_TEST_MAIN_APPLESS(tst_CaptureFile)
#include "tst_capturefile.moc"
