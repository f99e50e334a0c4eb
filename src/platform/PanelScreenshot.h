#pragma once

// PanelScreenshot: SIGUSR1 makes the running panel save what it shows as a PNG, so that a field
// engineer on the board's shell (`kill -USR1 <pid>`) gets the screen without a camera.
//
// The signal handler only writes one byte into a pipe; a QSocketNotifier on the pipe's other end
// takes the picture on the GUI thread, so no Qt code ever runs inside the handler (SignalPipe.h).
//
// The picture is the 400 x 240 window as the operator sees it: the page stack's rotation (180
// degrees on the board, where the panel is mounted upside down) is undone. It goes into the folder
// named by CORVANE_SCREENSHOT_DIR (made when missing), or the folder private to the panel's user
// (SafeFile::privateFolderPath()) when that is unset or empty, as corvane-YYYYMMDD-HHMMSS-mmm.png
// (UTC), made through SafeFile::saveNew: never through a link, never over an existing file, and
// only once every byte is on disk. One line on standard output names the file, or says why no file
// was written.
//
// A stream of signals cannot fill the folder: requests that come while a picture is being taken,
// or within a second of the last one, are answered together by one picture a second after the
// last. Temporary files of this program that a power loss left behind are removed when the folder
// is opened.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickWindow;
class QTimer;
class SignalPipe;

class PanelScreenshot : public QObject
{
    Q_OBJECT

public:
    // Listens for SIGUSR1 on behalf of `window` until destroyed (one object at a time). The window
    // may follow later (setWindow): the panel takes the signal from before its window loads, so
    // that an early signal is answered with a line instead of ending the panel.
    explicit PanelScreenshot(QQuickWindow *window = nullptr, QObject *parent = nullptr);
    ~PanelScreenshot() override;

    // Signals that came before the window are answered now, as "the panel has no window".
    void setWindow(QQuickWindow *window);

    // Blocks SIGUSR1 in the calling thread and in the threads it starts from now on, until a
    // PanelScreenshot listens (it unblocks the signal in its own thread): main calls it first, so
    // that a signal before the handler is installed waits instead of ending the panel.
    static void holdSignalUntilListening();

    bool isListening() const;
    // A request waits for its picture (it came within a second of the last one).
    bool hasWaitingRequest() const;

    // The least time between two pictures taken on request, in ms.
    static constexpr int RequestSpacingMs = 1000;

    // The folder screenshots go to.
    static QString directory();
    // A picture of the window turned back by the rotation of its page stack (multiples of 90
    // degrees; any other angle is left as drawn).
    static QImage upright(const QImage &drawn, qreal stackRotation);

    // Saves the window now; returns the file written, or an empty string (the line says why).
    QString take();

signals:
    // After each SIGUSR1: the file written, empty when none could be.
    void taken(const QString &file);

private:
    // A picture now, or one for every request until then once a second has passed since the last.
    void request();
    // The picture, answering every request since the last one.
    void answer();

    QPointer<QQuickWindow> m_window;
    SignalPipe *m_signal;
    QTimer *m_waiting = nullptr;    // runs while a request waits
    QElapsedTimer m_lastAnswer;     // started when the last request was answered
};
