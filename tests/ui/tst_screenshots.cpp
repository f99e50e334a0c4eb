#include "TestSupport.h"
#include "support_panel.h"

#include "Application.h"
#include "../../tools/screenshots/Shots.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <iterator>

// The screenshot command writes a picture of every page in both languages, each a drawn 400 x 240
// window, and the two languages differ on every page that draws text.
class tst_Screenshots : public QObject
{
    Q_OBJECT

private slots:
    void everyPageInBothLanguages();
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

void tst_Screenshots::everyPageInBothLanguages()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane-screenshots"), { QStringLiteral("--out"), out.path() });
    QVERIFY2(tool.waitForFinished(600000), "the screenshot command did not finish");
    QCOMPARE(tool.exitCode(), 0);

    const QStringList pages = QDir(out.path() + QStringLiteral("/zh_CN")).entryList({ QStringLiteral("*.png") });
    for (const char *page : { "home.png", "status.png", "ethernet-info.png", "position.png", "system-info.png" })
        QVERIFY2(pages.contains(QLatin1String(page)), page);
    QCOMPARE(QDir(out.path() + QStringLiteral("/en_US")).entryList({ QStringLiteral("*.png") }), pages);

    QCOMPARE(pages.size(), int(std::size(Shots::Table)));
    for (const Shots::Shot &shot : Shots::Table) {
        const QString page = QString::fromLatin1(shot.name) + QStringLiteral(".png");
        const QImage chinese(out.path() + QStringLiteral("/zh_CN/") + page);
        const QImage english(out.path() + QStringLiteral("/en_US/") + page);
        QCOMPARE(chinese.size(), QSize(400, 240));
        QCOMPARE(english.size(), QSize(400, 240));
        // A page with a single short line of text (a progress message) draws about a thousand.
        QVERIFY2(drawnPixels(chinese) > 800, qPrintable(page));
        if (!shot.textless)
            QVERIFY2(chinese != english, qPrintable(page));
    }
}

CORVANE_TEST_MAIN_PANEL(tst_Screenshots)
#include "tst_screenshots.moc"
