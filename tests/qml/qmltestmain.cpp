// The runner of the QML tests: one QtQuickTest program that runs the TestCase documents of
// tests/qml/tst_<name>.qml, one document per run (-input FILE; ctest gives each its own entry,
// qml.<name>). It links the program's objects, so a document imports the pages' JavaScript
// libraries and documents from the resource bundle, at the addresses the panel itself uses
// (import "qrc:/src/pages/main/RingChoices.js" as RingChoices), has the program's own QML types
// (import Quarvelin.Quick.Controls 1.0) and finds the QML modules beside the program through the
// panel's own import path.

#include "TestSupport.h"
#include "platform/Utilities.h"
#include "process/Startup.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        addPanelImportPath(engine);
    }
};

int main(int argc, char **argv)
{
    // Private namespaces, the offscreen platform and the software scene graph, as every test
    // program of the project has them.
    TestSupport::prepareProcess();
    QTEST_SET_MAIN_SOURCE_PATH
    // The program's types under "Quarvelin.Quick.Controls", as the panel registers them: the
    // libraries that read a model's states (StatusIcons.js, HomeScreen.js) import them.
    registerAllQuickContols();
    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "qml", CORVANE_QML_TEST_DIR, &setup);
}

#include "qmltestmain.moc"
