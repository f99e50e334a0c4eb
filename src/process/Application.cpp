/*
 * Diverts front-panel key events to the device controller and loads the translation for the
 * language the controller holds. notify() passes presses and releases of keys known to PanelKeys
 * to keyEventPressed(), which checks them against two file-level records, the tracked hold and the
 * spent key, before it signals or sets anything. During a dispatch the key and its time are kept
 * at file level too, so that spendKey(), called from a page reacting to that key, knows which
 * press to mark.
 */
#include "process/Application.h"

#include "core/CameraAddress.h"
#include "core/Languages.h"
#include "core/PanelKeys.h"
#include "platform/Utilities.h"

#include <QDateTime>
#include <QDebug>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QTranslator>

#include <cstdio>

Application *Application::staticInstance = nullptr;

namespace {

// The key being tracked (l_KeyPressTime, l_KeyPressDuration).
PanelKeys::HoldState l_KeyHold;
// The key that last closed a page, and the key being dispatched now with the time of its press
// (0 outside a dispatch).
PanelKeys::SpentKey l_SpentKey;
int l_DispatchingKey = 0;
qint64 l_DispatchTime = 0;

qint64 systemClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

Application::Clock l_Clock = systemClock;

} // namespace

Application::Application(int &argc, char **argv, const QString &applicationName,
                         const QString &applicationVersion)
    : QGuiApplication(argc, argv),
      m_deviceController(nullptr),
      loadedLanguage(-1),
      m_engine(nullptr)
{
    setOrganizationName(QStringLiteral("Quarvelin"));
    setOrganizationDomain(QStringLiteral("quarvelin.local"));
    setApplicationName(applicationName);
    setApplicationVersion(applicationVersion);

    staticInstance = this;

    registerAllQuickContols();
    // Needs m_deviceController, already constructed as a member, for the language code;
    // loadedLanguage is still -1, so code 0 is loaded too rather than taken for installed.
    loadLanguageResource();
}

Application::~Application()
{
    if (staticInstance == this)
        staticInstance = nullptr;
}

Application *Application::instance()
{
    return staticInstance;
}

bool Application::boardBuild()
{
#ifdef CORVANE_BOARD
    return true;
#else
    return false;
#endif
}

QString Application::cameraUrl()
{
    const QByteArray setting = qgetenv(CameraAddress::Variable);
    bool accepted = false;
    const QString url = CameraAddress::streamUrl(setting, &accepted);
    // An unset or empty variable falls back silently; only a value that was set and rejected is
    // reported.
    if (!accepted && !setting.isEmpty())
        std::printf("%s is not an RTSP address; the camera page plays %s\r\n", CameraAddress::Variable, qPrintable(url));
    return url;
}

DeviceController *Application::getDeviceController()
{
    return &m_deviceController;
}

void Application::setEngine(QQmlEngine *engine)
{
    m_engine = engine;
}

void Application::setClock(Clock clock)
{
    l_Clock = clock ? clock : systemClock;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (PanelKeys::find(keyEvent->key())) {
            keyEventPressed(keyEvent);
            // Returning without the base notify() keeps the event from the receiver and from event
            // filters as well.
            return true;
        }
    }
    return QGuiApplication::notify(receiver, event);
}

void Application::keyEventPressed(QKeyEvent *event)
{
    const qint64 now = l_Clock();
    if (event->type() == QEvent::KeyRelease) {
        PanelKeys::onRelease(l_KeyHold, event->isAutoRepeat());
        PanelKeys::onRelease(l_SpentKey, event->key(), now, event->isAutoRepeat());
        return;
    }
    if (event->type() != QEvent::KeyPress)
        return;
    // Runs before the spent-key check, so the hold record also follows presses that are swallowed
    // further down.
    if (!PanelKeys::onPress(l_KeyHold, now, event->isAutoRepeat()))
        return;

    const PanelKeys::KeyMapping *mapping = PanelKeys::find(event->key());
    if (!mapping)
        return;
    if (PanelKeys::swallowed(l_SpentKey, event->key(), now, event->isAutoRepeat()))
        return;
    // Set before the signal and the setter, because directly connected slots run inside those
    // calls and may call spendKey(); cleared after them, so a later call finds 0 and does nothing.
    l_DispatchingKey = event->key();
    l_DispatchTime = now;
    // No return here: a power key also goes through the orientation mapping below, and sets an
    // index unless that gives NoKey.
    if (mapping->power)
        emit shutdownConfirm();
    const int key = PanelKeys::dispatched(*mapping, m_deviceController.orientation());
    if (key != PanelKeys::NoKey)
        m_deviceController.setkeyPressIndex(static_cast<DeviceController::enKeyStatus>(key));
    l_DispatchingKey = 0;
    l_DispatchTime = 0;
}

void Application::spendKey()
{
    if (l_DispatchingKey != 0)
        PanelKeys::spend(l_SpentKey, l_DispatchingKey, l_DispatchTime);
}

int Application::languageType()
{
    return static_cast<int>(m_deviceController.getLanguage());
}

void Application::setLanguageType(int laguageType)
{
    const int old = languageType();
    if (laguageType == old)
        return;
    // The order matters: loadLanguageResource() reads the code back from the controller, and
    // retranslate() needs the new translator installed. Listeners are told last.
    m_deviceController.setLanguage(static_cast<DeviceController::Language>(laguageType));
    loadLanguageResource();
    if (m_engine)
        m_engine->retranslate();
    emit languageTypeChanged(old, laguageType);
}

void Application::refreshTranslator()
{
    // Unlike setLanguageType(), this neither retranslates the engine nor emits
    // languageTypeChanged().
    loadLanguageResource();
}

void Application::loadLanguageResource()
{
    static QTranslator translator;

    const int code = languageType();
    if (loadedLanguage == code)
        return;

    const Languages::LanguageFile &row = Languages::fileFor(code);
    // The one static translator serves every language, so it is taken out before load() replaces
    // its contents.
    removeTranslator(&translator);
    if (translator.load(QString::fromLatin1(row.file), QString::fromLatin1(Languages::Directory))) {
        qDebug() << "Language change" << row.file;
        installTranslator(&translator);
        loadedLanguage = row.code;
    }
}

QString Application::trans(QString text)
{
    // Looks only in the "QObject" context; text without a translation there comes back
    // untranslated.
    return QCoreApplication::translate("QObject", text.toLocal8Bit().constData());
}
