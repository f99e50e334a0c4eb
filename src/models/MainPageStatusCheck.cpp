/*
 * Turns raw readings of the DeviceController into property values for QML. A timer tick enters
 * onCheck(), which has MainStatus name the groups due at tickCount, and runChecks() then runs
 * those that the active state or the hidden bits let through. Each check fetches the controller
 * anew, has MainStatus map codes to enumeration values where that is needed, and publishes through
 * a writer. The writers signal on equal values too, so a check that should stay quiet compares
 * first, and the others signal on each run. setActive() and setHiddenChecks() steer the timer, and
 * activation also runs checks outside the schedule.
 */
#include "models/MainPageStatusCheck.h"

#include "platform/Utilities.h"
// The registration stays on line 5: the helper's name carries it (MainPageStatusCheck5).
QUARVELIN_QUICK_CONTROL_REGISTER(MainPageStatusCheck)

#include "core/MainStatus.h"
#include "process/Application.h"

namespace {

// Every check that is not a HiddenCheck.
constexpr int OtherChecks = 1 << 16;
// OtherChecks lies far above the HiddenCheck bits, so one int carries both: 65536 + 1 + 2 + 4 + 8
// = 65551. A new HiddenCheck has to be added here too, or setHiddenChecks() masks it away and an
// active model never runs it.
constexpr int AllChecks = OtherChecks | MainPageStatusCheck::HC_TIME | MainPageStatusCheck::HC_WORKMODE
        | MainPageStatusCheck::HC_BATTERY | MainPageStatusCheck::HC_POWER_REQUEST;
// Makes every group count as due, for the run on activation that must not wait for the schedule.
constexpr unsigned AllGroups = MainStatus::DataArrow | MainStatus::RecordAndWorkMode | MainStatus::Frequent
        | MainStatus::PowerRequest | MainStatus::Slow;

// Looked up again on each call rather than kept, so a check follows the Application as it is at
// that moment. Callers test the result for null.
DeviceController *device()
{
    Application *app = Application::instance();
    return app ? app->getDeviceController() : nullptr;
}

} // namespace

// The start values are set without signals. A check that compares first signals only if its first
// reading differs from them, so QML has to read the properties initially and not wait for a
// change.
MainPageStatusCheck::MainPageStatusCheck(QObject *parent)
    : BaseQmlStatusCheck(parent),
      m_btStatus(BT_UNCONNECTED),
      m_wfStatus(WF_AP),
      m_acvStatus(ACV_OFF),
      m_gprsStatus(GPRS_SIG_NO),
      m_wmStatus(WM_BASE),
      m_dtStatus(DT_MOBILE_NET),
      m_stStatus(ST_INVALID),
      m_dtsStatus(DTS_OFF),
      m_uDiskStatus(UDISK_OFF),
      m_bttStatus(BTT_NORMAL),
      m_svNumInUse(0),
      m_svNum(0),
      m_svGPSNum(0),
      m_svGLONum(0),
      m_svBDSNum(0),
      m_svGALNum(0),
      m_svQZSSNum(0),
      m_svSBASNum(0),
      m_svIRNSSNum(0),
      m_bttValue(0),
      m_powerSource(0),
      m_mainTemp(0),
      m_oemTemp(0),
      m_usedCapacity(0),
      tickCount(0),
      dataBlinkCount(0)
{
}

// ---- Property writers: store and signal, changed or not

void MainPageStatusCheck::setBtStatus(BTStatus status) { m_btStatus = status; emit btStatusChanged(); }
void MainPageStatusCheck::setWfStatus(WIFIStatus status) { m_wfStatus = status; emit wfStatusChanged(); }
void MainPageStatusCheck::setAcvStatus(ArchiveStatus status) { m_acvStatus = status; emit acvStatusChanged(); }
void MainPageStatusCheck::setGprsStatus(GPRSStatus status) { m_gprsStatus = status; emit gprsStatusChanged(); }
void MainPageStatusCheck::setWmStatus(WorkModeStatus status) { m_wmStatus = status; emit wmStatusChanged(); }
void MainPageStatusCheck::setDtStatus(DataLinkStatus status) { m_dtStatus = status; emit dtStatusChanged(); }
void MainPageStatusCheck::setStStatus(SolutionTypeStatus status) { m_stStatus = status; emit stStatusChanged(); }
void MainPageStatusCheck::setDtsStatus(DataTransStatus status) { m_dtsStatus = status; emit dtsStatusChanged(); }
void MainPageStatusCheck::setUSBDiskStatus(USBDiskStatus status) { m_uDiskStatus = status; emit udiskStatusChanged(); }
void MainPageStatusCheck::setBttStatus(BatteryStatus status) { m_bttStatus = status; emit bttStatusChanged(); }
// The total in use and the seven constellation counts share svUStatusChanged(), so a handler can't
// tell which one changed and may run up to eight times in one satellite check.
void MainPageStatusCheck::setSvNumInUse(int count) { m_svNumInUse = count; emit svUStatusChanged(); }
void MainPageStatusCheck::setSvNum(int count) { m_svNum = count; emit svStatusChanged(); }
void MainPageStatusCheck::setsvGPSNum(int count) { m_svGPSNum = count; emit svUStatusChanged(); }
void MainPageStatusCheck::setsvGLONum(int count) { m_svGLONum = count; emit svUStatusChanged(); }
void MainPageStatusCheck::setsvBDSNum(int count) { m_svBDSNum = count; emit svUStatusChanged(); }
void MainPageStatusCheck::setsvGALNum(int count) { m_svGALNum = count; emit svUStatusChanged(); }
void MainPageStatusCheck::setsvQZSSNum(int count) { m_svQZSSNum = count; emit svUStatusChanged(); }
void MainPageStatusCheck::setsvSBASNum(int count) { m_svSBASNum = count; emit svUStatusChanged(); }
void MainPageStatusCheck::setsvIRNSSNum(int count) { m_svIRNSSNum = count; emit svUStatusChanged(); }
void MainPageStatusCheck::setBttValue(int percent) { m_bttValue = percent; emit bttValueChanged(); }
// Shares the signal of the charge: a handler of bttValueChanged() has to read both values.
void MainPageStatusCheck::setPowerSource(int code) { m_powerSource = code; emit bttValueChanged(); }
void MainPageStatusCheck::setDataLinkDesc(const QString &text) { m_dataLinkDesc = text; emit dataLinkDescChanged(); }
void MainPageStatusCheck::setTimeString(const QString &text) { m_timeString = text; emit timeStringChanged(); }
void MainPageStatusCheck::setMainTemperature(float celsius) { m_mainTemp = celsius; emit mainTempChanged(); }
void MainPageStatusCheck::setOEMTemperature(float celsius) { m_oemTemp = celsius; emit oemTempChanged(); }
void MainPageStatusCheck::setUsedCapacity(float used) { m_usedCapacity = used; emit usedCapacityChanged(); }

// ---- The tick

void MainPageStatusCheck::onCheck()
{
    const int c = tickCount;
    // m_hiddenChecks never holds the OtherChecks bit, so an inactive model skips the arrow,
    // satellite, link and storage checks even when their groups are due.
    runChecks(MainStatus::groupsForTick(c), m_active ? AllChecks : m_hiddenChecks);
    // Advanced only after the checks, because onRecordStatusCheck() reads tickCount and must see
    // the tick being run.
    tickCount = MainStatus::nextTick(c);
    m_checkedOnce = true;
}

// A check runs only if its group is due and its bit is selected. Checks with a HiddenCheck bit of
// their own are tested apart from the others in the same group, so they can go on alone while the
// page is hidden.
void MainPageStatusCheck::runChecks(unsigned groups, int checks)
{
    const bool others = checks & OtherChecks;
    if ((groups & MainStatus::DataArrow) && others)
        onDataStatusCheck();
    if (groups & MainStatus::RecordAndWorkMode) {
        if (others)
            onRecordStatusCheck();
        if (checks & HC_WORKMODE)
            onWorkModeCheck();
    }
    if (groups & MainStatus::Frequent) {
        if (checks & HC_TIME)
            onTimeCheck();
        if (others) {
            onSatNumCheck();
            onGPRSStatusCheck();
            onWifiStatusCheck();
            onBTStatusCheck();
            onSolTypeCheck();
        }
    }
    if ((groups & MainStatus::PowerRequest) && (checks & HC_POWER_REQUEST)) {
        // A non-null controller implies an Application, which is why the emit below uses
        // instance() untested. The signal is repeated at each due check for as long as the status
        // reads 1.
        DeviceController *dc = device();
        if (dc && dc->getSystemPowerStatus() == 1)
            emit Application::instance()->shutdown();
    }
    if (groups & MainStatus::Slow) {
        if (checks & HC_BATTERY)
            onBttStatusCheck();
        if (others) {
            onUSBDiskCheck();
            onTemperatureCheck();
            onDiskCapacityCheck();
        }
    }
}

// An unchanged value does nothing. On activation the hidden checks are left out: with hiddenChecks
// 5 (HC_TIME and HC_BATTERY) the mask is 65551 - 5 = 65546, that is the others, work mode and
// power request. This run neither advances tickCount nor sets m_checkedOnce, so the schedule goes
// on from the same tick.
void MainPageStatusCheck::setActive(bool active)
{
    if (active == m_active)
        return;
    // Stored before updateTimer(), which decides from m_active.
    m_active = active;
    updateTimer();
    // Shown again: what waited is read now, on the tick the schedule stands at. The checks that
    // kept running are current and keep their rhythm (a time check here would be an extra beat),
    // unless the first check is still to come: then everything is read now.
    if (active)
        runChecks(AllGroups, m_checkedOnce ? AllChecks & ~m_hiddenChecks : AllChecks);
    emit activeChanged();
}

void MainPageStatusCheck::setHiddenChecks(int checks)
{
    // Keeps only the four HiddenCheck bits: 65541 becomes 5 and 16 becomes 0. Without the mask,
    // QML could set the OtherChecks bit and keep everything polling while hidden.
    m_hiddenChecks = checks & (AllChecks & ~OtherChecks);
    updateTimer();
}

void MainPageStatusCheck::updateTimer()
{
    // Active, or inactive with at least one hidden check, keeps the timer going. While it is
    // stopped tickCount stands still, so the schedule later resumes where it left off.
    setTimerRunning(m_active || m_hiddenChecks != HC_NONE);
}

// ---- The checks. Without an Application (no device to read) each leaves its properties alone.

void MainPageStatusCheck::onDataStatusCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    MainStatus::ArrowInput in;
    in.differData = dc->getDifferDataStatus();
    in.workMode = static_cast<quint8>(dc->getWorkMode());
    in.dataLink = static_cast<quint8>(dc->getDataLink());
    // Only the base on a network link looks at its NTRIP server.
    in.ntripServer = (in.workMode == '2' && MainStatus::isNetworkLink(in.dataLink) && in.differData == '1')
            ? dc->getNtripServerStatus() : 0;
    // dataBlinkCount belongs to this instance and carries the arrow's phase from one check to the
    // next; nothing else uses it after construction.
    const MainStatus::ArrowResult result = MainStatus::dataArrow(in, dataBlinkCount);
    if (result.clearFlag && m_showsDataArrow)
        dc->setDifferDataStatus('0');
    setDtsStatus(result.status);
}

void MainPageStatusCheck::onRecordStatusCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    const bool recording = dc->getRecordStatus();
    // Asked for only while recording; otherwise archiveStatus() gets 0.
    const quint8 dataRecord = recording ? dc->getDataRecordStatus() : 0;
    setAcvStatus(MainStatus::archiveStatus(recording, dataRecord, tickCount));
}

void MainPageStatusCheck::onSatNumCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    const int tracked = dc->getSVNum();
    if (tracked != m_svNum)
        setSvNum(tracked);

    // One copy serves both the comparisons and the sum, so the total is formed from the same
    // counts that are published per constellation.
    const DeviceController::stSVSol used = dc->getAllSolSV();
    if (used.gpsNum != m_svGPSNum)
        setsvGPSNum(used.gpsNum);
    if (used.gloNum != m_svGLONum)
        setsvGLONum(used.gloNum);
    if (used.bdsNum != m_svBDSNum)
        setsvBDSNum(used.bdsNum);
    if (used.galNum != m_svGALNum)
        setsvGALNum(used.galNum);
    if (used.qzssNum != m_svQZSSNum)
        setsvQZSSNum(used.qzssNum);
    if (used.sbasNum != m_svSBASNum)
        setsvSBASNum(used.sbasNum);
    if (used.irnssNum != m_svIRNSSNum)
        setsvIRNSSNum(used.irnssNum);

    // For example 8 GPS, 5 GLONASS, 9 BDS and 4 Galileo give 26. The total is published last, so
    // handlers of the constellation signals above still see the previous svNumInUse.
    const int sum = used.gpsNum + used.gloNum + used.bdsNum + used.galNum + used.qzssNum
            + used.sbasNum + used.irnssNum;
    // An empty result means the shown total stays and nothing is signalled.
    if (const std::optional<int> inUse = MainStatus::inUseUpdate(m_svNumInUse, tracked, sum))
        setSvNumInUse(*inUse);
}

void MainPageStatusCheck::onGPRSStatusCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    const bool enabled = dc->isGPRSEnable();
    const quint8 status = dc->getGPRSStatus();
    const quint8 level = dc->getGPRSSignalLevel();
    // All three readings are folded into one value, so a change of level that maps to the same
    // value causes no signal.
    const GPRSStatus value = MainStatus::gprsStatus(enabled, status, level);
    if (value != m_gprsStatus)
        setGprsStatus(value);
}

void MainPageStatusCheck::onWifiStatusCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    const bool enabled = dc->isWifiEnable();
    const int mode = enabled ? static_cast<int>(dc->getWifiMode()) : 0;
    // The connection is queried only when Wi-Fi is on and the mode is not 0. For mode 0
    // wifiStatus() therefore gets false and has to decide by the mode.
    const bool connected = enabled && mode != 0 && dc->isWifiConnected();
    const WIFIStatus value = MainStatus::wifiStatus(enabled, mode, connected);
    if (value != m_wfStatus)
        setWfStatus(value);
}

void MainPageStatusCheck::onBTStatusCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    const bool enabled = dc->isBTEnable();
    const bool connected = enabled && dc->isBTConnected();
    const BTStatus value = MainStatus::btStatus(enabled, connected);
    if (value != m_btStatus)
        setBtStatus(value);
}

void MainPageStatusCheck::onBttStatusCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    const int percent = dc->getElectricQuantity();
    const int source = dc->getPowerSource();
    // Source first, then charge: each signals bttValueChanged(), and at the second signal both
    // values are current.
    setPowerSource(source);
    setBttValue(percent);
}

void MainPageStatusCheck::onWorkModeCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    // A code that maps to no work mode leaves the last one in place.
    if (const std::optional<WorkModeStatus> mode = MainStatus::workModeStatus(static_cast<quint8>(dc->getWorkMode())))
        setWmStatus(*mode);

    if (const std::optional<DataLinkStatus> link = MainStatus::dataLinkStatus(static_cast<quint8>(dc->getDataLink()))) {
        // The description is set before the link, so a handler of dtStatusChanged() that sees
        // DT_RADIO already reads the matching text.
        if (*link == DT_RADIO)
            setDataLinkDesc(MainStatus::dataLinkDesc(dc->getRadioProtocolCur(), dc->getRadioChannelCur()));
        setDtStatus(*link);
    }
}

void MainPageStatusCheck::onSolTypeCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    setStStatus(MainStatus::solutionStatus(static_cast<quint8>(dc->getSolType())));
}

void MainPageStatusCheck::onUSBDiskCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    const USBDiskStatus value = MainStatus::usbDiskStatus(dc->getUSBDiskStatus());
    if (value != m_uDiskStatus)
        setUSBDiskStatus(value);
}

void MainPageStatusCheck::onTimeCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    // Set without comparing: the home screen counts these signals as beats, and skipping equal
    // texts would lose some.
    setTimeString(dc->getTimeString());
}

void MainPageStatusCheck::onTemperatureCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    setMainTemperature(dc->getMainTemperatrue());
    setOEMTemperature(dc->getOEMTemperatrue());
}

void MainPageStatusCheck::onDiskCapacityCheck()
{
    DeviceController *dc = device();
    if (!dc)
        return;
    const float total = dc->getTotalCapacity();
    const float free = dc->getFreeCapacity();
    // Derived from two separate readings: a total of 32 with 20.5 free gives 11.5 in use.
    setUsedCapacity(total - free);
}
