#pragma once

// MainPageStatusCheck: the status model behind the status bar, the home screen and the title
// bars. On every tick of its base timer it runs, on a fixed schedule, one check per group of
// properties; each check reads the DeviceController, derives an enumeration value or a number and
// publishes it. The pages each create their own instance (250 ms or 500 ms interval), so several
// run at once, each with its own counters.
//
// Its one write to the receiver: it clears the differential-data flag after showing the arrow,
// and only the model whose page shows that arrow does (showsDataArrow); the other models follow
// the flag without clearing it, so no model takes a flag away from the arrow the operator sees.
//
// A model whose page is out of view (active false) polls only what its page must follow while
// hidden (hiddenChecks) and stops its timer when that is nothing; made active again it checks
// everything else at once, then carries on with its schedule.

#include "models/BaseQmlStatusCheck.h"

#include <QString>

class MainPageStatusCheck : public BaseQmlStatusCheck
{
    Q_OBJECT

public:
    // The enumerations have int as their underlying type, so that any number QML writes into a
    // property is a value of its type (QML does not limit an enum property to its enumerators).
    enum BTStatus : int {
        BT_OFF = 0,
        BT_CONNECTED = 1,
        BT_UNCONNECTED = 2,
    };
    Q_ENUM(BTStatus)

    // The checks produce WF_OFF, WF_COONECTED and WF_UNCONNECTED only; WF_AP is the initial value.
    enum WIFIStatus : int {
        WF_OFF = 0,
        WF_COONECTED = 1,
        WF_UNCONNECTED = 2,
        WF_SIG_NO = 3,
        WF_SIG_1 = 4,
        WF_SIG_2 = 5,
        WF_SIG_3 = 6,
        WF_AP = 7,
    };
    Q_ENUM(WIFIStatus)

    enum ArchiveStatus : int {
        ACV_OFF = 0,
        ACV_ON1 = 1,
        ACV_ON2 = 2,
    };
    Q_ENUM(ArchiveStatus)

    // GPRS_ENABLED is never produced by the checks.
    enum GPRSStatus : int {
        GPRS_ENABLED = 0,
        GPRS_DISABLED = 1,
        GPRS_SIG_NO = 2,
        GPRS_SIG_1 = 3,
        GPRS_SIG_2 = 4,
        GPRS_SIG_3 = 5,
        GPRS_SIG_4 = 6,
        GPRS_SIG_5 = 7,
    };
    Q_ENUM(GPRSStatus)

    enum WorkModeStatus : int {
        WM_BASE = 0,
        WM_STATIC = 1,
        WM_ROVER = 2,
    };
    Q_ENUM(WorkModeStatus)

    enum DataLinkStatus : int {
        DT_NO = 0,
        DT_RADIO = 1,
        DT_MOBILE_NET = 2,
        DT_PLUGIN = 3,
        DT_TW_TRANSMIT = 4,
        DT_BLUETOOTH = 5,
        DT_WIFI = 6,
        DT_CSD = 7,
        DT_BEACON = 8,
        DT_ETHERNET = 9,
        DT_RTX = 10,
    };
    Q_ENUM(DataLinkStatus)

    enum SolutionTypeStatus : int {
        ST_INVALID = 0,
        ST_SINGLE = 1,
        ST_DIFF = 2,
        ST_FIX = 3,
        ST_FLOAT = 4,
        ST_BASE = 5,
        ST_PPP = 6,
        ST_PPP_CONV = 7,
    };
    Q_ENUM(SolutionTypeStatus)

    enum DataTransStatus : int {
        DTS_OFF = 0,
        DTS_UP = 1,
        DTS_DOWN = 2,
    };
    Q_ENUM(DataTransStatus)

    enum USBDiskStatus : int {
        UDISK_OFF = 0,
        UDISK_ON = 1,
    };
    Q_ENUM(USBDiskStatus)

    // No check produces a battery status; the values exist for QML and the writer.
    enum BatteryStatus : int {
        BTT_NORMAL = 0,
        BTT_SAVE = 1,
    };
    Q_ENUM(BatteryStatus)

    // The checks an inactive model keeps running on their usual ticks (a bit set for hiddenChecks):
    // those whose page follows the history of a value rather than only its latest reading, and the
    // main service's power-off request, which one model must watch whatever is in view.
    enum HiddenCheck : int {
        HC_NONE = 0,
        HC_TIME = 1,            // onTimeCheck(): its signal is the home screen's one-second beat
        HC_WORKMODE = 2,        // onWorkModeCheck(): work mode, data link and its description
        HC_BATTERY = 4,         // onBttStatusCheck(): charge and power source
        HC_POWER_REQUEST = 8,   // the power-off request of the main service
    };
    Q_ENUM(HiddenCheck)

    // Bluetooth: off, on and connected, or on and waiting.
    Q_PROPERTY(BTStatus btStatus READ btStatus WRITE setBtStatus NOTIFY btStatusChanged)
    // Wi-Fi: off, connected (an access point counts as connected), or a client not connected.
    Q_PROPERTY(WIFIStatus wfStatus READ wfStatus WRITE setWfStatus NOTIFY wfStatusChanged)
    // Static recording icon: off, or the two frames of the recording animation.
    Q_PROPERTY(ArchiveStatus acvStatus READ acvStatus WRITE setAcvStatus NOTIFY acvStatusChanged)
    // Cellular module: disabled, no connection, or connected with signal level 1..5.
    Q_PROPERTY(GPRSStatus gprsStatus READ gprsStatus WRITE setGprsStatus NOTIFY gprsStatusChanged)
    // Work mode of the receiver (static parameter WorkMode).
    Q_PROPERTY(WorkModeStatus wmStatus READ wmStatus WRITE setWmStatus NOTIFY wmStatusChanged)
    // Data link of the receiver (static parameter DataLink).
    Q_PROPERTY(DataLinkStatus dtStatus READ dtStatus WRITE setDtStatus NOTIFY dtStatusChanged)
    // Solution type of the positioning engine.
    Q_PROPERTY(SolutionTypeStatus stStatus READ stStatus WRITE setStStatus NOTIFY stStatusChanged)
    // Differential-data arrow: off, up (sending) or down (receiving).
    Q_PROPERTY(DataTransStatus dtsStatus READ dtsStatus WRITE setDtsStatus NOTIFY dtsStatusChanged)
    // A USB disk is present.
    Q_PROPERTY(USBDiskStatus uDiskStatus READ udiskStatus WRITE setUSBDiskStatus NOTIFY udiskStatusChanged)
    // Battery state; never set by the checks.
    Q_PROPERTY(BatteryStatus bttStatus READ bttStatus WRITE setBttStatus NOTIFY bttStatusChanged)
    // Satellites used in the solution, at most the number tracked.
    Q_PROPERTY(int svNumInUse READ svNumInUse WRITE setSvNumInUse NOTIFY svUStatusChanged)
    // Satellites tracked.
    Q_PROPERTY(int svNum READ svNum WRITE setSvNum NOTIFY svStatusChanged)
    // Satellites used in the solution, per constellation.
    Q_PROPERTY(int svGPSNum READ svGPSNum WRITE setsvGPSNum NOTIFY svUStatusChanged)
    Q_PROPERTY(int svGLONum READ svGLONum WRITE setsvGLONum NOTIFY svUStatusChanged)
    Q_PROPERTY(int svBDSNum READ svBDSNum WRITE setsvBDSNum NOTIFY svUStatusChanged)
    Q_PROPERTY(int svGALNum READ svGALNum WRITE setsvGALNum NOTIFY svUStatusChanged)
    Q_PROPERTY(int svQZSSNum READ svQZSSNum WRITE setsvQZSSNum NOTIFY svUStatusChanged)
    Q_PROPERTY(int svSBASNum READ svSBASNum WRITE setsvSBASNum NOTIFY svUStatusChanged)
    Q_PROPERTY(int svIRNSSNum READ svIRNSSNum WRITE setsvIRNSSNum NOTIFY svUStatusChanged)
    // Battery charge in percent.
    Q_PROPERTY(int bttValue READ bttValue WRITE setBttValue NOTIFY bttValueChanged)
    // Power source code: 48 ('0') internal battery, anything else external power.
    Q_PROPERTY(int powerSource READ powerSource WRITE setPowerSource NOTIFY bttValueChanged)
    // Radio link description "protocol/channel" (channel with at least 3 digits); kept while
    // another link is in use.
    Q_PROPERTY(QString dataLinkDesc READ DataLinkDesc WRITE setDataLinkDesc NOTIFY dataLinkDescChanged)
    // Time of the status bar; its signal is the home screen's one-second beat.
    Q_PROPERTY(QString timeString READ TimeString WRITE setTimeString NOTIFY timeStringChanged)
    // Main board temperature, degrees Celsius.
    Q_PROPERTY(float mainTemp READ MainTemperature WRITE setMainTemperature NOTIFY mainTempChanged)
    // GNSS board temperature, degrees Celsius.
    Q_PROPERTY(float oemTemp READ OEMTemperature WRITE setOEMTemperature NOTIFY oemTempChanged)
    // Internal storage in use (total minus free), in the units the receiver reports.
    Q_PROPERTY(float usedCapacity READ UsedCapacity WRITE setUsedCapacity NOTIFY usedCapacityChanged)
    // True (the default) while the model's page is on screen: every check runs on its schedule.
    // Set false, only the checks of hiddenChecks run; set true again, the others run at once, then
    // activeChanged() is emitted, so that a page bringing itself up to date reads fresh values.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    // HiddenCheck bits: what keeps running while the model is not active (HC_NONE by default).
    Q_PROPERTY(int hiddenChecks READ hiddenChecks WRITE setHiddenChecks)
    // True (the default) for the model whose data arrow the operator sees: it clears the
    // receiver's data flag after showing it. False: the arrow follows the flag, which stays set.
    Q_PROPERTY(bool showsDataArrow READ showsDataArrow WRITE setShowsDataArrow)

public:
    explicit MainPageStatusCheck(QObject *parent = nullptr);

    // Every writer stores its value and emits the property's signal, changed or not.
    BTStatus btStatus() const { return m_btStatus; }
    void setBtStatus(BTStatus status);
    WIFIStatus wfStatus() const { return m_wfStatus; }
    void setWfStatus(WIFIStatus status);
    ArchiveStatus acvStatus() const { return m_acvStatus; }
    void setAcvStatus(ArchiveStatus status);
    GPRSStatus gprsStatus() const { return m_gprsStatus; }
    void setGprsStatus(GPRSStatus status);
    WorkModeStatus wmStatus() const { return m_wmStatus; }
    void setWmStatus(WorkModeStatus status);
    DataLinkStatus dtStatus() const { return m_dtStatus; }
    void setDtStatus(DataLinkStatus status);
    SolutionTypeStatus stStatus() const { return m_stStatus; }
    void setStStatus(SolutionTypeStatus status);
    DataTransStatus dtsStatus() const { return m_dtsStatus; }
    void setDtsStatus(DataTransStatus status);
    USBDiskStatus udiskStatus() const { return m_uDiskStatus; }
    void setUSBDiskStatus(USBDiskStatus status);
    BatteryStatus bttStatus() const { return m_bttStatus; }
    void setBttStatus(BatteryStatus status);
    int svNumInUse() const { return m_svNumInUse; }
    void setSvNumInUse(int count);
    int svNum() const { return m_svNum; }
    void setSvNum(int count);
    int svGPSNum() const { return m_svGPSNum; }
    void setsvGPSNum(int count);
    int svGLONum() const { return m_svGLONum; }
    void setsvGLONum(int count);
    int svBDSNum() const { return m_svBDSNum; }
    void setsvBDSNum(int count);
    int svGALNum() const { return m_svGALNum; }
    void setsvGALNum(int count);
    int svQZSSNum() const { return m_svQZSSNum; }
    void setsvQZSSNum(int count);
    int svSBASNum() const { return m_svSBASNum; }
    void setsvSBASNum(int count);
    int svIRNSSNum() const { return m_svIRNSSNum; }
    void setsvIRNSSNum(int count);
    int bttValue() const { return m_bttValue; }
    void setBttValue(int percent);
    int powerSource() const { return m_powerSource; }
    void setPowerSource(int code);
    QString DataLinkDesc() const { return m_dataLinkDesc; }
    void setDataLinkDesc(const QString &text);
    QString TimeString() const { return m_timeString; }
    void setTimeString(const QString &text);
    float MainTemperature() const { return m_mainTemp; }
    void setMainTemperature(float celsius);
    float OEMTemperature() const { return m_oemTemp; }
    void setOEMTemperature(float celsius);
    float UsedCapacity() const { return m_usedCapacity; }
    void setUsedCapacity(float used);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    int hiddenChecks() const { return m_hiddenChecks; }
    void setHiddenChecks(int checks);
    bool showsDataArrow() const { return m_showsDataArrow; }
    void setShowsDataArrow(bool shows) { m_showsDataArrow = shows; }

signals:
    void btStatusChanged();
    void wfStatusChanged();
    void acvStatusChanged();
    void gprsStatusChanged();
    void wmStatusChanged();
    void dtStatusChanged();
    void stStatusChanged();
    void dtsStatusChanged();
    void udiskStatusChanged();
    void svUStatusChanged();
    void svStatusChanged();
    void bttStatusChanged();
    void bttValueChanged();
    void dataLinkDescChanged();
    void timeStringChanged();
    void mainTempChanged();
    void oemTempChanged();
    void usedCapacityChanged();
    void activeChanged();

public:
    // One tick: the data arrow on every tick, the other checks on their share of the ticks.
    Q_INVOKABLE void onCheck() override;
    Q_INVOKABLE virtual void onDataStatusCheck();
    Q_INVOKABLE virtual void onRecordStatusCheck();
    Q_INVOKABLE virtual void onSatNumCheck();
    Q_INVOKABLE virtual void onGPRSStatusCheck();
    Q_INVOKABLE virtual void onWifiStatusCheck();
    Q_INVOKABLE virtual void onBTStatusCheck();
    Q_INVOKABLE virtual void onBttStatusCheck();
    Q_INVOKABLE virtual void onWorkModeCheck();
    Q_INVOKABLE virtual void onSolTypeCheck();
    Q_INVOKABLE virtual void onUSBDiskCheck();
    Q_INVOKABLE virtual void onTimeCheck();
    Q_INVOKABLE virtual void onTemperatureCheck();
    Q_INVOKABLE virtual void onDiskCapacityCheck();

private:
    // The checks of `groups` that `checks` selects (HiddenCheck bits, OtherChecks for the rest).
    void runChecks(unsigned groups, int checks);
    void updateTimer();

    BTStatus m_btStatus;
    WIFIStatus m_wfStatus;
    ArchiveStatus m_acvStatus;
    GPRSStatus m_gprsStatus;
    WorkModeStatus m_wmStatus;
    DataLinkStatus m_dtStatus;
    SolutionTypeStatus m_stStatus;
    DataTransStatus m_dtsStatus;
    USBDiskStatus m_uDiskStatus;
    BatteryStatus m_bttStatus;
    int m_svNumInUse;
    int m_svNum;
    int m_svGPSNum;
    int m_svGLONum;
    int m_svBDSNum;
    int m_svGALNum;
    int m_svQZSSNum;
    int m_svSBASNum;
    int m_svIRNSSNum;
    int m_bttValue;
    int m_powerSource;
    QString m_dataLinkDesc;
    QString m_timeString;
    float m_mainTemp;
    float m_oemTemp;
    float m_usedCapacity;

    int tickCount;          // calls of onCheck(), 0..1200000 then 0 again; selects the checks
    int dataBlinkCount;     // checks the data arrow has shown the current flag '1' (or '2' phase)
    bool m_active = true;
    bool m_checkedOnce = false;     // onCheck() has run (the first check comes 10 ms after construction)
    int m_hiddenChecks = HC_NONE;
    bool m_showsDataArrow = true;
};
