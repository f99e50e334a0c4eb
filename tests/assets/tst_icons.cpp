// The icon set in the compiled resource: every qrc:/res/ address written in a QML document
// exists, every icon of the list is there at its size and nothing else is, and the committed PNG
// files are what their drawings render to today. And no folder of the resource is a selector folder,
// which the panel's engine (without a file selector) would never choose.

#include "TestSupport.h"
#include "support_assets.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

class tst_Icons : public QObject
{
    Q_OBJECT

private slots:
    void qmlAddressesExist();
    void resourceHoldsExactlyTheList();
    void pngsMatchTheirDrawings();
    void resourceHasNoSelectorFolders();
};

void tst_Icons::qmlAddressesExist()
{
    // An address may be a whole file or the folder part of one that a page completes at run time
    // ("qrc:/res/icons/selfcheck/" + state + ...): a folder must exist as a folder.
    static const QRegularExpression address(QStringLiteral("qrc:/res/[^\"'\\s)]*"));
    QStringList missing;
    int seen = 0;
    for (const QString &doc : Assets::qmlDocuments()) {
        const QString text = Assets::readText(Assets::sourcePath(doc));
        auto it = address.globalMatch(text);
        while (it.hasNext()) {
            const QString url = it.next().captured(0);
            const QString path = url.mid(3);            // "qrc:/res/x" -> ":/res/x"
            const QFileInfo info(path);
            const bool ok = url.endsWith(QLatin1Char('/')) ? info.isDir() : info.isFile();
            if (!ok)
                missing << QStringLiteral("%1: %2").arg(doc, url);
            ++seen;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the resource:\n") + missing.join(QLatin1Char('\n'))));
    qInfo("%d qrc:/res/ addresses checked", seen);
}

void tst_Icons::resourceHoldsExactlyTheList()
{
    QVector<Assets::IconRow> rows;
    QString error;
    QVERIFY2(Assets::readIconList(&rows, &error), qPrintable(error));
    QVERIFY(!rows.isEmpty());

    QStringList problems;
    QSet<QString> listed;
    for (const Assets::IconRow &row : rows) {
        if (listed.contains(row.path))
            problems << row.path + QStringLiteral(": listed twice");
        listed.insert(row.path);
        const QImage image(QStringLiteral(":/res/icons/") + row.path);
        if (image.isNull())
            problems << row.path + QStringLiteral(": not in the resource or not a PNG");
        else if (image.size() != QSize(row.width, row.height))
            problems << QStringLiteral("%1: %2x%3, listed as %4x%5").arg(row.path).arg(image.width())
                            .arg(image.height()).arg(row.width).arg(row.height);
    }
    QDirIterator it(QStringLiteral(":/res/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = it.next().mid(QStringLiteral(":/res/icons/").size());
        if (!listed.contains(rel))
            problems << rel + QStringLiteral(": in the resource but not in tools/icons/icons.txt");
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void tst_Icons::resourceHasNoSelectorFolders()
{
    QStringList selectorPaths;
    int seen = 0;
    QDirIterator it(QStringLiteral(":/"), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++seen;
        if (path.contains(QStringLiteral("/+")))
            selectorPaths << path;
    }
    QVERIFY(seen > 100);
    QVERIFY2(selectorPaths.isEmpty(), qPrintable(QStringLiteral("selector folders, which the panel never selects:\n")
                                                 + selectorPaths.join(QLatin1Char('\n'))));
}

void tst_Icons::pngsMatchTheirDrawings()
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    QVERIFY2(!rsvg.isEmpty(), "rsvg-convert is missing: bash scripts/deps.sh installs librsvg2-bin");

    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral("/usr/bin/python3"),
               {Assets::sourcePath(QStringLiteral("tools/icons/make_icons.py")), QStringLiteral("--out"), out.path()});
    QVERIFY(make.waitForFinished(120000));
    QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0, make.readAll().constData());

    QVector<Assets::IconRow> rows;
    QString error;
    QVERIFY2(Assets::readIconList(&rows, &error), qPrintable(error));
    // Rendering may differ by a rounding step between rsvg versions; a changed drawing or palette
    // moves far more than that.
    const int tolerance = 24;
    QStringList differ;
    for (const Assets::IconRow &row : rows) {
        const QImage fresh = QImage(out.path() + QLatin1Char('/') + row.path).convertToFormat(QImage::Format_ARGB32);
        const QImage committed = QImage(Assets::sourcePath(QStringLiteral("res/icons/") + row.path))
                                     .convertToFormat(QImage::Format_ARGB32);
        if (fresh.isNull() || committed.isNull() || fresh.size() != committed.size()) {
            differ << row.path;
            continue;
        }
        int worst = 0;
        for (int y = 0; y < fresh.height(); ++y) {
            const QRgb *a = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
            const QRgb *b = reinterpret_cast<const QRgb *>(committed.constScanLine(y));
            for (int x = 0; x < fresh.width(); ++x) {
                worst = qMax(worst, qAbs(qAlpha(a[x]) - qAlpha(b[x])));
                worst = qMax(worst, qAbs(qRed(a[x]) - qRed(b[x])));
                worst = qMax(worst, qAbs(qGreen(a[x]) - qGreen(b[x])));
                worst = qMax(worst, qAbs(qBlue(a[x]) - qBlue(b[x])));
            }
        }
        if (worst > tolerance)
            differ << QStringLiteral("%1 (a channel differs by %2)").arg(row.path).arg(worst);
    }
    QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("res/icons/ is stale, run /usr/bin/python3 tools/icons/make_icons.py:\n")
                                          + differ.join(QLatin1Char('\n'))));
}

CORVANE_TEST_MAIN_GUI(tst_Icons)
#include "tst_icons.moc"
