#pragma once

// Application: the process-wide application object, published to QML as `app`.
//
// It owns the DeviceController (`device`), intercepts the front-panel keys before any window sees them and hands them to the
// device controller as enKeyStatus values, and manages the user-interface language.

#include "device/DeviceController.h"

#include <QGuiApplication>
#include <QString>

class QKeyEvent;
class QQmlEngine;

class Application : public QGuiApplication
{
    Q_OBJECT
    // True in a board build (CORVANE_BOARD): the main window then turns the page stack upside
    // down as the panel is mounted; a desktop build shows it upright.
    Q_PROPERTY(bool boardBuild READ boardBuild CONSTANT)
    // The RTSP address the camera page plays: CORVANE_CAMERA_URL, or the stream port on this
    // machine when that is unset or not an RTSP address.
    Q_PROPERTY(QString cameraUrl READ cameraUrl CONSTANT)

public:
    Application(int &argc, char **argv, const QString &applicationName,
                const QString &applicationVersion);
    ~Application() override;

    static Application *instance();
    static bool boardBuild();
    static QString cameraUrl();

    DeviceController *getDeviceController();

    bool notify(QObject *receiver, QEvent *event) override;
    void keyEventPressed(QKeyEvent *event);
    void loadLanguageResource();

    // The engine whose live pages a language switch re-translates; null until main sets it.
    void setEngine(QQmlEngine *engine);

    // The clock of the key bookkeeping, in ms since the epoch (tests replace it).
    using Clock = qint64 (*)();
    static void setClock(Clock clock);

    Q_INVOKABLE void setLanguageType(int laguageType);
    Q_INVOKABLE int languageType();
    Q_INVOKABLE void refreshTranslator();
    Q_INVOKABLE QString trans(QString text);
    // Called by a page that the key being dispatched closes: that key then reaches no other page,
    // neither its auto-repeats while it is held nor a double press of it (PanelKeys::SpentKey).
    // Outside a key's dispatch (a timer closing a page) it does nothing.
    Q_INVOKABLE void spendKey();

signals:
    void languageTypeChanged(int from, int to);
    void shutdownConfirm();
    void shutdown();
    void goSelfCheck();

private:
    DeviceController m_deviceController;
    int loadedLanguage;         // code of the installed translation; -1 before the first load
    QQmlEngine *m_engine;

    static Application *staticInstance;
};
