#include "TestSupport.h"
#include "support_panel.h"

#include "../../tools/screenshots/Shots.h"
#include "process/Application.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <iterator>
#include <memory>
#include <vector>

// The screenshot command writes a picture of every page in each of the nine languages, each a
// drawn 400 x 240 window free of clipped or overlapping text, and Chinese and English differ on
// every page that draws text.
class tst_Screenshots : public QObject
{
    Q_OBJECT

private slots:
    void everyPageInEveryLanguage();
    void unknownLanguageIsRefused();
    void partOutsideTheTableIsRefused_data();
    void partOutsideTheTableIsRefused();
};

namespace {

// Pixels that are not the black page background.
int drawnPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != 0)
                ++count;
        }
    }
    return count;
}

} // namespace

void tst_Screenshots::everyPageInEveryLanguage()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // Two runs per language, each with half of the pages, all side by side: a language takes about
    // two minutes of waiting on its pages, and little processor time. Each run checks the text of
    // every page it draws and ends with status 1 on a fault, naming it on standard error. The
    // halves together must give every page (below).
    const QStringList batches = { QStringLiteral("zh_CN"), QStringLiteral("en_US"), QStringLiteral("ru_RU"),
                                  QStringLiteral("tr_TR"), QStringLiteral("es_ES"), QStringLiteral("ko_KR"),
                                  QStringLiteral("fr_FR"), QStringLiteral("pt_PT"), QStringLiteral("it_IT") };
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString &batch : batches) {
        for (const QString &part : { QStringLiteral("1/2"), QStringLiteral("2/2") }) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            runs.back()->start(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane-screenshots"),
                               { QStringLiteral("--out"), out.path(), QStringLiteral("--lang"), batch,
                                 QStringLiteral("--part"), part });
        }
    }
    for (auto &run : runs) {
        QVERIFY2(run->waitForFinished(600000), "the screenshot command did not finish");
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run->exitCode(), 0);
    }

    const QStringList pages = QDir(out.path() + QStringLiteral("/zh_CN")).entryList({ QStringLiteral("*.png") });
    for (const char *page : { "home.png", "status.png", "ethernet-info.png", "position.png", "system-info.png" })
        QVERIFY2(pages.contains(QLatin1String(page)), page);
    const QStringList languages = QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(languages.size(), 9);
    for (const QString &language : languages)
        QCOMPARE(QDir(out.path() + QLatin1Char('/') + language).entryList({ QStringLiteral("*.png") }), pages);

    QCOMPARE(pages.size(), int(std::size(Shots::Table)));
    // Every shot but the first leaves the home screen: one that shows it lost its keys (a key this
    // build does not take).
    const QImage home(out.path() + QStringLiteral("/en_US/home.png"));
    for (const Shots::Shot &shot : Shots::Table) {
        const QString page = QString::fromLatin1(shot.name) + QStringLiteral(".png");
        const QImage chinese(out.path() + QStringLiteral("/zh_CN/") + page);
        const QImage english(out.path() + QStringLiteral("/en_US/") + page);
        const QImage russian(out.path() + QStringLiteral("/ru_RU/") + page);
        QCOMPARE(chinese.size(), QSize(400, 240));
        QCOMPARE(english.size(), QSize(400, 240));
        QCOMPARE(russian.size(), QSize(400, 240));
        // A page with a single short line of text (a progress message) draws about a thousand.
        QVERIFY2(drawnPixels(chinese) > 800, qPrintable(page));
        QVERIFY2(drawnPixels(russian) > 800, qPrintable(page));
        if (!shot.textless)
            QVERIFY2(chinese != english, qPrintable(page));
        if (qstrcmp(shot.name, "home") != 0)
            QVERIFY2(english != home, qPrintable(page + QStringLiteral(" shows the home screen")));
    }
}

void tst_Screenshots::unknownLanguageIsRefused()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QProcess tool;
    tool.start(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane-screenshots"), { QStringLiteral("--lang"), QStringLiteral("en_US,xx_XX") });
    QVERIFY(tool.waitForFinished(TestSupport::deadline(30000)));
    QCOMPARE(tool.exitCode(), 2);
    const QByteArray err = tool.readAllStandardError();
    QVERIFY2(err.contains("no language \"xx_XX\"") && err.contains("ru_RU"), err.constData());
}

void tst_Screenshots::partOutsideTheTableIsRefused_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("zeroth") << QStringLiteral("0/2");
    QTest::newRow("past the last") << QStringLiteral("3/2");
    QTest::newRow("no runs") << QStringLiteral("1/0");
    QTest::newRow("more runs than pages") << QStringLiteral("1/%1").arg(std::size(Shots::Table) + 1);
    QTest::newRow("not a fraction") << QStringLiteral("1");
    QTest::newRow("not numbers") << QStringLiteral("a/b");
}

void tst_Screenshots::partOutsideTheTableIsRefused()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QFETCH(QString, part);
    QProcess tool;
    tool.start(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane-screenshots"), { QStringLiteral("--part"), part });
    QVERIFY(tool.waitForFinished(TestSupport::deadline(30000)));
    QCOMPARE(tool.exitCode(), 2);
    const QByteArray err = tool.readAllStandardError();
    QVERIFY2(err.contains(QStringLiteral("no part \"%1\"").arg(part).toUtf8()), err.constData());
}

CORVANE_TEST_MAIN_PANEL(tst_Screenshots)
#include "tst_screenshots.moc"
