#pragma once

// The panel under test: the real Application (made by CORVANE_TEST_MAIN_PANEL), a QML engine with
// the context properties `app` and `device`, and the main window on the offscreen platform.
//
//  - Segment fields are set through the layout table before or while the panel runs; the device
//    controller reads them as it would read the main service's. The setters write through the
//    typed field accessor (FieldAccess::SegmentSet): a field of another encoding, or one that
//    does not lie inside its segment, fails the test.
//  - Keys are sent as key events to the window, so they take the board's path through
//    Application::notify and the device controller. They come at an operator's pace: start()
//    gives the panel a key clock on which each press() lies 300 ms after the one before, however
//    fast the test runs, so that the panel never takes two presses for a double press (a test of
//    double presses or held keys sets its own clock with Application::setClock after start()).
//  - Items are found by objectName anywhere in the window (visual children, loaded pages, ring
//    places and pushed pages alike).
//  - Every QML warning (binding loop, TypeError, unresolved URL, failed load) is recorded;
//    checkNoQmlWarnings() fails the running test when there was one.

#include "core/SegmentLayout.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;
class QImage;

class PanelHarness
{
public:
    PanelHarness();
    ~PanelHarness();

    // Fills all eight segments with zero bytes: the state of a freshly created segment.
    static void clearSegments();

    static void setChar(const Layout::Field &field, char value);
    static void setInt32(const Layout::Field &field, qint32 value);
    static void setFloat32(const Layout::Field &field, float value);
    static void setFloat64(const Layout::Field &field, double value);
    static void setText(const Layout::Field &field, const QByteArray &text);
    // Entry `index` of the satellite table: valid, of the given system, used in the solution or not.
    static void setSatellite(int index, const QByteArray &system, bool used);

    // Creates the engine and the main window; false (with the reason logged) when it fails, and
    // when the window is of a type the board's framebuffer platform never activates (it would
    // get no key there).
    bool start();
    void stop();

    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }

    // Evaluates a JavaScript expression in the main window's context (its ids, such as
    // `stackView`, and its imports, such as `UIStyle`); fails the test when it throws.
    QVariant evaluate(const QString &expression);

    // The object with this objectName under `under` (the window when null); null when none.
    QObject *find(const QString &objectName, QObject *under = nullptr) const;
    // Like find(), but fails the test when nothing has that name.
    QObject *item(const QString &objectName, QObject *under = nullptr) const;

    static QString text(QObject *object);
    static QString source(QObject *object);
    static QColor color(QObject *object);
    static bool visible(QObject *object);

    // The page in front of the stack, its objectName, and the ring's current index.
    QObject *currentPage() const;
    QString currentPageName() const;
    // The QML type of a page ("ResetOEM", "OperationInProgress", ...), and those of the stack's
    // pages from the first to the one in front.
    static QString pageType(QObject *page);
    QStringList stackPageTypes();
    int ringIndex() const;
    // True once the stack has finished its push or pop transition.
    bool stackIdle() const;

    // One press and release of a key, delivered to the window as the keyboard would.
    void press(int qtKey);
    // Each key in turn, waiting after each for the stack's transition to end; fails the test when
    // one does not.
    void pressAll(const QList<int> &qtKeys);

    // Pushes the document at `url` onto the window's page stack with `properties` and the stack as
    // `stackView`, through Navigation.pushPage as a page that opens it would; returns the new page
    // (null when none was made).
    QObject *push(const QString &url, const QVariantMap &properties = QVariantMap());

    // The window as drawn (the offscreen platform's screen grab).
    QImage grab() const;

    QStringList qmlWarnings() const;
    void clearQmlWarnings();

    // Watches the window's frames until stopFrameWatch(), which returns how many were drawn and
    // lists each that left the picture as it was (with the ring index at that moment).
    void startFrameWatch();
    int stopFrameWatch(QStringList *unchanged);

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QMetaObject::Connection m_frameWatch;
    int m_watchedFrames = 0;
    QStringList m_unchangedFrames;
};

// Fails the running test when QML warned since the last clearQmlWarnings().
#define CHECK_NO_QML_WARNINGS(harness) \
    QVERIFY2((harness).qmlWarnings().isEmpty(), qPrintable((harness).qmlWarnings().join(QLatin1Char('\n'))))
