/*
 * Runs the real main window inside a test and drives it as a user and a receiver would. Tests fill
 * the segments first, then start() loads the QML and waits until the ring is complete; keys go in
 * as events, and results are read back by object name, by expression or as grabbed images. While a
 * panel runs, a message handler collects QML warnings and passes every message on. The clock lead,
 * the warnings and the previous handler are shared by the whole program, so only one harness may
 * run at a time.
 */
#include "support_panel.h"

#include "device/AttachedSegments.h"
#include "platform/PluginFolders.h"
#include "process/Application.h"
#include "process/Startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QJSValue>
#include <QKeyEvent>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSet>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The panel's key clock while the harness runs it: the time, plus OperatorPauseMs for every key
// pressed so far.
constexpr qint64 OperatorPauseMs = 300;
// Not reset by start() or stop(), so a later panel in the same program goes on from it: ten keys
// leave it at 3000 ms.
qint64 g_keyClockLead = 0;

qint64 keyClock()
{
    return QDateTime::currentMSecsSinceEpoch() + g_keyClockLead;
}

// Guards g_warnings, since Qt calls the message handler on whichever thread logs.
QMutex g_warningsLock;
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// A warning about a QML document names its URL (qrc:/src/...) in the message or its context.
void recordQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        const bool fromQml = message.contains(QLatin1String("qrc:/"))
                || (context.file && std::strstr(context.file, "qrc:/"));
        if (fromQml) {
            QMutexLocker lock(&g_warningsLock);
            g_warnings << message;
        }
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Searches depth first, through visual children and then QObject children, because an item's
// visual parent and its owner can differ. Many objects hang in both trees; `seen` keeps each from
// being searched twice and ends any cycle.
QObject *findUnder(QObject *root, const QString &name, QSet<QObject *> &seen)
{
    if (!root || seen.contains(root))
        return nullptr;
    seen.insert(root);
    if (root->objectName() == name)
        return root;
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (QObject *found = findUnder(child, name, seen))
                return found;
        }
    }
    const QObjectList children = root->children();
    for (QObject *child : children) {
        if (QObject *found = findUnder(child, name, seen))
            return found;
    }
    return nullptr;
}

} // namespace

PanelHarness::PanelHarness() = default;

PanelHarness::~PanelHarness()
{
    stop();
}

// Overwrites the segments in place instead of removing them, so the attached views stay valid.
void PanelHarness::clearSegments()
{
    for (const Layout::Segment &s : Layout::SegmentTable) {
        const QByteArray zeros(s.size, '\0');
        FieldAccess::storeBytes(AttachedSegments::view(s.id), 0, zeros.constData(), zeros.size());
    }
}

// As in the setters below, a failed write marks the test as failed but returns from this function
// only; the calling test goes on.
void PanelHarness::setChar(const Layout::Field &field, char value)
{
    QVERIFY2(AttachedSegments::views().writeChar(field, value), field.name);
}

void PanelHarness::setInt32(const Layout::Field &field, qint32 value)
{
    QVERIFY2(AttachedSegments::views().writeInt32(field, value), field.name);
}

void PanelHarness::setFloat32(const Layout::Field &field, float value)
{
    QVERIFY2(AttachedSegments::views().writeFloat32(field, value), field.name);
}

void PanelHarness::setFloat64(const Layout::Field &field, double value)
{
    QVERIFY2(AttachedSegments::views().writeFloat64(field, value), field.name);
}

void PanelHarness::setText(const Layout::Field &field, const QByteArray &text)
{
    QVERIFY2(AttachedSegments::views().writeText(field, text), field.name);
}

// The flag is stored as the number 1 or 0, not as the digit '1' or '0'.
void PanelHarness::setSatellite(int index, const QByteArray &system, bool used)
{
    setInt32(Layout::satelliteField(Layout::SatEntryValid, index), 1);
    setText(Layout::satelliteField(Layout::SatSystem, index), system);
    setChar(Layout::satelliteField(Layout::SatUsed, index), used ? 1 : 0);
}

// Stopping first keeps the handler from being installed twice: it would then be its own
// predecessor and call itself without end. A start that fails leaves the engine and the handler in
// place, for stop() or the next start() to take down.
bool PanelHarness::start()
{
    stop();
    // QtTest installs its own handler when the run starts; this one goes in front of it.
    g_previousHandler = qInstallMessageHandler(recordQmlWarnings);
    Application *app = Application::instance();
    Application::setClock(keyClock);
    // As at start-up: no image-format plug-in until the camera page.
    PluginFolders::holdBack();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Set before load(), as the bindings of main.qml look these names up while it is being
    // created.
    m_engine->rootContext()->setContextProperty(QStringLiteral("app"), app);
    m_engine->rootContext()->setContextProperty(QStringLiteral("device"), app->getDeviceController());
    addPanelImportPath(m_engine.get());
    removeFileSelector(m_engine.get());
    app->setEngine(m_engine.get());
    // As at start-up: the translation of the stored language is in place before the window loads.
    app->refreshTranslator();
    m_engine->load(QUrl(QStringLiteral("qrc:/src/main.qml")));
    if (m_engine->rootObjects().isEmpty()) {
        qWarning("The main window did not load.");
        return false;
    }
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    // The offscreen and X platforms give keys to any window; the board's framebuffer platform only
    // to a window of type Window or Dialog, so a window of another type would answer no key there.
    if (m_window && m_window->type() != Qt::Window && m_window->type() != Qt::Dialog) {
        qWarning("The main window is of type 0x%x: the framebuffer platform activates only windows of type "
                 "Qt::Window or Qt::Dialog, so on the board it would get no key.",
                 unsigned(m_window->type()));
        m_window = nullptr;
        return false;
    }
    if (!m_window || !QTest::qWaitForWindowExposed(m_window)) {
        qWarning("The main window is not shown.");
        return false;
    }
    // The ring creates its other pages right after the first frame.
    if (!QTest::qWaitFor([this] {
            // Looked up anew at each poll, since the ring may not exist at the first ones.
            QObject *ring = find(QStringLiteral("MainItemView"));
            return ring && ring->property("pagesLoaded").toBool();
        })) {
        qWarning("The ring's pages were not created.");
        return false;
    }
    return true;
}

// Safe to repeat: without an engine it does nothing. The application lets go of the engine before
// it is destroyed, and m_window is cleared because the engine owns the window. The handler is put
// back last, so warnings given during the teardown are still collected.
void PanelHarness::stop()
{
    if (!m_engine)
        return;
    if (Application *app = Application::instance())
        app->setEngine(nullptr);
    m_window = nullptr;
    m_engine.reset();
    // Deferred deletions of the pages and their models run before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}

// The expression runs in the window's own QML context, so ids of main.qml such as stackView
// resolve. An error in it fails the test at once; without a window the result is an invalid
// QVariant.
QVariant PanelHarness::evaluate(const QString &expression)
{
    if (!m_window)
        return QVariant();
    QQmlExpression js(qmlContext(m_window), m_window, expression);
    bool undefined = false;
    const QVariant value = js.evaluate(&undefined);
    if (js.hasError())
        QTest::qFail(qPrintable(js.error().toString()), __FILE__, __LINE__);
    return value;
}

QObject *PanelHarness::find(const QString &objectName, QObject *under) const
{
    QObject *root = under;
    if (!root && m_window)
        root = m_window->contentItem();
    QSet<QObject *> seen;
    return findUnder(root, objectName, seen);
}

// Fails the test when nothing is found but still returns null, which text(), source(), color() and
// visible() accept.
QObject *PanelHarness::item(const QString &objectName, QObject *under) const
{
    QObject *found = find(objectName, under);
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no item named \"%1\"").arg(objectName)), __FILE__, __LINE__);
    return found;
}

QString PanelHarness::text(QObject *object)
{
    return object ? object->property("text").toString() : QString();
}

QString PanelHarness::source(QObject *object)
{
    return object ? object->property("source").toUrl().toString() : QString();
}

QColor PanelHarness::color(QObject *object)
{
    return object ? object->property("color").value<QColor>() : QColor();
}

// An item's visible property also reads false while a parent is hidden.
bool PanelHarness::visible(QObject *object)
{
    return object && object->property("visible").toBool();
}

QObject *PanelHarness::currentPage() const
{
    QObject *stack = find(QStringLiteral("stackView"));
    return stack ? stack->property("currentItem").value<QObject *>() : nullptr;
}

QString PanelHarness::currentPageName() const
{
    QObject *page = currentPage();
    return page ? page->objectName() : QString();
}

// QML gives its types class names such as ResetOEM_QMLTYPE_12, which is cut to ResetOEM. Without
// the marker indexOf() gives -1, and left(-1) keeps the whole name.
QString PanelHarness::pageType(QObject *page)
{
    if (!page)
        return QString();
    const QString name = QString::fromLatin1(page->metaObject()->className());
    return name.left(name.indexOf(QLatin1String("_QMLTYPE")));
}

QStringList PanelHarness::stackPageTypes()
{
    QStringList types;
    const int depth = evaluate(QStringLiteral("stackView.depth")).toInt();
    for (int i = 0; i < depth; ++i)
        types << pageType(evaluate(QStringLiteral("stackView.get(%1)").arg(i)).value<QObject *>());
    return types;
}

int PanelHarness::ringIndex() const
{
    QObject *ring = find(QStringLiteral("MainItemView"));
    return ring ? ring->property("currentIndex").toInt() : -1;
}

// A missing stack counts as not idle, so a wait for it times out instead of passing.
bool PanelHarness::stackIdle() const
{
    QObject *stack = find(QStringLiteral("stackView"));
    return stack && !stack->property("busy").toBool();
}

// Needs a window, so start() must have succeeded. The clock moves before the event is sent, so the
// panel sees the pause as already over: three keys sent within a few milliseconds read as about
// 600 ms from first to last.
void PanelHarness::press(int qtKey)
{
    g_keyClockLead += OperatorPauseMs;
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &up);
}

void PanelHarness::pressAll(const QList<int> &qtKeys)
{
    for (int key : qtKeys) {
        press(key);
        // Waits out the page transition, so the next key meets the page that ends up in front. On
        // a timeout the remaining keys are not pressed.
        QTRY_VERIFY(stackIdle());
    }
}

// Does not wait for the transition; callers check stackIdle() themselves. Null means there is no
// stack, or pushPage gave no object, as when it threw an error.
QObject *PanelHarness::push(const QString &url, const QVariantMap &properties)
{
    QObject *stack = find(QStringLiteral("stackView"));
    if (!stack)
        return nullptr;
    // The pages' own push, Navigation.pushPage(stack, url, properties), which adds the stack as
    // stackView.
    QJSValue pushPage = evaluate(QStringLiteral("Navigation.pushPage")).value<QJSValue>();
    const QJSValue page = pushPage.call({ m_engine->toScriptValue(stack), QJSValue(url),
                                          m_engine->toScriptValue(properties) });
    if (page.isError())
        qWarning("push %s: %s", qPrintable(url), qPrintable(page.toString()));
    return page.toQObject();
}

void PanelHarness::startFrameWatch()
{
    m_watchedFrames = 0;
    m_unchangedFrames.clear();
    // Taken before the first watched frame, so that frame has something to be compared with. The
    // shared pointer keeps the image alive in the lambda after this function returns. If frame 2
    // equals frame 1, "frame 2 at ring index 0" is noted.
    auto last = std::make_shared<QImage>(grab());
    m_frameWatch = QObject::connect(m_window, &QQuickWindow::frameSwapped, m_window, [this, last] {
        const QImage now = grab();
        ++m_watchedFrames;
        if (now == *last)
            m_unchangedFrames << QStringLiteral("frame %1 at ring index %2").arg(m_watchedFrames).arg(ringIndex());
        *last = now;
    });
}

int PanelHarness::stopFrameWatch(QStringList *unchanged)
{
    QObject::disconnect(m_frameWatch);
    *unchanged = m_unchangedFrames;
    return m_watchedFrames;
}

// Reads the window from the screen, so it shows what was last presented rather than rendering a
// new frame. Null image without a window or screen.
QImage PanelHarness::grab() const
{
    if (!m_window || !m_window->screen())
        return QImage();
    return m_window->screen()->grabWindow(m_window->winId()).toImage();
}

QStringList PanelHarness::qmlWarnings() const
{
    QMutexLocker lock(&g_warningsLock);
    return g_warnings;
}

void PanelHarness::clearQmlWarnings()
{
    QMutexLocker lock(&g_warningsLock);
    g_warnings.clear();
}
