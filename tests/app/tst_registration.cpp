#include "TestSupport.h"

#include "Utilities.h"

#include <QQmlComponent>
#include <QQmlEngine>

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

CORVANE_TEST_MAIN_GUI(tst_Registration)
#include "tst_registration.moc"
