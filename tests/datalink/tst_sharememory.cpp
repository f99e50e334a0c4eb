#include "TestSupport.h"

#include "platform/ShareMemory.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

// CShareMemory against real System V segments in the test's private IPC namespace: creation and
// sharing, the failure messages, the bounded N-bytes copies, the ring buffer and its control area,
// and the permissions new segments get.
class tst_ShareMemory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createsZeroFilledSegmentThatASecondObjectShares();
    void shmgetFailurePrintsBothMessagesAndReturnsNull();
    void nBytesCopiesAreBoundedByTheDataSize();
    void flagBytesOutsideTheAreaAreDropped();

    void ringFillToFullAndEmptyAgain();
    void ringReadAcrossTheWrap();
    void ringWriteEndingExactlyAtTheEndWraps();
    void ringWriteIntoFullBufferDropsTheOldest();
    void ringControlWordsAreAlignedAndInsideTheSegment_data();
    void ringControlWordsAreAlignedAndInsideTheSegment();
    void ringOpenDiscardsOldContents();
    void ringCallsOnAPlainAreaDoNothing();

    void permissions_data();
    void permissions();
    void existingSegmentKeepsItsPermissions();
    void segmentsOfTheMainServicesUser_data();
    void segmentsOfTheMainServicesUser();
    void aSegmentMadeHereGoesToTheMainServicesUser();

private:
    static int segmentSize(int key);
    static void removeKey(int key);
    // The four control words of a ring opened with data size `size`.
    static const std::int32_t *control(const CShareMemory &ring);
};

// Keys that no segment of the layout uses.
constexpr int RingKey = 4711;
constexpr int PlainKey = 4712;

int tst_ShareMemory::segmentSize(int key)
{
    shmid_ds ds;
    const int id = shmget(key, 0, 0);
    if (id < 0 || shmctl(id, IPC_STAT, &ds) != 0)
        return -1;
    return static_cast<int>(ds.shm_segsz);
}

void tst_ShareMemory::removeKey(int key)
{
    const int id = shmget(key, 0, 0);
    if (id >= 0)
        shmctl(id, IPC_RMID, nullptr);
}

const std::int32_t *tst_ShareMemory::control(const CShareMemory &ring)
{
    return reinterpret_cast<const std::int32_t *>(ring.data()
                                                  + CShareMemory::ringControlOffset(ring.dataSize()));
}

void tst_ShareMemory::init()
{
    TestSupport::removeAllSegments();
    removeKey(RingKey);
    removeKey(PlainKey);
    qunsetenv("CORVANE_SHM_MODE");
    qputenv("CORVANE_SEGMENT_OWNER", "");
}

void tst_ShareMemory::cleanup()
{
    init();
}

void tst_ShareMemory::createsZeroFilledSegmentThatASecondObjectShares()
{
    CShareMemory first;
    char *a = first.InitShareMemory(128, 1, 8004);
    QVERIFY(a);
    QCOMPARE(first.data(), a);
    QCOMPARE(segmentSize(8004), 128);
    QCOMPARE(QByteArray(a, 128), QByteArray(128, '\0'));

    CShareMemory second;
    char *b = second.InitShareMemory(128, 1, 8004);
    QVERIFY(b);
    first.WriteCommShM('1', 0);
    first.WriteCommShM('7', 127);
    char seen = 0;
    QCOMPARE(second.ReadCommShM(&seen, 127), 1);
    QCOMPARE(seen, '7');
    QCOMPARE(b[0], '1');
    // And back the other way; mode 1 leaves the contents of an existing segment alone.
    second.WriteCommShM('2', 64);
    QCOMPARE(a[64], '2');
    CShareMemory third;
    QCOMPARE(third.InitShareMemory(128, 1, 8004)[0], '1');
}

void tst_ShareMemory::shmgetFailurePrintsBothMessagesAndReturnsNull()
{
    // An existing segment smaller than the request makes shmget fail.
    QVERIFY(shmget(8005, 64, IPC_CREAT | 0600) >= 0);
    CShareMemory shm;
    TestSupport::StdoutCapture out;
    TestSupport::StdoutCapture err(2);
    char *p = shm.InitShareMemory(128, 1, 8005);
    const QByteArray errors = err.take();
    const QByteArray printed = out.take();
    QVERIFY(!p);
    QVERIFY(!shm.data());
    QVERIFY2(errors.startsWith("shmget: "), errors.constData());
    QCOMPARE(printed, QByteArray("shmget failed 8005 128\r\n"));

    // The unattached object answers without touching memory.
    QCOMPARE(shm.WriteCommShM('1', 0), 1);
    char c = 'x';
    QCOMPARE(shm.ReadCommShM(&c, 0), 1);
    QCOMPARE(c, '\0');
    char buf[8] = {};
    QCOMPARE(shm.WriteNBytesCommShM(buf, 8), 1);
    QCOMPARE(shm.ReadNBytesCommShM(buf, 8), 1);
}

void tst_ShareMemory::nBytesCopiesAreBoundedByTheDataSize()
{
    CShareMemory shm;
    char *base = shm.InitShareMemory(100, 1, PlainKey);
    QVERIFY(base);
    // The kernel maps whole pages, so bytes past the 100 are addressable: they must stay zero.
    QByteArray src(500, '\0');
    for (int i = 0; i < src.size(); ++i)
        src[i] = static_cast<char>('A' + i % 26);
    QCOMPARE(shm.WriteNBytesCommShM(src.data(), 500), 1);
    QCOMPARE(QByteArray(base, 100), src.left(100));
    QCOMPARE(QByteArray(base + 100, 100), QByteArray(100, '\0'));

    QByteArray dst(500, '#');
    QCOMPARE(shm.ReadNBytesCommShM(dst.data(), 500), 1);
    QCOMPARE(dst.left(100), src.left(100));
    QCOMPARE(dst.mid(100), QByteArray(400, '#'));

    // Short and negative counts.
    QByteArray three(3, '#');
    shm.ReadNBytesCommShM(three.data(), 3);
    QCOMPARE(three, QByteArray("ABC"));
    QCOMPARE(shm.WriteNBytesCommShM(src.data(), -5), 1);
    QCOMPARE(QByteArray(base, 100), src.left(100));
}

void tst_ShareMemory::flagBytesOutsideTheAreaAreDropped()
{
    CShareMemory shm;
    char *base = shm.InitShareMemory(100, 1, PlainKey);
    QVERIFY(base);
    shm.WriteCommShM('1', 100);
    shm.WriteCommShM('1', -1);
    QCOMPARE(base[100], '\0');
    char c = 'x';
    shm.ReadCommShM(&c, 100);
    QCOMPARE(c, '\0');
}

void tst_ShareMemory::ringFillToFullAndEmptyAgain()
{
    CShareMemory ring;
    QVERIFY(ring.InitShareMemory(8, 0, RingKey));
    QCOMPARE(ring.RingBufferStatus(), 0);
    QCOMPARE(ring.ShMRingBufferSpaceLen(), 8);

    char in[] = "ABCDEFGH";
    QCOMPARE(ring.WriteShMRingBuffer(in, 8), 8);
    QCOMPARE(ring.RingBufferStatus(), 1);
    QCOMPARE(ring.ShMRingBufferDataLen(), 8);
    QCOMPARE(ring.ShMRingBufferSpaceLen(), 0);
    const std::int32_t *words = control(ring);
    QCOMPARE(words[0], 0);      // write position
    QCOMPARE(words[1], 0);      // read position
    QCOMPARE(words[2], ~0);     // write wrap flag inverted
    QCOMPARE(words[3], 0);

    char out[16] = {};
    QCOMPARE(ring.ReadShMRingBuffer(out, 16), 8);
    QCOMPARE(QByteArray(out, 8), QByteArray("ABCDEFGH"));
    QCOMPARE(ring.RingBufferStatus(), 0);
    QCOMPARE(ring.ReadShMRingBuffer(out, 16), 0);
}

void tst_ShareMemory::ringReadAcrossTheWrap()
{
    CShareMemory ring;
    QVERIFY(ring.InitShareMemory(8, 0, RingKey));
    char fill[] = "abcdef";
    char out[16] = {};
    QCOMPARE(ring.WriteShMRingBuffer(fill, 6), 6);
    QCOMPARE(ring.ReadShMRingBuffer(out, 6), 6);
    // Three unread bytes at positions 6, 7 and 0.
    char three[] = "XYZ";
    QCOMPARE(ring.WriteShMRingBuffer(three, 3), 3);
    QCOMPARE(ring.RingBufferStatus(), 2);
    QCOMPARE(ring.ShMRingBufferDataLen(), 3);
    const std::int32_t *words = control(ring);
    QCOMPARE(words[0], 1);
    const std::int32_t readWrapBefore = words[3];

    std::memset(out, 0, sizeof out);
    QCOMPARE(ring.ReadShMRingBuffer(out, 10), 3);
    QCOMPARE(QByteArray(out, 3), QByteArray("XYZ"));
    QCOMPARE(words[1], 1);
    QCOMPARE(words[3], ~readWrapBefore);
    QCOMPARE(ring.RingBufferStatus(), 0);
}

void tst_ShareMemory::ringWriteEndingExactlyAtTheEndWraps()
{
    CShareMemory ring;
    QVERIFY(ring.InitShareMemory(8, 0, RingKey));
    char five[] = "12345";
    char out[8];
    ring.WriteShMRingBuffer(five, 5);
    ring.ReadShMRingBuffer(out, 5);
    const std::int32_t *words = control(ring);
    char three[] = "678";
    QCOMPARE(ring.WriteShMRingBuffer(three, 3), 3);
    QCOMPARE(words[0], 0);
    QCOMPARE(words[2], ~0);
    QCOMPARE(ring.RingBufferStatus(), 2);
    QCOMPARE(ring.ShMRingBufferDataLen(), 3);
    // The read that ends exactly at the end wraps as well.
    QCOMPARE(ring.ReadShMRingBuffer(out, 3), 3);
    QCOMPARE(QByteArray(out, 3), QByteArray("678"));
    QCOMPARE(words[1], 0);
    QCOMPARE(words[3], ~0);
    QCOMPARE(ring.RingBufferStatus(), 0);
}

void tst_ShareMemory::ringWriteIntoFullBufferDropsTheOldest()
{
    CShareMemory ring;
    QVERIFY(ring.InitShareMemory(8, 0, RingKey));
    char first[] = "ABCDEFGH";
    char more[] = "ij";
    ring.WriteShMRingBuffer(first, 8);
    QCOMPARE(ring.WriteShMRingBuffer(more, 2), 2);
    QCOMPARE(ring.RingBufferStatus(), 1);
    char out[8];
    QCOMPARE(ring.ReadShMRingBuffer(out, 8), 8);
    QCOMPARE(QByteArray(out, 8), QByteArray("CDEFGHij"));
    // A write longer than the buffer writes one buffer's worth.
    char big[] = "0123456789";
    QCOMPARE(ring.WriteShMRingBuffer(big, 10), 8);
}

void tst_ShareMemory::ringControlWordsAreAlignedAndInsideTheSegment_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("multiple of 4") << 8;
    QTest::newRow("one over") << 13;
    QTest::newRow("three over") << 15;
    QTest::newRow("odd, larger") << 113;
}

void tst_ShareMemory::ringControlWordsAreAlignedAndInsideTheSegment()
{
    QFETCH(int, size);
    CShareMemory ring;
    char *base = ring.InitShareMemory(size, 0, RingKey);
    QVERIFY(base);
    QCOMPARE(segmentSize(RingKey), size + CShareMemory::RingControlBytes);
    const int offset = CShareMemory::ringControlOffset(size);
    QVERIFY(offset >= size);
    QCOMPARE(offset % 4, 0);
    QVERIFY(offset + 16 <= size + CShareMemory::RingControlBytes);

    // Filling the whole data area leaves the control words alone, and the words say "full".
    QByteArray data(size, 'd');
    QCOMPARE(ring.WriteShMRingBuffer(data.data(), size), size);
    const std::int32_t *words = control(ring);
    QCOMPARE(words[0], 0);
    QCOMPARE(words[1], 0);
    QCOMPARE(words[2], ~0);
    QCOMPARE(words[3], 0);
    QCOMPARE(ring.ShMRingBufferDataLen(), size);
    QByteArray out(size, '\0');
    QCOMPARE(ring.ReadShMRingBuffer(out.data(), size), size);
    QCOMPARE(out, data);
}

void tst_ShareMemory::ringOpenDiscardsOldContents()
{
    CShareMemory plain;
    char *p = plain.InitShareMemory(28, 1, RingKey);
    QVERIFY(p);
    std::memset(p, 0x5a, 28);
    CShareMemory ring;
    char *r = ring.InitShareMemory(8, 0, RingKey);
    QVERIFY(r);
    QCOMPARE(QByteArray(r, 28), QByteArray(28, '\0'));
    QCOMPARE(ring.RingBufferStatus(), 0);
}

void tst_ShareMemory::ringCallsOnAPlainAreaDoNothing()
{
    CShareMemory shm;
    char *base = shm.InitShareMemory(64, 1, PlainKey);
    QVERIFY(base);
    std::memset(base, 'p', 64);
    char buf[16];
    std::memset(buf, 'b', sizeof buf);
    QCOMPARE(shm.WriteShMRingBuffer(buf, 16), 0);
    QCOMPARE(shm.ReadShMRingBuffer(buf, 16), 0);
    QCOMPARE(QByteArray(buf, 16), QByteArray(16, 'b'));
    QCOMPARE(QByteArray(base, 64), QByteArray(64, 'p'));
}

void tst_ShareMemory::permissions_data()
{
    QTest::addColumn<QByteArray>("setting");   // empty: not set
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("complains");
    QTest::newRow("default") << QByteArray() << 0660 << false;
    QTest::newRow("empty") << QByteArray("") << 0660 << false;
    QTest::newRow("others may read") << QByteArray("0664") << 0664 << false;
    // Every user could write the flags, and no panel would trust the segment.
    QTest::newRow("every user writes") << QByteArray("0666") << 0660 << true;
    QTest::newRow("others write only") << QByteArray("0662") << 0660 << true;
    QTest::newRow("owner only, no leading 0") << QByteArray("600") << 0600 << false;
    QTest::newRow("not octal") << QByteArray("0668") << 0660 << true;
    QTest::newRow("words") << QByteArray("world") << 0660 << true;
    QTest::newRow("too large") << QByteArray("01666") << 0660 << true;
    // One rule for blanks and signs wherever they stand: only octal digits make a mode.
    QTest::newRow("trailing text") << QByteArray("0666 ") << 0660 << true;
    QTest::newRow("leading blank") << QByteArray(" 0666") << 0660 << true;
    QTest::newRow("leading tab") << QByteArray("\t0666") << 0660 << true;
    QTest::newRow("plus sign") << QByteArray("+0666") << 0660 << true;
    QTest::newRow("minus zero") << QByteArray("-0") << 0660 << true;
    // The panel attaches what it creates: a mode without read and write for the owner is refused.
    QTest::newRow("no permission at all") << QByteArray("0") << 0660 << true;
    QTest::newRow("owner write only") << QByteArray("0200") << 0660 << true;
    QTest::newRow("owner read only") << QByteArray("0400") << 0660 << true;
    QTest::newRow("group and others only") << QByteArray("0066") << 0660 << true;
    QTest::newRow("owner only, executable") << QByteArray("0700") << 0700 << false;
}

void tst_ShareMemory::permissions()
{
    QFETCH(QByteArray, setting);
    QFETCH(int, mode);
    QFETCH(bool, complains);
    if (!setting.isNull())
        qputenv("CORVANE_SHM_MODE", setting);
    TestSupport::StdoutCapture out;
    CShareMemory shm;
    QVERIFY(shm.InitShareMemory(128, 1, 8004));
    const QByteArray printed = out.take();
    QCOMPARE(TestSupport::segmentMode(8004), mode);
    QCOMPARE(printed.contains("CORVANE_SHM_MODE"), complains);
}

void tst_ShareMemory::existingSegmentKeepsItsPermissions()
{
    // Created first by the main service with its own mode; attaching changes nothing.
    QVERIFY(shmget(8004, 128, IPC_CREAT | 0640) >= 0);
    qputenv("CORVANE_SHM_MODE", "0664");
    CShareMemory shm;
    QVERIFY(shm.InitShareMemory(128, 1, 8004));
    QCOMPARE(TestSupport::segmentMode(8004), 0640);
}

void tst_ShareMemory::segmentsOfTheMainServicesUser_data()
{
    QTest::addColumn<unsigned>("maker");        // the user that made the segment
    QTest::addColumn<QByteArray>("setting");    // CORVANE_SEGMENT_OWNER
    QTest::addColumn<bool>("attached");
    QTest::addColumn<bool>("complains");        // about the setting
    const unsigned other = TestSupport::OtherUser;
    QTest::newRow("no setting") << other << QByteArray() << false << false;
    QTest::newRow("its id") << other << QByteArray("4242") << true << false;
    QTest::newRow("its id, blanks around") << other << QByteArray(" 4242 ") << true << false;
    QTest::newRow("another user's id") << other << QByteArray("4243") << false << false;
    QTest::newRow("its name") << 65534u << QByteArray("nobody") << true << false;
    QTest::newRow("a name nobody has") << other << QByteArray("no-such-user-here") << false << true;
    QTest::newRow("not a user") << other << QByteArray("4242,0") << false << true;
}

// A main service under a user of its own: its segments are obeyed once the setting names that
// user, by id or by name, and only then; a setting that names nobody is said and trusts no one more.
void tst_ShareMemory::segmentsOfTheMainServicesUser()
{
    QFETCH(unsigned, maker);
    QFETCH(QByteArray, setting);
    QFETCH(bool, attached);
    QFETCH(bool, complains);
    if (const QString why = TestSupport::whyNoOtherUser(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QCOMPARE(TestSupport::createSegmentAs(maker, PlainKey, 128, 0660), 0);
    qputenv("CORVANE_SEGMENT_OWNER", setting);
    TestSupport::StdoutCapture out;
    CShareMemory shm;
    QCOMPARE(shm.InitShareMemory(128, 1, PlainKey) != nullptr, attached);
    const QByteArray printed = out.take();
    QCOMPARE(printed.contains("CORVANE_SEGMENT_OWNER=" + setting + " "), complains);
    QCOMPARE(printed.contains("Segment key " + QByteArray::number(PlainKey) + " is not trusted (owner uid "
                              + QByteArray::number(maker)), !attached);
}

// The panel comes up before a main service of another user: the segment it makes is that user's
// (who can then use it with the default mode), and still one the panel trusts.
void tst_ShareMemory::aSegmentMadeHereGoesToTheMainServicesUser()
{
    if (const QString why = TestSupport::whyNoOtherUser(); !why.isEmpty())
        QSKIP(qPrintable(why));
    qputenv("CORVANE_SEGMENT_OWNER", "nobody");
    TestSupport::StdoutCapture out;
    CShareMemory shm;
    QVERIFY(shm.InitShareMemory(128, 1, PlainKey));
    QCOMPARE(out.take(), QByteArray());
    shmid_ds ds {};
    QCOMPARE(shmctl(shmget(PlainKey, 0, 0), IPC_STAT, &ds), 0);
    QCOMPARE(unsigned(ds.shm_perm.uid), 65534u);
    QCOMPARE(unsigned(ds.shm_perm.cuid), unsigned(::geteuid()));
    QCOMPARE(int(ds.shm_perm.mode & 0777), 0660);
    // That user reaches it.
    QCOMPARE(TestSupport::asUser(65534, [] {
                 const int id = shmget(PlainKey, 0, 0);
                 void *base = id < 0 ? reinterpret_cast<void *>(-1) : shmat(id, nullptr, 0);
                 return base == reinterpret_cast<void *>(-1) ? errno : 0;
             }), 0);
}

CORVANE_TEST_MAIN_APPLESS(tst_ShareMemory)
#include "tst_sharememory.moc"
