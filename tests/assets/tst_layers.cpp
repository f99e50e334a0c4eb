// The program's C++ folders are layers: a file includes only headers of its own folder or of the
// folders below it, so that the tree shows the order its parts build on each other, and no change
// can quietly make a lower part depend on a higher one (or two parts on each other).
//
// From the top: the status and callback models (they reach the device through Application), the
// process (main, Startup, Application), the camera's module, device access (DeviceController and
// the panel's attached segments), the accelerometer driver, the platform the program stands on
// (files, locks, one System V segment, signals, the service manager, Qt's plug-in folders and QML
// type registry), the device I/O seam, and the pure functions and tables.
//
// One exception, named file by file: three tables of core are typed by enumerations that QML reads
// from classes above it (the key codes of DeviceController, the status codes of the main page's
// model, the states of the self-check's), and Q_ENUM needs its enumeration inside its class. Those
// three headers of core include those three class headers, and nothing else of core reaches up.

#include "TestSupport.h"
#include "support_assets.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <iterator>

namespace {

const char *const Layers[] = {"models", "process", "camera", "device", "drivers", "platform", "hw", "core"};

const char *const EnumerationIncludes[][2] = {
    {"core/PanelKeys.h", "device/DeviceController.h"},
    {"core/MainStatus.h", "models/MainPageStatusCheck.h"},
    {"core/SelfCheck.h", "models/SystemSelfCheckCallback.h"},
};

bool readsEnumerations(const QString &file, const QString &include)
{
    for (const auto &pair : EnumerationIncludes) {
        if (file == QLatin1String(pair[0]) && include == QLatin1String(pair[1]))
            return true;
    }
    return false;
}

int rank(const QString &folder)
{
    for (int i = 0; i < int(std::size(Layers)); ++i) {
        if (folder == QLatin1String(Layers[i]))
            return i;
    }
    return -1;
}

// Why file (a path below src/) may not include include (as written between the quotes); empty
// when it may. An include without a folder is judged by the tree (see tree()).
QString refusal(const QString &file, const QString &include)
{
    const QString from = file.section(QLatin1Char('/'), 0, 0);
    if (!file.contains(QLatin1Char('/')))
        return QStringLiteral("%1 is in no layer folder").arg(file);
    if (rank(from) < 0)
        return QStringLiteral("%1: folder %2 is not a layer").arg(file, from);
    if (include.startsWith(QLatin1String("../")) || include.startsWith(QLatin1Char('/')))
        return QStringLiteral("%1 includes %2 from outside src/").arg(file, include);
    if (!include.contains(QLatin1Char('/')))
        return QString();
    const QString to = include.section(QLatin1Char('/'), 0, 0);
    if (rank(to) < 0)
        return QStringLiteral("%1 includes %2: folder %3 is not a layer").arg(file, include, to);
    if (rank(to) < rank(from) && !readsEnumerations(file, include))
        return QStringLiteral("%1 includes %2 from above (%3 is above %4)").arg(file, include, to, from);
    return QString();
}

} // namespace

class tst_Layers : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void tree();
};

void tst_Layers::rule_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("include");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("own folder") << "device/DeviceController.cpp" << "device/DeviceController.h" << true;
    QTest::newRow("one below") << "process/Application.h" << "device/DeviceController.h" << true;
    QTest::newRow("far below") << "models/MainPageStatusCheck.cpp" << "core/MainStatus.h" << true;
    QTest::newRow("models reach the process") << "models/BaseQmlCallback.cpp" << "process/Application.h" << true;
    QTest::newRow("device reaches up") << "device/DeviceController.cpp" << "process/Application.h" << false;
    QTest::newRow("platform reaches up") << "platform/PanelLock.cpp" << "device/AttachedSegments.h" << false;
    QTest::newRow("core reaches the seam") << "core/PanelKeys.cpp" << "hw/DeviceIo.h" << false;
    QTest::newRow("process reaches the models") << "process/Startup.cpp" << "models/BaseQmlCallback.h" << false;
    QTest::newRow("core's key table") << "core/PanelKeys.h" << "device/DeviceController.h" << true;
    QTest::newRow("core's self-check states") << "core/SelfCheck.h" << "models/SystemSelfCheckCallback.h" << true;
    QTest::newRow("core's source reaches up") << "core/PanelKeys.cpp" << "device/DeviceController.h" << false;
    QTest::newRow("another core header reaches up") << "core/SelfCheck.h" << "device/DeviceController.h" << false;
    QTest::newRow("an unknown folder") << "device/X.cpp" << "misc/Y.h" << false;
    QTest::newRow("a file outside every layer") << "Loose.cpp" << "core/MainStatus.h" << false;
    QTest::newRow("a folder that is not a layer") << "misc/X.cpp" << "core/MainStatus.h" << false;
    QTest::newRow("outside src/") << "device/X.cpp" << "../../tools/receiver-sim/SimRules.h" << false;
    QTest::newRow("a generated file") << "camera/CameraPlugin.cpp" << "CameraPlugin.moc" << true;
}

void tst_Layers::rule()
{
    QFETCH(QString, file);
    QFETCH(QString, include);
    QFETCH(bool, allowed);
    const QString why = refusal(file, include);
    QVERIFY2(why.isEmpty() == allowed, qPrintable(why.isEmpty() ? QStringLiteral("allowed") : why));
}

void tst_Layers::tree()
{
    static const QRegularExpression quoted(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                           QRegularExpression::MultilineOption);
    const QString src = Assets::sourcePath(QStringLiteral("src"));
    QStringList refused;
    int includes = 0;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = QDir(src).relativeFilePath(path);
        const QString text = Assets::readText(path);
        if (!file.contains(QLatin1Char('/'))) {
            refused << refusal(file, QString());
            continue;
        }
        auto m = quoted.globalMatch(text);
        while (m.hasNext()) {
            const QString include = m.next().captured(1);
            ++includes;
            QString why = refusal(file, include);
            // A header named without its folder must be the including file's neighbour (or made
            // by the build, as a .moc file is); one of another folder is named by its folder.
            if (why.isEmpty() && !include.contains(QLatin1Char('/'))
                && !include.endsWith(QLatin1String(".moc"))
                && !QFileInfo::exists(QFileInfo(path).dir().filePath(include))) {
                why = QStringLiteral("%1 includes %2 without its folder").arg(file, include);
            }
            if (!why.isEmpty())
                refused << why;
        }
    }
    QVERIFY2(includes > 100, qPrintable(QStringLiteral("only %1 includes read under %2").arg(includes).arg(src)));
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
}

CORVANE_TEST_MAIN_APPLESS(tst_Layers)
#include "tst_layers.moc"
