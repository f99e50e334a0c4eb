/*
 * Runs the pages' JavaScript rules against tables of receiver codes and channel numbers, without
 * loading a page. initTestCase() compiles one small QML object whose functions forward to the
 * scripts, and the tests share it, so it has to succeed first. A test packs its codes into the
 * form the rules take, passes them through call(), which hands the script's result back as plain
 * Qt values, and compares those with the expected row. Choices are built anew for each call,
 * because the data link rule changes the ones it is given.
 */
#include "TestSupport.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>

using Codes = QList<int>;
// Lets a list of codes be a test data column; it has to stand before the first addColumn() or
// QFETCH of the type.
Q_DECLARE_METATYPE(Codes)

// The rules of the work mode, data link and radio pages, run in the QML engine from the resource
// exactly as the pages import them: which choices a receiver's list offers and in which order,
// where the highlight lands, and how a stored radio channel is shown in its group.
class tst_ChoiceRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void dataLinksInTableOrder_data();
    void dataLinksInTableOrder();
    void workModesInListOrder_data();
    void workModesInListOrder();
    void highlightPosition_data();
    void highlightPosition();
    void wheelWraps();
    void channelPlan_data();
    void channelPlan();
    void groupTexts();
    void protocolMatchesExactly();

private:
    QVariant call(const char *function, const QVariantList &args);

    QQmlEngine m_engine;
    // Declared after the engine, so that it is destroyed before the engine it was created in.
    QScopedPointer<QObject> m_rules;
};

namespace {

// Choices as the pages hold them: the receiver code in `index`.
QVariantList choices(const Codes &codes)
{
    // Each choice starts hidden, so one that comes out visible was marked by the rule under test.
    QVariantList list;
    for (int code : codes)
        list << QVariantMap { { QStringLiteral("index"), code }, { QStringLiteral("visible"), false } };
    return list;
}

Codes codesOf(const QVariant &list)
{
    Codes codes;
    for (const QVariant &entry : list.toList())
        codes << entry.toMap().value(QStringLiteral("index")).toInt();
    return codes;
}

QVariantList variants(const Codes &codes)
{
    QVariantList list;
    for (int code : codes)
        list << code;
    return list;
}

// The data link table of the page, in its display order.
const Codes DataLinkTable { 49, 50, 51, 53, 54, 52, 57, 67, 48 };
const Codes WorkModeTable { 49, 50, 48 };

} // namespace

void tst_ChoiceRules::initTestCase()
{
    QQmlComponent component(&m_engine);
    // invokeMethod() reaches functions of an object, not those of an imported script, hence these
    // forwarding functions. inTableOrder() also gathers, after the rule has run, the choices left
    // with `visible` false, so the test sees both the returned list and the marks made on the
    // choices passed in.
    component.setData(R"(
        import QtQml 2.0
        import "qrc:/src/pages/main/RingChoices.js" as RingChoices
        import "qrc:/src/pages/settings/RadioChannels.js" as RadioChannels
        import "qrc:/src/pages/base/SettingOptions.js" as SettingOptions

        QtObject {
            function inListOrder(choices, codes) { return RingChoices.choicesInListOrder(choices, codes) }
            function inTableOrder(choices, codes) {
                var list = RingChoices.offeredInTableOrder(choices, codes)
                var hidden = []
                for (var i = 0; i < choices.length; ++i) {
                    if (!choices[i].visible)
                        hidden.push(choices[i])
                }
                return { "shown": list, "hidden": hidden }
            }
            function positionOf(list, code, fallback) { return RingChoices.positionOf(list, code, fallback) }
            function step(position, delta, count) { return RingChoices.step(position, delta, count) }
            function plan(count, channel) { return RadioChannels.channelPlan(count, channel) }
            function groups(perGroup) { return RadioChannels.groupTexts(perGroup) }
            function optionPosition(texts, text) {
                return SettingOptions.positionOf(SettingOptions.fromTexts(texts), text)
            }
        }
    )", QUrl(QStringLiteral("qrc:/tests/choicerules.qml")));
    m_rules.reset(component.create());
    // When this fails, Qt Test skips the test functions, so call() does not meet a null m_rules.
    QVERIFY2(m_rules, qPrintable(component.errorString()));
}

QVariant tst_ChoiceRules::call(const char *function, const QVariantList &args)
{
    QVariant result;
    bool ok = false;
    // A QML function is found by its name and number of parameters, each a QVariant, and
    // invokeMethod() takes the arguments one by one; so each count needs its own case. With any
    // other count `ok` stays false and the test fails below.
    switch (args.size()) {
    case 2:
        ok = QMetaObject::invokeMethod(m_rules.data(), function, Q_RETURN_ARG(QVariant, result),
                                       Q_ARG(QVariant, args.at(0)), Q_ARG(QVariant, args.at(1)));
        break;
    case 3:
        ok = QMetaObject::invokeMethod(m_rules.data(), function, Q_RETURN_ARG(QVariant, result),
                                       Q_ARG(QVariant, args.at(0)), Q_ARG(QVariant, args.at(1)),
                                       Q_ARG(QVariant, args.at(2)));
        break;
    case 1:
        ok = QMetaObject::invokeMethod(m_rules.data(), function, Q_RETURN_ARG(QVariant, result),
                                       Q_ARG(QVariant, args.at(0)));
        break;
    default:
        break;
    }
    // qFail() records the failure under the function's name but does not leave this method: the
    // caller goes on with an invalid QVariant, which reads as 0 or as an empty list.
    if (!ok)
        QTest::qFail(function, __FILE__, __LINE__);
    // A script's array or object can arrive wrapped in a QJSValue; it is unwrapped here so that
    // callers can use toList() and toMap() as on any other QVariant.
    if (result.userType() == qMetaTypeId<QJSValue>())
        result = result.value<QJSValue>().toVariant();
    return result;
}

void tst_ChoiceRules::dataLinksInTableOrder_data()
{
    QTest::addColumn<Codes>("offered");
    QTest::addColumn<Codes>("shown");

    QTest::newRow("default capabilities") << Codes { 48, 49, 50, 51, 53, 54, 57 }
                                          << Codes { 49, 50, 51, 53, 54, 57, 48 };
    QTest::newRow("every data link, receiver order reversed") << Codes { 48, 67, 57, 52, 54, 53, 51, 50, 49 }
                                                              << DataLinkTable;
    // 57 is offered twice but shown once, 55 and 0 are not in the table and drop out, and 49 comes
    // first because the table has it before 57.
    QTest::newRow("repeated and unknown codes") << Codes { 57, 49, 57, 55, 0 } << Codes { 49, 57 };
    QTest::newRow("nothing offered") << Codes {} << Codes {};
}

// The data link page shows what the receiver offers in its own table order, never in the order
// of the receiver's list, and marks the rest of the table hidden.
void tst_ChoiceRules::dataLinksInTableOrder()
{
    QFETCH(Codes, offered);
    QFETCH(Codes, shown);
    const QVariantMap result = call("inTableOrder", { choices(DataLinkTable), variants(offered) }).toMap();
    QCOMPARE(codesOf(result.value(QStringLiteral("shown"))), shown);
    const Codes hidden = codesOf(result.value(QStringLiteral("hidden")));
    // Shown and hidden together must make up the whole table, with no code in both. For the
    // default capabilities 7 are shown and 2 hidden (52 and 67), which gives the table's 9.
    QCOMPARE(hidden.size() + shown.size(), DataLinkTable.size());
    for (int code : hidden)
        QVERIFY(!shown.contains(code));
}

void tst_ChoiceRules::workModesInListOrder_data()
{
    QTest::addColumn<Codes>("offered");
    QTest::addColumn<Codes>("shown");

    QTest::newRow("the receiver's list") << Codes { 49, 50, 48 } << Codes { 49, 50, 48 };
    QTest::newRow("another order is kept") << Codes { 48, 49 } << Codes { 48, 49 };
    // Here a repeated code gives a repeated choice, where the data link rule would show it once;
    // 51 has no entry in the work mode table.
    QTest::newRow("repeats repeat, unknown skipped") << Codes { 50, 51, 50 } << Codes { 50, 50 };
}

// The work mode page, unlike the data link page, follows the order of the receiver's list.
void tst_ChoiceRules::workModesInListOrder()
{
    QFETCH(Codes, offered);
    QFETCH(Codes, shown);
    QCOMPARE(codesOf(call("inListOrder", { choices(WorkModeTable), variants(offered) })), shown);
}

void tst_ChoiceRules::highlightPosition_data()
{
    QTest::addColumn<Codes>("list");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("position");

    const Codes defaults { 49, 50, 51, 53, 54, 57, 48 };
    // Positions count from 0: 54 is the fifth code of the list, so 4, and the fallback is not
    // used.
    QTest::newRow("current link offered") << defaults << 54 << 0 << 4;
    QTest::newRow("current link not offered keeps the highlight") << defaults << 67 << 3 << 3;
    // The fallback is held within the list: position 6 in a list of two becomes 1.
    QTest::newRow("kept highlight beyond a shorter list lands on its last choice") << Codes { 49, 57 } << 67 << 6 << 1;
    QTest::newRow("empty list") << Codes {} << 49 << 2 << 0;
    QTest::newRow("work mode absent: first choice") << WorkModeTable << 51 << 0 << 0;
}

// Where the wheel's highlight lands for the receiver's current code.
void tst_ChoiceRules::highlightPosition()
{
    QFETCH(Codes, list);
    QFETCH(int, code);
    QFETCH(int, fallback);
    QFETCH(int, position);
    QCOMPARE(call("positionOf", { choices(list), code, fallback }).toInt(), position);
}

// Up and Down wrap at both ends of the wheel.
void tst_ChoiceRules::wheelWraps()
{
    // One step down from the last of three would be 3 and becomes 0; one step up from the first
    // would be -1 and becomes 2. A wheel of one choice, or of none, stays at 0.
    QCOMPARE(call("step", { 2, 1, 3 }).toInt(), 0);
    QCOMPARE(call("step", { 0, -1, 3 }).toInt(), 2);
    QCOMPARE(call("step", { 1, 1, 3 }).toInt(), 2);
    QCOMPARE(call("step", { 0, 1, 1 }).toInt(), 0);
    QCOMPARE(call("step", { 0, -1, 0 }).toInt(), 0);
}

void tst_ChoiceRules::channelPlan_data()
{
    QTest::addColumn<int>("channelCount");
    // A double, because the largest stored value below, 4294967295, does not fit an int.
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("perGroup");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("groupText");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("channel");

    // Group and position come from the channel less one: 24 divided by 20 is group 1, remainder 4;
    // in groups of 10 it is group 2, again remainder 4.
    QTest::newRow("25 of 120") << 120 << 25.0 << 20 << 1 << "21~40" << 4 << "25";
    QTest::newRow("25 of 60") << 60 << 25.0 << 10 << 2 << "21~30" << 4 << "25";
    QTest::newRow("100 of 60 shows channel 1") << 60 << 100.0 << 10 << 0 << "1~10" << 0 << "1";
    QTest::newRow("61 of 60 shows channel 1") << 60 << 61.0 << 10 << 0 << "1~10" << 0 << "1";
    QTest::newRow("last of 60") << 60 << 60.0 << 10 << 5 << "51~60" << 9 << "60";
    QTest::newRow("last of 120") << 120 << 120.0 << 20 << 5 << "101~120" << 19 << "120";
    QTest::newRow("121 of 120 shows channel 1") << 120 << 121.0 << 20 << 0 << "1~20" << 0 << "1";
    QTest::newRow("no channel stored") << 120 << 0.0 << 20 << 0 << "1~20" << 0 << "1";
    // With groups of 20 the limit is 120, not the count of 16, so channel 100 is kept: 99 divided
    // by 20 is group 4, remainder 19.
    QTest::newRow("16 channels use the groups of 20") << 16 << 100.0 << 20 << 4 << "81~100" << 19 << "100";
    // 4294967295 is -1 read as an unsigned 32-bit number; it lies beyond the last channel, so
    // channel 1 is shown.
    QTest::newRow("a negative text read as unsigned") << 16 << 4294967295.0 << 20 << 0 << "1~20" << 0 << "1";
    QTest::newRow("group edge") << 120 << 21.0 << 20 << 1 << "21~40" << 0 << "21";
}

// A stored channel is shown in its group, on the protocol's channel count; a channel the count
// cannot hold is shown as channel 1.
void tst_ChoiceRules::channelPlan()
{
    QFETCH(int, channelCount);
    QFETCH(double, stored);
    QFETCH(int, perGroup);
    QFETCH(int, group);
    QFETCH(QString, groupText);
    QFETCH(int, position);
    QFETCH(QString, channel);

    const QVariantMap plan = call("plan", { channelCount, stored }).toMap();
    QCOMPARE(plan.value(QStringLiteral("channelsPerGroup")).toInt(), perGroup);
    QCOMPARE(plan.value(QStringLiteral("group")).toInt(), group);
    // value() gives an empty string for a group out of range, so a wrong plan fails the comparison
    // instead of reading past the list.
    QCOMPARE(plan.value(QStringLiteral("groups")).toStringList().value(group), groupText);
    const QStringList channels = plan.value(QStringLiteral("channels")).toStringList();
    // Checked before first() and last(), which must not be called on an empty list; a failed
    // comparison leaves the test here.
    QCOMPARE(channels.size(), perGroup);
    QCOMPARE(channels.first(), QString::number(group * perGroup + 1));
    QCOMPARE(channels.last(), QString::number((group + 1) * perGroup));
    QCOMPARE(plan.value(QStringLiteral("channelPosition")).toInt(), position);
    QCOMPARE(channels.value(position), channel);
}

// The six group texts of both channel counts.
void tst_ChoiceRules::groupTexts()
{
    QCOMPARE(call("groups", { 10 }).toStringList(),
             QStringList({ "1~10", "11~20", "21~30", "31~40", "41~50", "51~60" }));
    QCOMPARE(call("groups", { 20 }).toStringList(),
             QStringList({ "1~20", "21~40", "41~60", "61~80", "81~100", "101~120" }));
}

// The stored protocol is found only by its exact name; an absent one has no position.
void tst_ChoiceRules::protocolMatchesExactly()
{
    const QStringList offered { "Zentrek", "VQL310", "" };
    // Unlike the highlight rule, this one has no fallback: a text that differs in case or by a
    // trailing space gives -1, as does an empty list.
    QCOMPARE(call("optionPosition", { offered, QStringLiteral("VQL310") }).toInt(), 1);
    QCOMPARE(call("optionPosition", { offered, QStringLiteral("vql310") }).toInt(), -1);
    QCOMPARE(call("optionPosition", { offered, QStringLiteral("Zentrek ") }).toInt(), -1);
    QCOMPARE(call("optionPosition", { QStringList(), QStringLiteral("VQL310") }).toInt(), -1);
}

CORVANE_TEST_MAIN_GUI(tst_ChoiceRules)
#include "tst_choicerules.moc"
