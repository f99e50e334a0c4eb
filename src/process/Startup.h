#pragma once

// Start-up of the panel: the board environment, the application font and the body of main().

#include <QString>
#include <QUrl>

class Application;
class QQmlEngine;

// Applies the board environment table (with overwrite) and prints its check lines.
void SetDefEnv();

// Installs ":/res/fonts/UIFont.ttf" as the font of the whole application.
void setFont(Application *app);
// The same for any font file, which also answers to the family `alias` when one is given (a font
// whose name table cannot take it is reached through a substitution instead); returns false (and
// logs "Failed to load font.") when the file gives no family, leaving the application font
// unchanged.
bool installApplicationFont(const QString &path, const QString &alias = QString());

// Lets `engine` find the QML modules that lie beside the program rather than in its resources (the
// camera module, camera/CameraModule.h).
void addPanelImportPath(QQmlEngine *engine);

// Takes the file selector out of `engine` (a QQmlApplicationEngine installs one): the engine then
// uses every URL as written. The panel's resource has no selector folders ("+name/"), so the
// selector never picked another file; it only looked for them, at a cost of about 50 000
// instructions per URL, at every image source the pages set (the data arrow's every blink) and
// every component they load.
void removeFileSelector(QQmlEngine *engine);

// Blocks the signals the panel answers on its event loop (SIGUSR1 for a screenshot, SIGTERM and
// SIGINT to stop) in the calling thread and the threads it starts, until runPanel listens for
// them: main calls it first, so that a signal that comes early waits for the panel's answer.
void holdSignalsUntilListening();

// Everything main() does: application, font, engine, context properties, main window, the
// service manager's notifications (ServiceNotifier.h), event loop, which SIGTERM and SIGINT end
// (returning 0, as when the panel ends of its own accord).
// Returns -1 without entering the event loop when the main window cannot be created, and 1 at once
// when another panel already runs on the same segments (PanelLock.h).
int runPanel(int &argc, char **argv, const QUrl &mainWindow = QUrl(QStringLiteral("qrc:/src/main.qml")));
