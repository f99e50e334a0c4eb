#pragma once

// DeviceController: the one object through which the user interface reaches the receiver. It is
// published to QML as the context property `device`; its enumerations are read through the
// registered type (GNSS10.DeviceController.KEY_PRESS_ENTER, ...).
//
// Every invokable method is virtual, and the virtual functions follow QObject's own in a fixed
// order (the order of the groups below); members call each other through these virtual functions
// so that a test double can stand in for any one of them. The methods read and write the shared
// segments afresh on every call and cache nothing.

#include <QObject>
#include <QString>
#include <QVariantList>

class DeviceController : public QObject
{
    Q_OBJECT

public:
    // The enumerations have int as their underlying type: QML may write any number into
    // keyPressIndex, and the code enumerations carry bytes another process writes, so every value
    // that reaches one of them (a byte 0..255, any int) is a value of its type.

    // Key codes every page switches on (KEY_PRESS_NONE is also written by pages to consume a key).
    enum enKeyStatus : int {
        KEY_PRESS_NONE = 0,
        KEY_PRESS_ENTER = 1,
        KEY_PRESS_ESC = 2,
        KEY_PRESS_POWER = 3,
        KEY_PRESS_UP = 4,
        KEY_PRESS_DOWN = 5,
        KEY_PRESS_LEFT = 6,
        KEY_PRESS_RIGHT = 7,
    };
    Q_ENUM(enKeyStatus)

    // The enumerations below carry the character codes the static parameter segment stores.
    enum Language : int {
        LANGUAGE_CHINESE = '0',
        LANGUAGE_ENGLISH = '1',
        LANGUAGE_RUSSIAN = '2',
        LANGUAGE_TURKISH = '3',
        LANGUAGE_SPANISH = '4',
        LANGUAGE_KOREAN = '5',
        LANGUAGE_FRENCH = '6',
        LANGUAGE_PORTUGUESE = '7',
        LANGUAGE_ITALIANO = '8',
    };
    Q_ENUM(Language)

    enum WorkMode : int {
        WORKMODE_STATIC = '0',
        WORKMODE_ROVE = '1',
        WORKMODE_BASE = '2',
    };
    Q_ENUM(WorkMode)

    enum DataLink : int {
        DATALINK_NONE = '0',
        DATALINK_RADIO = '1',
        DATALINK_MOBILE = '2',
        DATALINK_EXT = '3',
        DATALINK_DOUBLE = '4',
        DATALINK_BLUETOOTH = '5',
        DATALINK_WIFI = '6',
        DATALINK_CSD = '7',
        DATALINK_BEACON = '8',
        DATALINK_ETHERNET = '9',
        DATALINK_SLINK = 'A',
        DATALINK_COM = 'B',
        DATALINK_RADIOMOBILE = 'C',
    };
    Q_ENUM(DataLink)

    // There is no '3' and no '6'.
    enum SolutionType : int {
        SOLUTION_NONE = '0',
        SOLUTION_SINGLE = '1',
        SOLUTION_DIF = '2',
        SOLUTION_FIX = '4',
        SOLUTION_FLOAT = '5',
        SOLUTION_BASE = '7',
        SOLUTION_PPP = '8',
        SOLUTION_PPP_CONVERGING = '9',
    };
    Q_ENUM(SolutionType)

    // Satellites used in the solution, per constellation; each count wraps at 256.
    struct stSVSol {
        quint8 gpsNum = 0;
        quint8 gloNum = 0;
        quint8 bdsNum = 0;
        quint8 galNum = 0;
        quint8 qzssNum = 0;
        quint8 sbasNum = 0;     // always 0
        quint8 irnssNum = 0;    // always 0
    };

    // The last key published to the pages; written by the key path and by QML to consume a key.
    Q_PROPERTY(enKeyStatus keyPressIndex READ keyPressIndex WRITE setkeyPressIndex NOTIFY keyStatusChanged)

    explicit DeviceController(QObject *parent = nullptr);
    ~DeviceController() override;

    // Display orientation from the accelerometer: 1 upright (keys as they are), 0 upside down
    // (the key path swaps Up/Down and Left/Right). Not part of the QML interface.
    quint8 orientation() const { return orientationFlag; }
    void setOrientation(quint8 flag) { orientationFlag = flag; }

    // ---- Display panel and orientation
    // Reads the accelerometer and sets the display direction from it (every 500 ms).
    Q_INVOKABLE virtual void controlACC();
    // Binding of a display library the panel does not use: both always report failure.
    Q_INVOKABLE virtual bool screenInit();
    Q_INVOKABLE virtual bool screenDeInit();
    // Display on / off through the LCD device; true when the device took the request.
    Q_INVOKABLE virtual bool screenOn();
    Q_INVOKABLE virtual bool screenOff();
    // Sends the scan direction for the current orientation to the LCD device.
    Q_INVOKABLE virtual void screenControlDirection();
    // One second of the display sleep rule (every 1000 ms).
    Q_INVOKABLE virtual void contolLCDdisplay();

    // ---- Identification texts
    // Stored identification texts (bytes up to the first NUL, decoded as UTF-8).
    Q_INVOKABLE virtual QString getDeviceSN();
    Q_INVOKABLE virtual QString getFirmwareVersion();
    Q_INVOKABLE virtual QString getOEMVersion();

    // ---- Buzzer and power requests
    // Sends a buzzer request to the key device (0x40046b81 warning, 0x40046b83 arm a single beep).
    Q_INVOKABLE virtual void setBuzzerWarningEnable(int ctl_flag);
    // One tick of the single beep: the beep sounds on the third tick after arming.
    Q_INVOKABLE virtual void controlBeep();
    // Power requests to the main service; always true (nothing waits for an answer).
    Q_INVOKABLE virtual bool systemPowerOff();
    Q_INVOKABLE virtual bool systemReboot();
    // 1 when the main service asks the panel to shut down, else 0.
    Q_INVOKABLE virtual int getSystemPowerStatus();

    // ---- Power saving
    // Asks the receiver to enable (action '2') or disable ('1') power saving; always true.
    Q_INVOKABLE virtual bool setPowerSave(bool Enable);
    Q_INVOKABLE virtual bool isPowerSaveEnabled();

    // ---- Factory settings
    Q_INVOKABLE virtual bool restoreFactorySettings();

    // ---- Battery and storage
    // Battery charge in percent, as stored.
    Q_INVOKABLE virtual int getElectricQuantity();
    // The power source byte: 48 ('0') internal battery, anything else external power.
    Q_INVOKABLE virtual int getPowerSource();
    // Battery and external supply voltages in volts; storage capacities; all as stored.
    Q_INVOKABLE virtual float getBatterrVoltage();
    Q_INVOKABLE virtual float getExtPowerVoltage();
    Q_INVOKABLE virtual float getFreeCapacity();
    Q_INVOKABLE virtual float getTotalCapacity();

    // ---- Language
    // The languages offered: every language of the language table (Languages::Files), in its
    // order, from LANGUAGE_CHINESE to LANGUAGE_ITALIANO.
    Q_INVOKABLE virtual QVariantList getLanguageAvailab();
    // A language's own name ("中文", "English", "Русский", ...), the same whatever language the
    // panel speaks; empty for a code outside the table.
    Q_INVOKABLE virtual QString getLanguageName(int code);
    Q_INVOKABLE virtual bool setLanguage(Language language);
    Q_INVOKABLE virtual Language getLanguage();

    // ---- Work mode and data link
    // The work modes offered (rover, base, static) and the data links the receiver offers.
    Q_INVOKABLE virtual QVariantList getWorkModeAvailab();
    Q_INVOKABLE virtual QVariantList getDataLinkAvailab();
    // Stored codes as they are; the setters store the code and raise the work-mode change. With
    // the static parameter segment not attached they write nothing and return false.
    Q_INVOKABLE virtual WorkMode getWorkMode();
    Q_INVOKABLE virtual bool setWorkMode(WorkMode Mode);
    Q_INVOKABLE virtual DataLink getDataLink();
    Q_INVOKABLE virtual bool setDataLink(DataLink Datalink);

    // ---- Time
    // The status bar clock, "08 : 05 : 09" (no time zone applied).
    Q_INVOKABLE virtual QString getTimeString();

    // ---- Solution and satellites
    // The engine's solution status code mapped to a SolutionType (SOLUTION_NONE when unknown).
    Q_INVOKABLE virtual SolutionType getSolType();
    // Satellites tracked, and used in the solution, as stored.
    Q_INVOKABLE virtual int getSVNum();
    Q_INVOKABLE virtual int getSolSVNum();
    // Satellites used in the solution per constellation, from the satellite table.
    Q_INVOKABLE virtual stSVSol getAllSolSV();

    // ---- GNSS board reset
    // ResetFlag 1: cold reset; any other value: hot reset. Always true.
    Q_INVOKABLE virtual bool resetOEM(int ResetFlag);

    // ---- Ephemeris
    // Asks the receiver to clear its stored satellite ephemeris (action 8); always true.
    Q_INVOKABLE virtual bool cleanEphemeris();

    // ---- Recording, differential data, Bluetooth, Wi-Fi, cellular, SIM card and radio
    // Raw status bytes of the accessory segment ('1' data written / USB disk present / traffic).
    Q_INVOKABLE virtual uchar getDataRecordStatus();
    Q_INVOKABLE virtual void setDataRecordStatus(uchar Status);
    Q_INVOKABLE virtual uchar getUSBDiskStatus();
    Q_INVOKABLE virtual uchar getDifferDataStatus();
    // Stores the byte without a flag (the home screen writes '0' back after showing traffic).
    Q_INVOKABLE virtual void setDifferDataStatus(uchar Status);
    // NTRIP server state byte; '4' means the server link is up.
    Q_INVOKABLE virtual uchar getNtripServerStatus();
    Q_INVOKABLE virtual bool isBTEnable();
    Q_INVOKABLE virtual bool isBTConnected();
    Q_INVOKABLE virtual uchar getBTMode();
    Q_INVOKABLE virtual bool isWifiEnable();
    Q_INVOKABLE virtual bool setWifiEnable(bool Enable);
    // 0 access point, 1 client; the setter takes only 0 and 1.
    Q_INVOKABLE virtual uchar getWifiMode();
    Q_INVOKABLE virtual bool setWifiMode(int Mode);
    Q_INVOKABLE virtual uchar getWifiSignalLevel();
    Q_INVOKABLE virtual uchar getWifiConnectStatus();
    // True only when the Wi-Fi client state is '2'.
    Q_INVOKABLE virtual bool isWifiConnected();
    Q_INVOKABLE virtual QString getWifiSSID();
    Q_INVOKABLE virtual QString getWifiIP();
    Q_INVOKABLE virtual bool isGPRSEnable();
    // Cellular connection state ('2' connected) and signal level ('1' to '5'), as stored.
    Q_INVOKABLE virtual uchar getGPRSStatus();
    Q_INVOKABLE virtual uchar getGPRSSignalLevel();
    // '1' (49) internal SIM card, '0' (48) external.
    Q_INVOKABLE virtual uchar getSIMCardUsed();
    Q_INVOKABLE virtual bool selectSIMCard(uchar ID);
    Q_INVOKABLE virtual bool isRadioEnabled();
    Q_INVOKABLE virtual QString getRadioModel();
    // The radio's option lists: its protocols, and the fixed power and baud-rate lists.
    Q_INVOKABLE virtual QVariantList getRadioProtocolAvailable();
    Q_INVOKABLE virtual QVariantList getRadioPowerAvailable();
    Q_INVOKABLE virtual QVariantList getRadioAirBaudRateAvailable();
    Q_INVOKABLE virtual QVariantList getRadioDataBaudRateAvailable();
    // Number of radio channels of a protocol: 60, 120 or 16.
    Q_INVOKABLE virtual uint getRadioChannelAvailable(QString l_Protocol);
    // Current radio settings: the protocol name, and option indexes of power (0 low, 1 mid,
    // 2 high), air and data baud rates; the channel number.
    Q_INVOKABLE virtual QString getRadioProtocolCur();
    Q_INVOKABLE virtual int getRadioPowerCur();
    Q_INVOKABLE virtual int getRadioAirBaudRateCur();
    Q_INVOKABLE virtual int getRadioDataBaudRateCur();
    Q_INVOKABLE virtual uint getRadioChannelCur();
    // The radio fields one by one, without a flag; setRadioParam sets all five and raises the
    // radio change.
    Q_INVOKABLE virtual bool setRadioProtocol(QString Protocol);
    Q_INVOKABLE virtual bool setRadioPower(int powerFlag);
    Q_INVOKABLE virtual bool setRadioAirBaudRate(int BaudRate);
    Q_INVOKABLE virtual bool setRadioDataBaudRate(int BaudRate);
    Q_INVOKABLE virtual bool setRadioChannel(QString Channel);
    Q_INVOKABLE virtual bool setRadioParam(QString Protocol, int Power, QString Channel,
                                           int AirBaudRate, int DataBaudrate);

    // ---- Self-check
    // Asks the receiver to test its modules (action 7); always true.
    Q_INVOKABLE virtual bool startSelfCheck();
    // Module self-check codes: '1' being tested, '2' failed, '3' passed, '8' not available. The
    // GNSS board's reader folds that board's extra codes ('4'..'7') into '2' and '3'.
    Q_INVOKABLE virtual uchar getOEMSelfCheckStatus();
    Q_INVOKABLE virtual uchar getRadioSelfCheckStatus();
    Q_INVOKABLE virtual uchar getBTSelfCheckStatus();
    Q_INVOKABLE virtual uchar getWifiSelfCheckStatus();
    Q_INVOKABLE virtual uchar getGPRSSelfCheckStatus();
    Q_INVOKABLE virtual uchar getSensorSelfCheckStatus();
    Q_INVOKABLE virtual uchar getEEPROMSelfCheckStatus();

    // ---- Watchdog and key actions
    // The once-a-second sign of life to the main service.
    Q_INVOKABLE virtual void feedWatchdog();
    // A key code held for Duration whole seconds, turned into an event or action request.
    Q_INVOKABLE virtual void keyEventProcess(char Action, qlonglong Duration);

    // ---- Temperatures, Ethernet and time zone
    // Main board and GNSS board temperatures in degrees Celsius, as stored.
    Q_INVOKABLE virtual float getMainTemperatrue();
    Q_INVOKABLE virtual float getOEMTemperatrue();
    // Stored Ethernet texts: dotted addresses and decimal ports.
    Q_INVOKABLE virtual QString getEthIP();
    Q_INVOKABLE virtual QString getEthGateway();
    Q_INVOKABLE virtual QString getEthMask();
    Q_INVOKABLE virtual QString getEthHttpPort();
    Q_INVOKABLE virtual QString getEthFtpPort();
    // True unless the Ethernet uses a fixed address ('0').
    Q_INVOKABLE virtual bool getDHCPstatus();
    // Ethernet address and port editing on edit texts ("192.168.  1. 10", "   80"), and the
    // command that stores the addresses and ports (or switches DHCP on) when anything changed.
    Q_INVOKABLE virtual QString setIPstrIndex(bool upflag, int index, QString iP_String);
    Q_INVOKABLE virtual QString process_IPClassStr(QString IPStr);
    Q_INVOKABLE virtual QString restore_IPClassStr(QString ResIPClassStr);
    Q_INVOKABLE virtual QString setPortstrIndex(bool upflag, int index, QString Port_String);
    Q_INVOKABLE virtual QString change_PortStr(QString PortStr, bool restore);
    Q_INVOKABLE virtual void setEthernet(int DHCPflag, QString IPClassStr, QString GatewayStr,
                                         QString MaskStr, QString HttpPort, QString FtpPort);
    // Time zone as a row of the system settings page's list (27 is UTC+8, also the fallback).
    Q_INVOKABLE virtual uchar getTimeZone();
    Q_INVOKABLE virtual void setTimeZone(int timezone);
    // The time zones as the system settings page lists them, by row: "GMT-12:00" ... "GMT+13:00".
    Q_INVOKABLE virtual QVariantList getTimeZoneAvailable();

    // ---- Screen sleep time
    // Sleep time as an option index: 0 (30 s), 1 (120 s), 2 (never).
    Q_INVOKABLE virtual uchar getScreenOffTime();
    Q_INVOKABLE virtual void setScreenOffTime(int timeflag);

    // ---- USB mode, static recording and base station
    // USB mode: 0 USB disk, 1 network.
    Q_INVOKABLE virtual uchar getUsbMode();
    Q_INVOKABLE virtual void setUsbMode(int usbmode);
    Q_INVOKABLE virtual QVariantList getSampleIntervalAvailable();
    // Static recording: whether it runs, its sample interval text, file type code and file
    // interval row; setRecordAction stores changed parameters and starts or stops it.
    Q_INVOKABLE virtual bool getRecordStatus();
    Q_INVOKABLE virtual QString getRecordSampleInterval();
    Q_INVOKABLE virtual int getRecordFileType();
    Q_INVOKABLE virtual int getRecordFileInterval();
    Q_INVOKABLE virtual bool setRecordAction(int flag, QString Sample, int fileType, int FileInterval);
    // Base station: its differential formats, the current one, whether it runs, and the command
    // that starts or stops it and changes its format.
    Q_INVOKABLE virtual QVariantList getDiffTypeAvailable();
    Q_INVOKABLE virtual QString getDiffType();
    Q_INVOKABLE virtual bool getBaseStatus();
    Q_INVOKABLE virtual bool setBaseAction(int flag, QString DiffType);

    // ---- Key property
    Q_INVOKABLE virtual enKeyStatus keyPressIndex();
    Q_INVOKABLE virtual void setkeyPressIndex(enKeyStatus key);

    // ---- Version, position texts and safety flags
    // "1.yyyyMMdd.hhmmss.GUI" from the program's build date and time.
    Q_INVOKABLE virtual QString getGuiVer();
    // Latitude and longitude as degrees, minutes and seconds without sign: 28°38'52.403124"
    Q_INVOKABLE virtual QString getLatString();
    Q_INVOKABLE virtual QString getLonString();
    // Height in metres ("%.3f", 0.000 beyond ±10000 m) and PDOP ("%.2f", at most 999.99).
    Q_INVOKABLE virtual QString getHeightString();
    Q_INVOKABLE virtual QString getPDOPString();
    // Hemispheres: true for north / east (not below 0), false for south / west.
    Q_INVOKABLE virtual bool getLatFlag();
    Q_INVOKABLE virtual bool getLonFlag();
    // True on single-BDS models ("56" as the 8th and 9th characters of the serial number).
    Q_INVOKABLE virtual bool getSingleBDS();
    // True in safe mode, where the position page is not offered.
    Q_INVOKABLE virtual bool getSafeFlag();

signals:
    void keyStatusChanged();

private:
    int lcdFd;                  // /dev/FB_SPI, -1 when not open
    int keyFd;                  // /dev/tarnix_key (buzzer requests), -1 when not open
    int accFd;                  // /dev/tarnix_acc (accelerometer presence), -1 when not open
    quint32 screenOffSeconds;   // display sleep time: 30, 120, or 0 for never
    quint32 sleepCounter;       // seconds since the last key while the display is lit
    bool screenOnFlag;          // the display is lit
    quint8 orientationFlag;     // 1 until a decisive accelerometer reading says otherwise
    qint32 beepCounter;
    quint32 buzzerState;        // buzzer request bits: 0x01 warning, 0x10 single beep armed
    enKeyStatus m_keyPressIndex;
};

Q_DECLARE_METATYPE(DeviceController::stSVSol)
