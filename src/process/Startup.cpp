#include "process/Startup.h"

#include "camera/CameraModule.h"
#include "core/BoardEnvironment.h"
#include "core/FontNames.h"
#include "platform/PanelLock.h"
#include "platform/PanelScreenshot.h"
#include "platform/PluginFolders.h"
#include "platform/ServiceNotifier.h"
#include "platform/SignalPipe.h"
#include "process/Application.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

void SetDefEnv()
{
    std::printf("QT env check:\r\n");
    int row = 0;
    for (const BoardEnvironment::Variable &v : BoardEnvironment::Table) {
        setenv(v.name, v.value, 1);
        const char *readBack = std::getenv(v.name);
        if (readBack)
            std::printf("%d: %s=%s\r\n", row, v.name, readBack);
        else
            std::printf("E: env(%s) not found %s\r\n", v.name, v.value);
        ++row;
    }
    std::printf("QT env check done.\r\n\r\n");
    std::fflush(stdout);
}

bool installApplicationFont(const QString &path, const QString &alias)
{
    QFile file(path);
    QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QByteArray named = alias.isEmpty() ? QByteArray() : FontNames::withFamilyAlias(data, alias);
    if (!named.isEmpty())
        data = named;
    const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qDebug() << "Failed to load font.";
        return false;
    }
    QGuiApplication::setFont(QFont(families.first(), -1, -1, false));
    // A font whose names could not be extended still answers to the alias, through a substitution
    // (found only after the alias itself failed to match).
    if (!alias.isEmpty() && named.isEmpty())
        QFont::insertSubstitution(alias, families.first());
    return true;
}

void setFont(Application *app)
{
    Q_UNUSED(app)
    // The style's Text asks for "Microsoft YaHei", which the board does not have: the application
    // font answers to that name too, at the first lookup of each text size.
    installApplicationFont(QStringLiteral(":/res/fonts/UIFont.ttf"), QStringLiteral("Microsoft YaHei"));
}

void addPanelImportPath(QQmlEngine *engine)
{
    engine->addImportPath(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(CameraModule::ImportDirFromProgram)));
}

void holdSignalsUntilListening()
{
    PanelScreenshot::holdSignalUntilListening();
    SignalPipe::hold({ SIGTERM, SIGINT });
}

void removeFileSelector(QQmlEngine *engine)
{
    engine->setUrlInterceptor(nullptr);
}

int runPanel(int &argc, char **argv, const QUrl &mainWindow)
{
    // One malloc arena for every thread: the panel's few threads (the QML type loader's, the image
    // reader's) would each keep an arena of their own, with free memory the others cannot use,
    // for no gain on the board's one core.
    mallopt(M_ARENA_MAX, 1);
    // Before anything touches a segment: a second panel on the same segments stops here.
    std::string lockMessage;
    const PanelLock::Result lock = PanelLock::acquire(&lockMessage);
    if (lock != PanelLock::Result::Taken) {
        std::printf("%s\r\n", lockMessage.c_str());
        std::fflush(stdout);
        if (lock == PanelLock::Result::HeldElsewhere)
            return 1;
    }
#ifndef CORVANE_BOARD
    // A desktop build draws with the software scene graph as the board does, so that what a
    // developer sees is what the panel shows, unless the environment asks for another backend.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !qEnvironmentVariableIsSet("QMLSCENE_DEVICE"))
        qputenv("QT_QUICK_BACKEND", "software");
#endif
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);

    Application app(argc, argv, QString(), QString());
    // SIGTERM (the service manager's stop) and SIGINT (Ctrl+C) end the event loop, so that the
    // panel stops as it does of its own accord: it tells the service manager, tears its platform
    // down (linuxfb gives the console its keyboard back) and exits with status 0. Installed once
    // the application exists, over the handler its platform installed (linuxfb's ends the process
    // with status 1, which the service manager takes for a failed stop).
    SignalPipe stopSignals({ SIGTERM, SIGINT });
    QObject::connect(&stopSignals, &SignalPipe::received, &app, [](int signalNumber) {
        std::printf("Stopping on %s\r\n", signalNumber == SIGTERM ? "SIGTERM" : "SIGINT");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    if (!stopSignals.isListening())
        std::printf("SIGTERM and SIGINT do not stop the panel cleanly: %s\r\n", qPrintable(stopSignals.whyNotListening()));
    setFont(&app);
    PluginFolders::holdBack();

    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->rootContext()->setContextProperty(QStringLiteral("app"), &app);
    engine->rootContext()->setContextProperty(QStringLiteral("device"), app.getDeviceController());
    addPanelImportPath(engine.get());
    removeFileSelector(engine.get());
    app.setEngine(engine.get());
    // kill -USR1 <pid> saves the screen as a PNG (see PanelScreenshot.h).
    PanelScreenshot screenshot;
    // Under the service manager: ready with the first frame, the watchdog fed from this thread.
    ServiceNotifier service;
    engine->load(mainWindow);

    int result = -1;
    if (!engine->rootObjects().isEmpty()) {
        QQuickWindow *window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        screenshot.setWindow(window);
        service.announceReadyAfterFirstFrame(window);
        result = app.exec();
        service.announceStopping();
    }

    app.setEngine(nullptr);
    engine.reset();
    PanelLock::release();
    return result;
}
