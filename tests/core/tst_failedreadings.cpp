#include "TestSupport.h"

#include "core/FailedReadings.h"

// A reading polled again and again: its failure is said when readings start failing or fail in
// another way, and with the number of failed readings when they work again, never on every poll.
class tst_FailedReadings : public QObject
{
    Q_OBJECT

private slots:
    void saysStartsChangesAndEnds_data();
    void saysStartsChangesAndEnds();
    void resetForgetsTheRun();
};

void tst_FailedReadings::saysStartsChangesAndEnds_data()
{
    // Each reading: "ok", or the lines its failed transfer printed ("" for none). `said` holds
    // what is printed after each reading, in order.
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QStringList>("said");
    const QString fail = QStringLiteral("read xyz error!!!\r\n");
    const QString ioctl = QStringLiteral("[qma6100_readreg]:> ioctl error\r\n");
    const QString buf = QStringLiteral("[qma6100_readreg]:> read buf error\r\n");
    const QString ok = QStringLiteral("ok");

    QTest::newRow("working readings say nothing") << QStringList { ok, ok, ok } << QStringList { "", "", "" };
    QTest::newRow("one failure, then working")
        << QStringList { ok, ioctl, ok, ok }
        << QStringList { "", ioctl + fail, "read xyz error!!! (1 failed reading; reads work again)\r\n", "" };
    QTest::newRow("failing for a while: said at the start only")
        << QStringList { ioctl, ioctl, ioctl, ioctl, ioctl }
        << QStringList { ioctl + fail, "", "", "", "" };
    QTest::newRow("the count when they work again")
        << QStringList { ioctl, ioctl, ioctl, ok }
        << QStringList { ioctl + fail, "", "", "read xyz error!!! (3 failed readings; reads work again)\r\n" };
    QTest::newRow("another cause is said, the count goes on")
        << QStringList { ioctl, ioctl, buf, buf, ioctl, ok }
        << QStringList { ioctl + fail, "", buf + fail, "", ioctl + fail,
                         "read xyz error!!! (5 failed readings; reads work again)\r\n" };
    QTest::newRow("a failure without transfer lines")
        << QStringList { "", "", ok } << QStringList { fail, "", "read xyz error!!! (2 failed readings; reads work again)\r\n" };
    QTest::newRow("a second run starts afresh")
        << QStringList { ioctl, ioctl, ok, ioctl, ok }
        << QStringList { ioctl + fail, "", "read xyz error!!! (2 failed readings; reads work again)\r\n", ioctl + fail,
                         "read xyz error!!! (1 failed reading; reads work again)\r\n" };
}

void tst_FailedReadings::saysStartsChangesAndEnds()
{
    QFETCH(QStringList, readings);
    QFETCH(QStringList, said);
    FailedReadings rule("read xyz error!!!");
    QStringList printed;
    for (const QString &reading : readings) {
        const bool worked = reading == QLatin1String("ok");
        printed << QString::fromStdString(rule.textFor(worked, worked ? std::string() : reading.toStdString()));
    }
    QCOMPARE(printed, said);
}

// A driver started afresh forgets the failures before it: nothing is said for them, and the next
// failure is said again.
void tst_FailedReadings::resetForgetsTheRun()
{
    FailedReadings rule("read xyz error!!!");
    QCOMPARE(rule.textFor(false, "a\r\n"), std::string("a\r\nread xyz error!!!\r\n"));
    rule.reset();
    QCOMPARE(rule.textFor(true, std::string()), std::string());
    QCOMPARE(rule.textFor(false, "a\r\n"), std::string("a\r\nread xyz error!!!\r\n"));
}

CORVANE_TEST_MAIN_APPLESS(tst_FailedReadings)
#include "tst_failedreadings.moc"
