/*
 * Builds small QML documents from strings, so that the registered names, enumerators and bindings
 * are tested through the QML engine and not through C++ calls. One data-driven test instantiates a
 * type per row. The other writes bytes and text into the attached segments, lets a polling
 * MainPageStatusCheck pick them up, and reads the results back as properties of the root object.
 */
#include "TestSupport.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"
#include "process/Startup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>

// The module as the pages see it: every type creatable by its name once the Application exists,
// and a status model's properties following the segments through QML bindings.
class tst_QmlTypes : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeIsCreatableByItsName_data();
    void everyTypeIsCreatableByItsName();
    void bindingsFollowTheSegments();
};

void tst_QmlTypes::everyTypeIsCreatableByItsName_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("imports");
    // These rows leave the imports column empty, as the Controls import in the test body is enough
    // for them.
    for (const char *type : { "BaseQmlCallback", "BaseQmlStatusCheck", "ClearSatelliteEphemerisCallback",
                              "SystemSelfCheckCallback", "MainPageStatusCheck", "DeviceController" })
        QTest::newRow(type) << QString::fromLatin1(type) << QString();
    // The provider comes with the camera's module, which a document imports to have it.
    QTest::newRow("VideoFrameProvider") << QStringLiteral("VideoFrameProvider")
                                        << QStringLiteral("import Quarvelin.Quick.Camera 1.0\n");
}

void tst_QmlTypes::everyTypeIsCreatableByItsName()
{
    QFETCH(QString, type);
    QFETCH(QString, imports);
    QQmlEngine engine;
    addPanelImportPath(&engine);
    QQmlComponent component(&engine);
    // The row's import goes in front because QML accepts imports only before the root object. The
    // camera row becomes two import lines followed by "VideoFrameProvider {}".
    component.setData(QStringLiteral("%1import Quarvelin.Quick.Controls 1.0\n%2 {}\n").arg(imports, type).toUtf8(), QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // Creation alone would also pass if the name were registered for another class, so the class
    // name is compared too.
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), type);
}

void tst_QmlTypes::bindingsFollowTheSegments()
{
    // Work mode code '0' is shown as wmStatus 1, so the code in the segment and the enumerator
    // differ.
    AttachedSegments::writeByte(Layout::WorkMode, '0');
    AttachedSegments::writeByte(Layout::DataLink, '1');
    AttachedSegments::writeText(Layout::RadioProtocol, "P");
    AttachedSegments::writeText(Layout::RadioChannel, "12", FieldAccess::TextFit::FillWidth);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml 2.0
        import Quarvelin.Quick.Controls 1.0 as GNSS10

        QtObject {
            id: root

            property QtObject status: GNSS10.MainPageStatusCheck { interval: 50 }
            property bool rover: root.status.wmStatus === GNSS10.MainPageStatusCheck.WM_ROVER
            property int workMode: root.status.wmStatus
            property string link: root.status.dataLinkDesc
            property int okState: GNSS10.SystemSelfCheckCallback.S_OK
            property int enterKey: GNSS10.DeviceController.KEY_PRESS_ENTER
        }
    )", QUrl());
    QScopedPointer<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    QCOMPARE(root->property("okState").toInt(), 2);
    QCOMPARE(root->property("enterKey").toInt(), 1);

    // The wait runs the event loop until a check has read the segments. The link is then compared
    // without a wait, so the same check must have delivered it. FillWidth pads the channel with
    // zeros: "12" becomes "012".
    QTRY_COMPARE(root->property("workMode").toInt(), 1);        // WM_STATIC
    QCOMPARE(root->property("link").toString(), QStringLiteral("P/012"));
    QVERIFY(!root->property("rover").toBool());

    // Code '1' turns the rover binding true, with no call on the model: its own timer has to
    // notice the change.
    AttachedSegments::writeByte(Layout::WorkMode, '1');
    QTRY_VERIFY(root->property("rover").toBool());
    AttachedSegments::writeText(Layout::RadioChannel, "7", FieldAccess::TextFit::FillWidth);
    QTRY_COMPARE(root->property("link").toString(), QStringLiteral("P/007"));
}

CORVANE_TEST_MAIN_PANEL(tst_QmlTypes)
#include "tst_qmltypes.moc"
