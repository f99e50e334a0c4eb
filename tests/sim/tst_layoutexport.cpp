#include "TestSupport.h"

#include "../../tools/receiver-sim/LayoutExport.h"

#include "core/CommandPlans.h"
#include "core/SegmentLayout.h"
#include "core/StationActions.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>

// The segment layout as the main service's developers get it: the committed docs/segments.md is
// what `receiver-sim layout --markdown` prints today, and the C header compiles warning-free as
// C99 with the host's and the board's compilers and defines what the layout table says.
class tst_LayoutExport : public QObject
{
    Q_OBJECT

private slots:
    void committedMarkdownIsCurrent();
    void headerCompilesAndHoldsTheTable_data();
    void headerCompilesAndHoldsTheTable();
    void everyFlagNamesTheCharactersThePanelWrites();
};

void tst_LayoutExport::committedMarkdownIsCurrent()
{
    QFile committed(QStringLiteral(CORVANE_SOURCE_DIR "/docs/segments.md"));
    QVERIFY2(committed.open(QIODevice::ReadOnly), "docs/segments.md is missing");
    QVERIFY2(committed.readAll() == LayoutExport::markdown(),
             "docs/segments.md differs from the layout table: "
             "build/bin/receiver-sim layout --markdown > docs/segments.md");
}

void tst_LayoutExport::headerCompilesAndHoldsTheTable_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<bool>("runs");     // the program runs here (host) or is only compiled (board)
    QTest::newRow("host gcc") << "gcc" << true;
    QTest::newRow("board gcc") << "arm-linux-gnueabihf-gcc" << false;
}

// A C program that prints every key, size, offset, width and encoding through the header's
// names; its output must be the table's own values.
void tst_LayoutExport::headerCompilesAndHoldsTheTable()
{
    QFETCH(QString, compiler);
    QFETCH(bool, runs);
    const QString cc = QStandardPaths::findExecutable(compiler);
    if (cc.isEmpty())
        QSKIP(qPrintable(compiler + QStringLiteral(" is not installed")));

    QByteArray program = "#include <stdio.h>\n#include \"corvane-segments.h\"\nint main(void)\n{\n";
    QByteArray expected;
    for (const Layout::Segment &s : Layout::SegmentTable) {
        program += QByteArray("    printf(\"%d %d\\n\", CORVANE_") + s.name + "_KEY, CORVANE_" + s.name + "_SIZE);\n";
        expected += QByteArray::number(s.key) + ' ' + QByteArray::number(s.size) + '\n';
    }
    auto field = [&](const Layout::Field &f, int offset) {
        const QByteArray n = QByteArray("CORVANE_") + f.name;
        program += "    printf(\"%d %d %d\\n\", " + n + "_OFFSET, " + n + "_WIDTH, " + n + "_ENCODING);\n";
        expected += QByteArray::number(offset) + ' ' + QByteArray::number(f.width) + ' '
                + QByteArray::number(static_cast<int>(f.encoding)) + '\n';
    };
    for (const Layout::Field *f : Layout::Fields)
        field(*f, f->offset);
    for (const Layout::Field *f : Layout::SatelliteEntryFields)
        field(*f, f->offset);
    program += "    printf(\"%d\\n\", CORVANE_SAT_ENTRY_OFFSET(99) + CORVANE_SatUsed_OFFSET);\n";
    expected += QByteArray::number(Layout::satelliteField(Layout::SatUsed, 99).offset) + '\n';
    program += "    printf(\"%s %s\\n\", CORVANE_ChangeSummary_CHARS, CORVANE_ActionBase_CHARS);\n    return 0;\n}\n";
    expected += "12 21\n";

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile header(dir.filePath(QStringLiteral("corvane-segments.h")));
    QVERIFY(header.open(QIODevice::WriteOnly));
    header.write(LayoutExport::cHeader());
    header.close();
    QFile source(dir.filePath(QStringLiteral("check.c")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(program);
    source.close();

    const QString binary = dir.filePath(QStringLiteral("check"));
    QProcess build;
    QStringList args { "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", "-I", dir.path(), source.fileName() };
    args << (runs ? QStringList { "-o", binary } : QStringList { "-c", "-o", binary + ".o" });
    build.start(cc, args);
    QVERIFY(build.waitForFinished(TestSupport::deadline(60000)));
    QVERIFY2(build.exitStatus() == QProcess::NormalExit && build.exitCode() == 0,
             build.readAllStandardError().constData());
    if (!runs)
        return;
    QProcess run;
    run.start(binary, QStringList());
    QVERIFY(run.waitForFinished(TestSupport::deadline(10000)));
    QCOMPARE(run.readAllStandardOutput(), expected);
}

// Each flag of the layout has one entry saying who writes it with which characters, and the
// panel's write plans (key actions, requests, settings, station commands) write nothing else.
void tst_LayoutExport::everyFlagNamesTheCharactersThePanelWrites()
{
    auto useOf = [](const Layout::Field *flag) -> const Layout::FlagUse * {
        const Layout::FlagUse *found = nullptr;
        for (const Layout::FlagUse &u : Layout::FlagUses) {
            if (u.flag == flag) {
                if (found)
                    return nullptr;
                found = &u;
            }
        }
        return found;
    };
    for (const Layout::Field *f : Layout::Fields) {
        if (f->encoding != Layout::Encoding::Flag)
            continue;
        const Layout::FlagUse *u = useOf(f);
        QVERIFY2(u && *u->characters, f->name);
    }
    auto written = [&](const Layout::Field *flag, char c) {
        const Layout::FlagUse *u = useOf(flag);
        return u && u->writer == Layout::FlagWriter::Panel && std::strchr(u->characters, c);
    };
    // Every action code a key can carry (0x100 to 0x106, 0x201 to 0x206, and the codes around).
    for (int code = 0; code < 0x300; ++code) {
        for (const WritePlan::Step &s : CommandPlans::keyAction(code).steps)
            QVERIFY2(written(s.target, s.value.at(0)), s.target->name);
    }
    // The flags of every other command: its group or action, with each character it can write.
    CommandPlans::EthernetState dhcp;
    dhcp.dhcp = '1';
    const WritePlan plans[] = {
        CommandPlans::systemPowerOff(), CommandPlans::systemReboot(),
        CommandPlans::restoreFactorySettings(), CommandPlans::resetOEM(1), CommandPlans::resetOEM(0),
        CommandPlans::feedWatchdog(), CommandPlans::setPowerSave(true), CommandPlans::setPowerSave(false),
        CommandPlans::cleanEphemeris(), CommandPlans::startSelfCheck(), CommandPlans::setUsbMode(1),
        CommandPlans::setLanguage('1'), CommandPlans::setWorkMode('1'), CommandPlans::setWifiEnable(true),
        CommandPlans::selectSIMCard('1'), CommandPlans::radioChange(),
        CommandPlans::setEthernet(dhcp, 0, "10.0.0.5", "", "", "", ""),
        StationActions::recordAction({ "1", '2', "1", true }, 1, "30", 2, 1),
        StationActions::recordAction({ "1", '2', "1", false }, 0, "1", 2, 1),
        StationActions::baseAction({ true, "A" }, 1, "B"), StationActions::baseAction({ true, "A" }, 0, "B"),
    };
    for (const WritePlan &plan : plans) {
        for (const WritePlan::Step &s : plan.steps) {
            if (s.kind == WritePlan::Kind::Flag)
                QVERIFY2(written(s.target, s.value.at(0)), s.target->name);
        }
    }
}

CORVANE_TEST_MAIN_APPLESS(tst_LayoutExport)
#include "tst_layoutexport.moc"
