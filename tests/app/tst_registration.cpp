#include "TestSupport.h"

#include "platform/Utilities.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

// A type registered the way the program's own types are: one line in its source file.
class RegistrationProbe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int answer READ answer CONSTANT)
public:
    explicit RegistrationProbe(QObject *parent = nullptr) : QObject(parent) {}
    int answer() const { return 42; }
};

QUARVELIN_QUICK_CONTROL_REGISTER(RegistrationProbe)

namespace {
class CountingHelper final : public QuickControlsRegisterHelper
{
public:
    mutable int calls = 0;
    void realRegister() const override { ++calls; }
};
} // namespace

class tst_Registration : public QObject
{
    Q_OBJECT

private slots:
    void helperIsCollectedOnce();
    void collectedTypeIsCreatableFromQml();
    void helpersHaveTheirPublishedNames_data();
    void helpersHaveTheirPublishedNames();
};

void tst_Registration::helperIsCollectedOnce()
{
    const int before = registerQuickControl(nullptr).size();
    static CountingHelper helper;      // its constructor adds it
    QCOMPARE(registerQuickControl(nullptr).size(), before + 1);
    registerQuickControl(&helper);
    registerQuickControl(&helper);
    QCOMPARE(registerQuickControl(nullptr).size(), before + 1);
    QVERIFY(registerQuickControl(nullptr).contains(&helper));

    registerAllQuickContols();
    QCOMPARE(helper.calls, 1);
}

void tst_Registration::collectedTypeIsCreatableFromQml()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Quarvelin.Quick.Controls 1.0 as GNSS10\nGNSS10.RegistrationProbe {}", QUrl());
    QScopedPointer<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
    QCOMPARE(probe->property("answer").toInt(), 42);
}

// A helper's class is named after its type and the line of its registration, and those names are
// published (DeviceController33, ...): a registration line that moves in its file fails here rather
// than renaming the helper unnoticed.
void tst_Registration::helpersHaveTheirPublishedNames_data()
{
    QTest::addColumn<QString>("helper");
    for (const char *name : { "BaseQmlCallback4", "BaseQmlStatusCheck5", "ClearSatelliteEphemerisCallback6",
                              "SystemSelfCheckCallback5", "MainPageStatusCheck5", "DeviceController33" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_Registration::helpersHaveTheirPublishedNames()
{
    QFETCH(QString, helper);
    QStringList names;
    for (const QuickControlsRegisterHelper *h : registerQuickControl(nullptr)) {
        int status = 0;
        char *name = abi::__cxa_demangle(typeid(*h).name(), nullptr, nullptr, &status);
        QCOMPARE(status, 0);
        names << QString::fromLatin1(name);
        std::free(name);
    }
    QVERIFY2(names.contains("QUARVELIN_QUICK_CONTROLS_REGISTERHELPER::" + helper),
             qPrintable(names.join(", ")));
}

CORVANE_TEST_MAIN_GUI(tst_Registration)
#include "tst_registration.moc"
