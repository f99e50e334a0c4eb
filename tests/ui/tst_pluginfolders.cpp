#include "TestSupport.h"
#include "support_freshreceiver.h"
#include "support_panel.h"

#include "platform/PluginFolders.h"
#include "process/Application.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Whether a library from an image-format plug-in folder is mapped into this program.
bool imageFormatPluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("/imageformats/");
}

} // namespace

// The panel reads its PNG pictures without loading Qt's image-format plug-ins, and the camera page,
// whose Qt Multimedia needs the plug-in folders, gets them back.
class tst_PluginFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // First: once the camera page has given the folders back, Qt may load the plug-ins.
    void ringShowsEveryPageWithoutImagePlugins();
    void cameraPageGivesThePluginFoldersBack();

private:
    QStringList m_libraryPaths;
    PanelHarness m_panel;
};

void tst_PluginFolders::initTestCase()
{
    m_libraryPaths = QCoreApplication::libraryPaths();
    QVERIFY(!m_libraryPaths.isEmpty());
}

void tst_PluginFolders::init()
{
    FreshReceiver(m_panel).workMode('1').language('1');
}

void tst_PluginFolders::cleanup()
{
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

// Every page of the home ring, each with its pictures, is shown once and the ring is back home:
// no image-format plug-in was loaded on the way, and the library paths are still held.
void tst_PluginFolders::ringShowsEveryPageWithoutImagePlugins()
{
    QVERIFY(m_panel.start());
    QVERIFY(PluginFolders::held());
    QVERIFY(QCoreApplication::libraryPaths().isEmpty());
    for (int step = 1; step <= 6; ++step) {
        m_panel.press(Qt::Key_Right);
        QTRY_COMPARE_WITH_TIMEOUT(m_panel.ringIndex(), step % 6, TestSupport::deadline(5000));
    }
    QVERIFY(!m_panel.grab().isNull());
    QVERIFY(!imageFormatPluginLoaded());
    QVERIFY(PluginFolders::held());
}

// The camera page's module puts the library paths back as they were before the panel started.
void tst_PluginFolders::cameraPageGivesThePluginFoldersBack()
{
    QVERIFY(m_panel.start());
    QVERIFY(QCoreApplication::libraryPaths().isEmpty());
    QObject *page = m_panel.push(QStringLiteral("qrc:/src/pages/settings/CameraView.qml"));
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(m_panel.stackIdle(), TestSupport::deadline(5000));
    QCOMPARE(m_panel.currentPageName(), QStringLiteral("cameraView"));
    QVERIFY(!PluginFolders::held());
    QCOMPARE(QCoreApplication::libraryPaths(), m_libraryPaths);
}

CORVANE_TEST_MAIN_PANEL(tst_PluginFolders)
#include "tst_pluginfolders.moc"
