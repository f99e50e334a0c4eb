#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include "device/AttachedSegments.h"
#include "platform/PanelScreenshot.h"
#include "platform/SafeFile.h"
#include "process/Application.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <memory>

// SIGUSR1 to a running panel saves the page in front as the operator sees it. The signal goes only
// to this test process or to a panel it started itself, both inside the test's private namespaces.
class tst_PanelScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signalSavesThePageInFront();
    void turnedStackComesOutUpright();
    void unwritableFolderSaysSo_data();
    void unwritableFolderSaysSo();
    void signalBeforeTheWindowSaysSo();
    void aSignalAfterTheListenerIsGoneWaits();
    void folderDefaultsToThePrivateFolder();
    void plantedLinksAtTheNamesAreNeverFollowed_data();
    void plantedLinksAtTheNamesAreNeverFollowed();
    void aFullFolderGivesNotSavedAndNoFile_data();
    void aFullFolderGivesNotSavedAndNoFile();
    void aStormOfSignalsGivesAFewPictures();
    void staleTemporaryFilesAreRemoved();
    void runningPanelAnswersTheSignal();
    void anEarlySignalDoesNotEndThePanel();

private:
    // Starts the panel program itself in place of the harness's panel, saving into the test's folder.
    void startPanelProgram(QProcess *panel);
    // Sends SIGUSR1 to this process and waits for the picture it gives.
    QString signalAndWait(PanelScreenshot &screenshot);

    PanelHarness m_panel;
    std::unique_ptr<QTemporaryDir> m_folder;    // a new one for each test
    QString m_dirPath;
};

namespace {

// Share of pixels that differ by more than a little in any channel.
double differing(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            if (qAbs(qRed(p) - qRed(q)) > 24 || qAbs(qGreen(p) - qGreen(q)) > 24 || qAbs(qBlue(p) - qBlue(q)) > 24)
                ++count;
        }
    }
    return double(count) / (x.width() * x.height());
}

// Whether the process has a handler for SIGUSR1 (the SigCgt mask of /proc/PID/status).
bool catchesSigusr1(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGUSR1 - 1)) & 1;
    }
    return false;
}

QImage blank()
{
    QImage image(400, 240, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace

void tst_PanelScreenshot::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_dirPath = m_folder->path();
    qputenv("CORVANE_SCREENSHOT_DIR", m_dirPath.toLocal8Bit());
    FreshReceiver(m_panel).language('1');
    PanelHarness::setInt32(Layout::SvCount, 12);
    QVERIFY(m_panel.start());
}

void tst_PanelScreenshot::cleanup()
{
    // A tmpfs a failed test left mounted would keep its folder from being removed.
    ::umount2(QFile::encodeName(m_dirPath + QStringLiteral("/small")).constData(), MNT_DETACH);
    m_panel.stop();
    qunsetenv("CORVANE_SCREENSHOT_DIR");
}

QString tst_PanelScreenshot::signalAndWait(PanelScreenshot &screenshot)
{
    QSignalSpy taken(&screenshot, &PanelScreenshot::taken);
    ::kill(::getpid(), SIGUSR1);
    if (!taken.wait(TestSupport::deadline(5000)))
        return QStringLiteral("(no picture)");
    return taken.first().first().toString();
}

// The status page in front; the signal gives one PNG in the folder, with a time-stamped name,
// announced on one line, showing exactly what the window shows.
void tst_PanelScreenshot::signalSavesThePageInFront()
{
    PanelScreenshot screenshot(m_panel.window());
    QVERIFY(screenshot.isListening());
    m_panel.press(Qt::Key_Left);
    QTRY_COMPARE(m_panel.ringIndex(), 5);
    QTRY_VERIFY(m_panel.stackIdle());
    QTest::qWait(300);

    TestSupport::StdoutCapture out;
    const QString file = signalAndWait(screenshot);
    const QByteArray said = out.take();
    QVERIFY2(QFileInfo(file).dir() == QDir(m_dirPath), qPrintable(file));
    QVERIFY(QFileInfo(file).fileName().contains(QRegularExpression(QStringLiteral("^corvane-\\d{8}-\\d{6}-\\d{3}\\.png$"))));
    // Other output (the accelerometer's failures on a machine without one, printed without a
    // line end) may come around the line.
    QCOMPARE(said.count("Screenshot "), 1);
    QVERIFY2(said.contains(QByteArray("Screenshot saved: ") + file.toLocal8Bit() + "\r\n"), said.constData());
    QCOMPARE(QDir(m_dirPath).entryList(QDir::Files).size(), 1);

    const QImage saved(file);
    QCOMPARE(saved.size(), QSize(400, 240));
    // What the operator sees: the window's picture, turned back where the board build turns the stack.
    const bool turnedStack = qRound(m_panel.item(QStringLiteral("stackView"))->property("rotation").toReal()) % 360 != 0;
    const QImage shown = turnedStack ? m_panel.grab().mirrored(true, true) : m_panel.grab();
    QVERIFY(differing(saved, shown) < 0.001);
    QVERIFY(differing(saved, blank()) > 0.02);   // not a blank page
    CHECK_NO_QML_WARNINGS(m_panel);
}

// On the board the stack is turned by 180 degrees; the picture shows the page the right way up,
// as the upright window does.
void tst_PanelScreenshot::turnedStackComesOutUpright()
{
    PanelScreenshot screenshot(m_panel.window());
    QObject *stack = m_panel.item(QStringLiteral("stackView"));
    // Upright first, whichever way this build mounts the stack.
    stack->setProperty("rotation", 0);
    QTest::qWait(300);
    const QImage upright = m_panel.grab();
    stack->setProperty("rotation", 180);
    QTest::qWait(300);
    const QImage turned = m_panel.grab();
    QVERIFY(differing(turned, upright) > 0.02);

    const QImage saved(signalAndWait(screenshot));
    QCOMPARE(saved.size(), QSize(400, 240));
    // Turned glyphs are smoothed a little differently; apart from that the picture is the upright one.
    QVERIFY2(differing(saved, upright) < 0.03, qPrintable(QString::number(differing(saved, upright))));
    QCOMPARE(PanelScreenshot::upright(turned, 180), turned.mirrored(true, true));
    QCOMPARE(PanelScreenshot::upright(turned, -180), turned.mirrored(true, true));
    QCOMPARE(PanelScreenshot::upright(turned, 360), turned);
    QCOMPARE(PanelScreenshot::upright(turned, 12.5), turned);
}

void tst_PanelScreenshot::unwritableFolderSaysSo_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("a file, not a folder") << QStringLiteral("%1/plain-file");
    QTest::newRow("under a file") << QStringLiteral("%1/plain-file/shots");
    QTest::newRow("read-only filesystem") << QStringLiteral("/proc/corvane-shots");
    QTest::newRow("through a link planted above it") << QStringLiteral("%1/shared/planted/shots");
    QTest::newRow("a folder of another user") << QStringLiteral("%1/foreign");
}

// No folder to write to: one clear line, no file, and the panel goes on (a second signal is
// answered too). A folder reached through a link another user planted in a sticky folder on the
// way is none either: nothing is made where the link points.
void tst_PanelScreenshot::unwritableFolderSaysSo()
{
    QFETCH(QString, folder);
    QFile plain(m_dirPath + QStringLiteral("/plain-file"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString shared = m_dirPath + QStringLiteral("/shared");
    const QString elsewhere = m_dirPath + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkdir(shared) && QDir().mkdir(elsewhere));
    QVERIFY(TestSupport::makeSticky(shared));
    QVERIFY(TestSupport::plant(TestSupport::Planted::LinkToFile, shared + QStringLiteral("/planted"), elsewhere));
    const QString dir = folder.contains(QLatin1String("%1")) ? folder.arg(m_dirPath) : folder;
    if (dir.endsWith(QLatin1String("/foreign"))) {
        // Its owner can write it, and could swap the picture between its writing and its naming.
        const QByteArray path = QFile::encodeName(dir);
        QCOMPARE(::mkdir(path.constData(), 0755), 0);
        if (::chown(path.constData(), 65534, 65534) != 0)
            QSKIP("this test cannot give a folder to another user here (it needs root outside a user namespace)");
    }
    qputenv("CORVANE_SCREENSHOT_DIR", dir.toLocal8Bit());
    PanelScreenshot screenshot(m_panel.window());

    for (int i = 0; i < 2; ++i) {
        TestSupport::StdoutCapture out;
        QCOMPARE(signalAndWait(screenshot), QString());
        // Other lines (the accelerometer's failures on a machine without one) may come around it.
        const QByteArray output = out.take();
        const int at = output.indexOf("Screenshot not saved");
        QVERIFY2(at >= 0 && output.indexOf("Screenshot not saved", at + 1) < 0, output.constData());
        const QByteArray said = output.mid(at, output.indexOf('\n', at) + 1 - at);
        QVERIFY2(said.startsWith("Screenshot not saved: cannot write " + dir.toLocal8Bit() + "/corvane-"), said.constData());
        QVERIFY2(said.endsWith("set CORVANE_SCREENSHOT_DIR to a writable folder\r\n"), said.constData());
        if (dir.endsWith(QLatin1String("/foreign")))
            QVERIFY2(said.contains("(the folder " + dir.toLocal8Bit() + " is refused: it belongs to another user)"),
                     said.constData());
    }
    QCOMPARE(QDir(m_dirPath).entryList(QDir::Files), QStringList { QStringLiteral("plain-file") });
    if (dir.endsWith(QLatin1String("/foreign")))
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

// Before the window exists (the panel listens from before its window loads) the signal is answered
// with a line; the window set later is what the next signal saves.
void tst_PanelScreenshot::signalBeforeTheWindowSaysSo()
{
    PanelScreenshot screenshot;
    {
        TestSupport::StdoutCapture out;
        QCOMPARE(signalAndWait(screenshot), QString());
        // Other output (the accelerometer's failures, printed without a line end) may come first.
        const QByteArray said = out.take();
        QCOMPARE(said.count("Screenshot "), 1);
        QVERIFY2(said.contains("Screenshot not saved: the panel has no window\r\n"), said.constData());
    }
    screenshot.setWindow(m_panel.window());
    const QImage saved(signalAndWait(screenshot));
    QCOMPARE(saved.size(), QSize(400, 240));
}

// Once the listener is gone (the panel shutting down), a request waits, held, instead of meeting
// the previous action: the default one would end the panel.
void tst_PanelScreenshot::aSignalAfterTheListenerIsGoneWaits()
{
    {
        PanelScreenshot screenshot(m_panel.window());
        QVERIFY(screenshot.isListening());
    }
    sigset_t held;
    QCOMPARE(pthread_sigmask(SIG_BLOCK, nullptr, &held), 0);
    QVERIFY2(sigismember(&held, SIGUSR1) == 1, "SIGUSR1 is not held after the listener is gone");
    // To this thread, which holds it (a signal to the process could go to a thread that does not).
    QCOMPARE(pthread_kill(pthread_self(), SIGUSR1), 0);
    sigset_t pending;
    QCOMPARE(sigpending(&pending), 0);
    QCOMPARE(sigismember(&pending, SIGUSR1), 1);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    const timespec now {};
    QCOMPARE(sigtimedwait(&usr1, nullptr, &now), SIGUSR1);
}

// Without CORVANE_SCREENSHOT_DIR the pictures go into the folder private to the panel's user
// ($XDG_RUNTIME_DIR/corvane here, in a scratch runtime folder), made 0700 when missing.
void tst_PanelScreenshot::folderDefaultsToThePrivateFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] {
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    });
    const QString scratch = m_dirPath + QStringLiteral("/runtime");
    QCOMPARE(::mkdir(QFile::encodeName(scratch).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch));
    const QString own = scratch + QStringLiteral("/corvane");
    QCOMPARE(QString::fromStdString(SafeFile::privateFolderPath()), own);
    QVERIFY(!QFileInfo::exists(own));
    qunsetenv("CORVANE_SCREENSHOT_DIR");
    QCOMPARE(PanelScreenshot::directory(), own);
    qputenv("CORVANE_SCREENSHOT_DIR", "");
    QCOMPARE(PanelScreenshot::directory(), own);
    PanelScreenshot screenshot(m_panel.window());
    const QString file = signalAndWait(screenshot);
    QCOMPARE(QFileInfo(file).absolutePath(), own);
    QCOMPARE(QImage(file).size(), QSize(400, 240));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(own).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0700);
    qputenv("CORVANE_SCREENSHOT_DIR", "/var/log/panel");
    QCOMPARE(PanelScreenshot::directory(), QStringLiteral("/var/log/panel"));
}

void tst_PanelScreenshot::plantedLinksAtTheNamesAreNeverFollowed_data()
{
    QTest::addColumn<int>("planted");
    QTest::newRow("a single link to a missing file") << int(TestSupport::Planted::DanglingLink);
    QTest::newRow("a link to a file") << int(TestSupport::Planted::LinkToFile);
    QTest::newRow("a chain of more than 40 links") << int(TestSupport::Planted::LinkChain);
}

// Another user plants links in a shared sticky folder at every name the next seconds' pictures
// can take. The picture is saved all the same, under a free name, as a file of its own: what the
// links point to is neither written nor made, and the links stay as they were. The picture must
// come while the names are planted (its name is then the planted one's next), or the test would
// show nothing.
void tst_PanelScreenshot::plantedLinksAtTheNamesAreNeverFollowed()
{
    QFETCH(int, planted);
    const QString shared = m_dirPath + QStringLiteral("/shared");
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(TestSupport::makeSticky(shared));
    QVERIFY(QDir().mkdir(m_dirPath + QStringLiteral("/own")));
    const QString victim = m_dirPath + QStringLiteral("/own/victim");
    const QString missing = m_dirPath + QStringLiteral("/own/made-through-a-link");
    const QByteArray secret = "root's own bytes\n";
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(secret);
    }
    QString target = planted == int(TestSupport::Planted::DanglingLink) ? missing : victim;
    if (planted == int(TestSupport::Planted::LinkChain)) {
        // One chain that every name links into: 42 links from a name to the victim.
        const QString head = shared + QStringLiteral("/chain");
        QVERIFY(TestSupport::plant(TestSupport::Planted::LinkChain, head, victim));
        target = head;
    }
    // A name for every millisecond from now until the names run a few seconds ahead of the clock:
    // that lead is the room to deliver the signal and save, however long the planting took on
    // this machine (a fixed number of names could be used up by a slow planting alone).
    // The names are made cheaply (the date formatted once a second, a plain symlink() each), so
    // that planting outruns the clock in the sanitizer build and under emulation too.
    const int lead = TestSupport::deadline(3000);
    const QDateTime from = QDateTime::currentDateTimeUtc();
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const QByteArray pointsTo = QFile::encodeName(target);
    QByteArray second;      // ".../corvane-yyyyMMdd-HHmmss-" of the second being planted
    qint64 secondOf = -1;
    int links = 0;
    while (links % 100 != 0 || QDateTime::currentMSecsSinceEpoch() - fromMs + lead > links) {
        QVERIFY2(links < 10 * lead, "the names cannot be planted faster than the clock runs");
        const qint64 ms = fromMs + links;
        if (ms / 1000 != secondOf) {
            secondOf = ms / 1000;
            second = QFile::encodeName(shared) + "/corvane-"
                    + QDateTime::fromMSecsSinceEpoch(secondOf * 1000, Qt::UTC).toString(QStringLiteral("yyyyMMdd-HHmmss-")).toLatin1();
        }
        char milliseconds[8];
        std::snprintf(milliseconds, sizeof milliseconds, "%03d.png", int(ms % 1000));
        const QByteArray name = second + QByteArray(milliseconds);
        QVERIFY2(::symlink(pointsTo.constData(), name.constData()) == 0, name.constData());
        ++links;
    }
    const int window = links;
    qputenv("CORVANE_SCREENSHOT_DIR", shared.toLocal8Bit());
    PanelScreenshot screenshot(m_panel.window());

    TestSupport::StdoutCapture out;
    const QString file = signalAndWait(screenshot);
    const QByteArray said = out.take();
    QVERIFY2(said.contains("Screenshot saved: " + file.toLocal8Bit() + "\r\n"), said.constData());
    QCOMPARE(QFileInfo(file).absolutePath(), shared);
    const QRegularExpressionMatch name = QRegularExpression(QStringLiteral("^corvane-(\\d{8}-\\d{6}-\\d{3})(-\\d+)?\\.png$"))
                                                 .match(QFileInfo(file).fileName());
    QVERIFY2(name.hasMatch(), qPrintable(file));
    QDateTime stamp = QDateTime::fromString(name.captured(1), QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    stamp.setTimeSpec(Qt::UTC);
    QVERIFY2(stamp.isValid() && from.msecsTo(stamp) >= 0 && from.msecsTo(stamp) < window,
             qPrintable(QStringLiteral("the picture %1 came after the planted names (%2 ms from %3)")
                                .arg(file).arg(window).arg(from.toString(QStringLiteral("HHmmss-zzz")))));
    QCOMPARE(name.captured(2), QStringLiteral("-2"));
    QVERIFY(!QFileInfo(file).isSymLink());
    QCOMPARE(QImage(file).size(), QSize(400, 240));
    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), secret);
    QVERIFY(!QFileInfo::exists(missing));
    int stillLinks = 0;
    for (const QFileInfo &entry : QDir(shared).entryInfoList({ QStringLiteral("corvane-*") }, QDir::System | QDir::Files))
        stillLinks += entry.isSymLink() && entry.symLinkTarget() == QFileInfo(target).absoluteFilePath();
    QCOMPARE(stillLinks, links);
}

void tst_PanelScreenshot::aFullFolderGivesNotSavedAndNoFile_data()
{
    QTest::addColumn<qint64>("free");
    QTest::newRow("full") << qint64(0);
    QTest::newRow("room for a part of the picture") << qint64(4096);
}

// With the folder's file system full, every signal gives one "not saved" line and leaves no file
// (neither an empty or cut picture nor a temporary file).
void tst_PanelScreenshot::aFullFolderGivesNotSavedAndNoFile()
{
    QFETCH(qint64, free);
    const QString small = m_dirPath + QStringLiteral("/small");
    QVERIFY(QDir().mkdir(small));
    if (const QString why = TestSupport::mountTmpfs(small, 256 * 1024); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(TestSupport::fillUp(small, free));
    qputenv("CORVANE_SCREENSHOT_DIR", small.toLocal8Bit());
    {
        PanelScreenshot screenshot(m_panel.window());
        for (int i = 0; i < 3; ++i) {
            TestSupport::StdoutCapture out;
            QCOMPARE(signalAndWait(screenshot), QString());
            const QByteArray said = out.take();
            QCOMPARE(said.count("Screenshot "), 1);
            QVERIFY2(said.contains("Screenshot not saved: cannot write " + small.toLocal8Bit() + "/corvane-"), said.constData());
        }
    }
    QCOMPARE(QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList { QStringLiteral("filler") });
    QCOMPARE(::umount(QFile::encodeName(small).constData()), 0);
}

// A script that sends SIGUSR1 in a loop: each signal is handled before the next one comes, yet the
// pictures start at least a second apart and the last request is still answered, so 1000 signals
// leave a few PNGs, not 1000.
void tst_PanelScreenshot::aStormOfSignalsGivesAFewPictures()
{
    PanelScreenshot screenshot(m_panel.window());
    QSignalSpy taken(&screenshot, &PanelScreenshot::taken);
    QElapsedTimer storm;
    storm.start();
    for (int i = 0; i < 1000; ++i) {
        ::kill(::getpid(), SIGUSR1);
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY_WITH_TIMEOUT(taken.count() >= 2 && !screenshot.hasWaitingRequest(), TestSupport::deadline(10000));
    const qint64 seconds = storm.elapsed() / 1000;
    const QStringList pictures = QDir(m_dirPath).entryList({ QStringLiteral("corvane-*.png") }, QDir::Files);
    QCOMPARE(pictures.size(), taken.count());
    // One at once and at most one a second after it: n pictures take n - 1 seconds at the least.
    QVERIFY2(pictures.size() <= 2 + seconds, qPrintable(QStringLiteral("%1 pictures in %2 s").arg(pictures.size()).arg(seconds)));
    for (const QList<QVariant> &answer : taken)
        QVERIFY(!answer.first().toString().isEmpty());
}

// A power loss while a picture is written leaves its temporary file; the next picture removes
// those of this program and its user, and only those old enough not to be another panel's at work.
void tst_PanelScreenshot::staleTemporaryFilesAreRemoved()
{
    const QString shared = m_dirPath + QStringLiteral("/shared");
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(TestSupport::makeSticky(shared));
    const auto plant = [&shared](const QString &name, bool old) {
        QFile f(shared + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly) || f.write("half a png") < 0)
            return false;
        f.close();
        const time_t at = static_cast<time_t>(QDateTime::currentSecsSinceEpoch() - (old ? 3600 : 0));
        const struct timespec times[2] = { { at, 0 }, { at, 0 } };
        return ::utimensat(AT_FDCWD, QFile::encodeName(f.fileName()).constData(), times, 0) == 0;
    };
    QVERIFY(plant(QStringLiteral(".corvane-20260101-000000-000.png.part"), true));
    QVERIFY(plant(QStringLiteral(".corvane-20260101-000000-000-2.png.part"), true));
    QVERIFY(plant(QStringLiteral(".corvane-being-written.png.part"), false));
    QVERIFY(plant(QStringLiteral(".other-20260101-000000-000.png.part"), true));
    QVERIFY(plant(QStringLiteral("corvane-20260101-000000-000.png"), true));
    QVERIFY(TestSupport::plant(TestSupport::Planted::DanglingLink, shared + QStringLiteral("/.corvane-link.png.part"),
                               m_dirPath + QStringLiteral("/missing")));
    QStringList kept = { QStringLiteral(".corvane-being-written.png.part"), QStringLiteral(".corvane-link.png.part"),
                         QStringLiteral(".other-20260101-000000-000.png.part"),
                         QStringLiteral("corvane-20260101-000000-000.png") };
    QVERIFY(plant(QStringLiteral(".corvane-foreign.png.part"), true));
    if (::chown(QFile::encodeName(shared + QStringLiteral("/.corvane-foreign.png.part")).constData(), 65534, 65534) == 0)
        kept << QStringLiteral(".corvane-foreign.png.part");
    else
        QVERIFY(QFile::remove(shared + QStringLiteral("/.corvane-foreign.png.part")));
    qputenv("CORVANE_SCREENSHOT_DIR", shared.toLocal8Bit());
    PanelScreenshot screenshot(m_panel.window());

    const QString file = signalAndWait(screenshot);
    QVERIFY2(QFileInfo(file).absolutePath() == shared, qPrintable(file));
    kept << QFileInfo(file).fileName();
    QStringList left = QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    kept.sort();
    QCOMPARE(left, kept);
}

void tst_PanelScreenshot::startPanelProgram(QProcess *panel)
{
    m_panel.stop();
    PanelHarness::setChar(Layout::WatchdogFeed, '0');
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_SCREENSHOT_DIR"), m_dirPath);
    panel->setProcessEnvironment(env);
    panel->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The board build sets the framebuffer platform at start; the command line wins over it.
    panel->start(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane"), { QStringLiteral("-platform"), QStringLiteral("offscreen") });
}

// The panel program itself: started by the test (in its namespaces), it answers SIGUSR1 with a
// picture of its home screen and goes on running.
void tst_PanelScreenshot::runningPanelAnswersTheSignal()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QProcess panel;
    startPanelProgram(&panel);
    QVERIFY(panel.waitForStarted(5000));
    // SIGUSR1 is sent only once the panel catches it (before that it would end the panel); until
    // its window is up it answers that it has none. Under qemu-user /proc shows the emulator's own
    // handlers, every signal caught from the start, so the panel's first watchdog feed, which
    // comes from its running window, says so as well.
    QTRY_VERIFY_WITH_TIMEOUT(catchesSigusr1(panel.processId()) && AttachedSegments::readFlag(Layout::WatchdogFeed) == '1',
                             TestSupport::deadline(20000));
    QByteArray said;
    for (int attempt = 0; attempt < 20 && !said.contains("Screenshot saved: "); ++attempt) {
        ::kill(static_cast<pid_t>(panel.processId()), SIGUSR1);
        const int lines = said.count("Screenshot ");
        QTRY_VERIFY_WITH_TIMEOUT((said += panel.readAllStandardOutput()).count("Screenshot ") > lines,
                                 TestSupport::deadline(10000));
        if (!said.contains("Screenshot saved: "))
            QTest::qWait(500);
    }
    QVERIFY2(said.contains("Screenshot saved: "), said.constData());
    const int at = said.indexOf("Screenshot saved: ") + int(qstrlen("Screenshot saved: "));
    const QString file = QString::fromLocal8Bit(said.mid(at, said.indexOf("\r\n", at) - at));
    const QImage saved(file);
    QCOMPARE(saved.size(), QSize(400, 240));
    QVERIFY(differing(saved, blank()) > 0.02);
    QCOMPARE(panel.state(), QProcess::Running);

    panel.terminate();
    QVERIFY(panel.waitForFinished(TestSupport::deadline(10000)));
}

// A screenshot request while the panel is still starting (right after its first line, before its
// window and before its handler) neither ends the panel nor goes unanswered: one line answers it
// ("no window" while the window is not up yet) and the panel goes on to feed the watchdog.
void tst_PanelScreenshot::anEarlySignalDoesNotEndThePanel()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QProcess panel;
    startPanelProgram(&panel);
    QVERIFY(panel.waitForStarted(5000));
    QByteArray said;
    // At once after the line, not at the next poll of a QTRY: the panel is that quick to go on.
    while (!said.contains("Init\r\n") && panel.waitForReadyRead(TestSupport::deadline(20000)))
        said += panel.readAllStandardOutput();
    QVERIFY2(said.contains("Init\r\n"), said.constData());
    ::kill(static_cast<pid_t>(panel.processId()), SIGUSR1);
    QTRY_VERIFY_WITH_TIMEOUT(AttachedSegments::readFlag(Layout::WatchdogFeed) == '1' || panel.state() != QProcess::Running,
                             TestSupport::deadline(20000));
    QVERIFY2(panel.state() == QProcess::Running, "the signal ended the panel");
    QTRY_VERIFY_WITH_TIMEOUT((said += panel.readAllStandardOutput()).contains("Screenshot "), TestSupport::deadline(10000));
    QCOMPARE(said.count("Screenshot "), 1);
    QVERIFY2(said.contains("Screenshot not saved: the panel has no window\r\n") || said.contains("Screenshot saved: "),
             said.constData());
    QCOMPARE(panel.state(), QProcess::Running);
    panel.terminate();
    QVERIFY(panel.waitForFinished(TestSupport::deadline(10000)));
}

CORVANE_TEST_MAIN_PANEL(tst_PanelScreenshot)
#include "tst_panelscreenshot.moc"
