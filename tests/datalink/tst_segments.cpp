#include "TestSupport.h"

#include "device/AttachedSegments.h"
#include "device/DeviceController.h"

#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>

// The eight segment objects and five pointers: unattached behaviour first (the test functions run
// in this order), then attaching in table order, a segment that fails to attach, and the order in
// which the bytes of a request reach the segments.
class tst_Segments : public QObject
{
    Q_OBJECT

private slots:
    void beforeAttachingReadsAreZeroAndWritesDropped();
    void attachAllCreatesTheTableInOrder();
    void oneFailingSegmentLeavesTheOthersAttached();
    void requestBytesAreObservedInProtocolOrder();
    void aRemovedSegmentIsReportedOnceAndFollowedToItsSuccessor();
};

namespace {

struct SegmentInfo
{
    int id = -1;
    int size = -1;
    int mode = -1;
};

SegmentInfo info(int key)
{
    SegmentInfo i;
    shmid_ds ds;
    i.id = shmget(key, 0, 0);
    if (i.id >= 0 && shmctl(i.id, IPC_STAT, &ds) == 0) {
        i.size = static_cast<int>(ds.shm_segsz);
        i.mode = ds.shm_perm.mode & 0777;
    }
    return i;
}

char *pointerOf(Layout::SegmentId id)
{
    switch (id) {
    case Layout::SegmentId::GnssInfo:      return GNSS_Info;
    case Layout::SegmentId::StaticDbPara:  return g_sStaticDbPara;
    case Layout::SegmentId::AccessoryInfo: return g_sAccessoryInfo;
    case Layout::SegmentId::RadioStatus:   return g_sRadioStatus;
    case Layout::SegmentId::MixVariable:   return g_sMixVariable;
    default:                               return nullptr;
    }
}

} // namespace

void tst_Segments::beforeAttachingReadsAreZeroAndWritesDropped()
{
    for (const Layout::Segment &s : Layout::SegmentTable)
        QVERIFY2(!AttachedSegments::isAttached(s.id), s.name);
    TestSupport::WriteRecorder recorder;
    QCOMPARE(AttachedSegments::readByte(Layout::WorkMode), std::uint8_t(0));
    QCOMPARE(AttachedSegments::readInt32(Layout::ElectricQuantity), 0);
    QCOMPARE(AttachedSegments::readFloat32(Layout::BatteryVoltage), 0.0f);
    QCOMPARE(AttachedSegments::readFloat64(Layout::Latitude), 0.0);
    QCOMPARE(AttachedSegments::readString(Layout::DeviceSN), QString());
    QCOMPARE(AttachedSegments::readFlag(Layout::ShutdownFlag1), '\0');
    QVERIFY(!AttachedSegments::writeByte(Layout::WorkMode, '2'));
    QVERIFY(!AttachedSegments::writeText(Layout::EthIP, "10.0.0.1"));
    AttachedSegments::writeFlag(Layout::ChangeWorkMode, '1');
    AttachedSegments::writeFlag(Layout::ChangeSummary, '1');
    QVERIFY(recorder.records().isEmpty());
}

void tst_Segments::attachAllCreatesTheTableInOrder()
{
    TestSupport::removeAllSegments();
    AttachedSegments::attachAll();
    int previousId = -1;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const SegmentInfo i = info(s.key);
        QVERIFY2(i.id >= 0, s.name);
        QCOMPARE(i.size, s.size);
        QCOMPARE(i.mode, 0660);
        // Identifiers grow with each creation in a namespace: they show the order of attaching.
        QVERIFY2(i.id > previousId, s.name);
        previousId = i.id;
        QVERIFY2(AttachedSegments::isAttached(s.id), s.name);
        const int index = static_cast<int>(s.id);
        if (index < 5)
            QCOMPARE(pointerOf(s.id), AttachedSegments::object(s.id).data());
        QCOMPARE(AttachedSegments::object(s.id).key(), s.key);
        QCOMPARE(AttachedSegments::object(s.id).dataSize(), s.size);
    }
    // The pointers and objects reach the segment of their key.
    QVERIFY(AttachedSegments::writeByte(Layout::WorkMode, '2'));
    QCOMPARE(g_sStaticDbPara[Layout::WorkMode.offset], '2');
    AttachedSegments::writeFlag(Layout::ChangeSummary, '1');
    char *change = static_cast<char *>(shmat(info(8004).id, nullptr, 0));
    QVERIFY(change != reinterpret_cast<char *>(-1));
    QCOMPARE(change[Layout::ChangeSummary.offset], '1');
    shmdt(change);
    QCOMPARE(AttachedSegments::readFlag(Layout::ChangeSummary), '1');
}

void tst_Segments::oneFailingSegmentLeavesTheOthersAttached()
{
    TestSupport::removeAllSegments();
    // Something else holds key 2002 with a smaller segment.
    QVERIFY(shmget(2002, 16, IPC_CREAT | 0600) >= 0);
    TestSupport::StdoutCapture out;
    TestSupport::StdoutCapture err(2);
    AttachedSegments::attachAll();
    err.take();
    const QByteArray printed = out.take();
    QVERIFY(printed.contains("shmget failed 2002 113\r\n"));
    QVERIFY(!g_sAccessoryInfo);
    QVERIFY(!AttachedSegments::isAttached(Layout::SegmentId::AccessoryInfo));
    for (const Layout::Segment &s : Layout::SegmentTable) {
        if (s.id != Layout::SegmentId::AccessoryInfo)
            QVERIFY2(AttachedSegments::isAttached(s.id), s.name);
    }
    QVERIFY(GNSS_Info && g_sStaticDbPara && g_sRadioStatus && g_sMixVariable);
    // The accessory fields read as a zero-filled segment; writes to them go nowhere.
    QCOMPARE(AttachedSegments::readInt32(Layout::ElectricQuantity), 0);
    QCOMPARE(AttachedSegments::readByte(Layout::PowerSource), std::uint8_t(0));
    QVERIFY(!AttachedSegments::writeByte(Layout::DifferDataStatus, '0'));
    TestSupport::removeAllSegments();
}

void tst_Segments::requestBytesAreObservedInProtocolOrder()
{
    TestSupport::removeAllSegments();
    AttachedSegments::attachAll();
    TestSupport::WriteRecorder recorder;
    // A work-mode command and a power-off request, as the device controller writes them.
    AttachedSegments::writeByte(Layout::WorkMode, '2');
    AttachedSegments::writeFlag(Layout::ChangeWorkMode, '1');
    AttachedSegments::writeFlag(Layout::ChangeSummary, '1');
    AttachedSegments::writeFlag(Layout::PowerOffEvent, '1');
    AttachedSegments::writeFlag(Layout::KeyEventPending, '1');
    AttachedSegments::writeFlag(Layout::ActionPowerOff, '1');
    AttachedSegments::writeFlag(Layout::ActionSummary, '1');
    AttachedSegments::writeText(Layout::EthIP, "10.0.0.7");
    QCOMPARE(recorder.describe(), QStringList({
        "2001:19591=2", "8004:1=1", "8004:0=1",
        "1983:38=1", "1983:99=1", "8005:11=1", "8005:0=1",
        "2001:9211=10.0.0.7\\x00" }));
}

// The main service removes two segments and, a little later, creates them again. The watchdog tick
// notices at once, says so once, and moves to the new segments as soon as they exist: the sign of
// life reaches the segment the main service looks at, and the values shown are the new ones.
void tst_Segments::aRemovedSegmentIsReportedOnceAndFollowedToItsSuccessor()
{
    TestSupport::removeAllSegments();
    DeviceController device;
    QVERIFY(GNSS_Info && AttachedSegments::isAttached(Layout::SegmentId::IpcArea));
    const int oldIpc = shmget(Layout::segment(Layout::SegmentId::IpcArea).key, 0, 0);
    const int oldGnss = shmget(Layout::segment(Layout::SegmentId::GnssInfo).key, 0, 0);
    QVERIFY(oldIpc >= 0 && oldGnss >= 0);
    QVERIFY(shmctl(oldIpc, IPC_RMID, nullptr) == 0);
    QVERIFY(shmctl(oldGnss, IPC_RMID, nullptr) == 0);

    // Not there yet: reported once, however many ticks pass.
    TestSupport::StdoutCapture waiting;
    device.feedWatchdog();
    device.feedWatchdog();
    const QByteArray told = waiting.take();
    QCOMPARE(told.count("was removed"), 2);
    QVERIFY(told.contains("IpcArea (key 1983) was removed"));
    QVERIFY(told.contains("GnssInfo (key 2000) was removed"));
    QVERIFY(!told.contains("attached again"));

    const auto create = [](Layout::SegmentId id) {
        const Layout::Segment &s = Layout::segment(id);
        const int shmId = shmget(s.key, static_cast<size_t>(s.size), IPC_CREAT | 0660);
        char *base = static_cast<char *>(shmat(shmId, nullptr, 0));
        return base == reinterpret_cast<char *>(-1) ? nullptr : base;
    };
    char *ipc = create(Layout::SegmentId::IpcArea);
    char *gnss = create(Layout::SegmentId::GnssInfo);
    QVERIFY(ipc && gnss);
    const double height = 46.025;
    std::memcpy(gnss + Layout::Height.offset, &height, sizeof height);

    TestSupport::StdoutCapture following;
    device.feedWatchdog();
    const QByteArray followed = following.take();
    QCOMPARE(followed.count("attached again"), 2);
    QCOMPARE(ipc[Layout::WatchdogFeed.offset], '1');
    QCOMPARE(ipc[Layout::WatchdogEvent.offset], '1');
    QCOMPARE(device.getHeightString(), QStringLiteral("46.025"));
    QCOMPARE(GNSS_Info, AttachedSegments::object(Layout::SegmentId::GnssInfo).data());
    // The removed segments were let go, so the system has freed them.
    shmid_ds ds;
    QCOMPARE(shmctl(oldIpc, IPC_STAT, &ds), -1);
    QCOMPARE(shmctl(oldGnss, IPC_STAT, &ds), -1);

    // Nothing more to say on the next tick.
    TestSupport::StdoutCapture quiet;
    device.feedWatchdog();
    QVERIFY(!quiet.take().contains("Segment"));
    shmdt(ipc);
    shmdt(gnss);
    TestSupport::removeAllSegments();
}

CORVANE_TEST_MAIN_APPLESS(tst_Segments)
#include "tst_segments.moc"
