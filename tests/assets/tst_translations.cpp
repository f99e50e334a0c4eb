// The nine translation files against the QML documents as they stand: lupdate, run over a copy,
// finds no text without a finished translation and none that no document uses any more; the
// compiled files in the resource give the same translations; and every
// text of the phrase book fits the width the layout gives it, in the application font.

#include "TestSupport.h"
#include "support_assets.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void finishedAndCurrent_data();
    void finishedAndCurrent();
    void compiledFilesCarryEveryText_data();
    void compiledFilesCarryEveryText();
    void textsFitTheirWidth_data();
    void textsFitTheirWidth();

private:
    QTemporaryDir m_copy;
    QString m_family;
    QVector<Assets::Phrase> m_phrases;
};

void tst_Translations::initTestCase()
{
    // lupdate over a copy, keeping what it would drop: a text that no document uses any more is
    // then marked vanished or obsolete, a new text unfinished.
    QVERIFY(m_copy.isValid());
    QStringList copies;
    for (const QString &lang : Assets::languages()) {
        const QString name = QStringLiteral("Corvane_%1.ts").arg(lang);
        const QString target = m_copy.filePath(name);
        QVERIFY2(QFile::copy(Assets::sourcePath(QStringLiteral("res/i18n/") + name), target), qPrintable(name));
        copies << target;
    }
    const QString lupdate = QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(lupdate, QStringList{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                                   Assets::sourcePath(QStringLiteral("src")), QStringLiteral("-ts")} + copies);
    QVERIFY2(run.waitForFinished(120000), qPrintable(lupdate));
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, run.readAll().constData());

    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/res/fonts/UIFont.ttf"));
    QVERIFY(id >= 0);
    m_family = QFontDatabase::applicationFontFamilies(id).value(0);
    QString error;
    QVERIFY2(Assets::readPhrasebook(&m_phrases, &error), qPrintable(error));
}

void tst_Translations::finishedAndCurrent_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &lang : Assets::languages())
        QTest::newRow(qPrintable(lang)) << lang;
}

void tst_Translations::finishedAndCurrent()
{
    QFETCH(QString, language);
    QVector<Assets::TsMessage> messages;
    QString error;
    QVERIFY2(Assets::readTs(m_copy.filePath(QStringLiteral("Corvane_%1.ts").arg(language)), &messages, &error),
             qPrintable(error));
    QStringList problems;
    for (const Assets::TsMessage &m : messages) {
        if (m.source.isEmpty())
            continue;               // qsTr(""): nothing to translate
        if (!m.type.isEmpty())
            problems << QStringLiteral("%1/%2: %3").arg(m.context, m.source, m.type);
        else if (m.translation.isEmpty())
            problems << QStringLiteral("%1/%2: empty translation").arg(m.context, m.source);
    }
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("run /usr/bin/python3 tools/i18n/update_translations.py "
                                       "(and add the phrase book rows it asks for):\n")
                        + problems.join(QLatin1Char('\n'))));
}

void tst_Translations::compiledFilesCarryEveryText_data()
{
    finishedAndCurrent_data();
}

void tst_Translations::compiledFilesCarryEveryText()
{
    // What the program loads is the .qm compiled into the resource: it must give every finished
    // translation of its source file.
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("Corvane_%1.qm").arg(language), QStringLiteral(":/res/i18n/")));
    QVector<Assets::TsMessage> messages;
    QString error;
    QVERIFY2(Assets::readTs(Assets::sourcePath(QStringLiteral("res/i18n/Corvane_%1.ts").arg(language)), &messages, &error),
             qPrintable(error));
    QStringList wrong;
    for (const Assets::TsMessage &m : messages) {
        if (m.source.isEmpty() || !m.type.isEmpty())
            continue;
        const QString got = translator.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
        if (got != m.translation)
            wrong << QStringLiteral("%1/%2: \"%3\", the source file says \"%4\"").arg(m.context, m.source, got, m.translation);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void tst_Translations::textsFitTheirWidth_data()
{
    QTest::addColumn<int>("column");
    for (int i = 0; i < Assets::languages().size(); ++i)
        QTest::newRow(qPrintable(Assets::languages()[i])) << i;
}

void tst_Translations::textsFitTheirWidth()
{
    QFETCH(int, column);
    QStringList tooWide;
    int checked = 0;
    for (const Assets::Phrase &p : qAsConst(m_phrases)) {
        if (p.width <= 0)
            continue;
        QFont font(m_family);
        font.setPixelSize(p.pixelSize);
        font.setLetterSpacing(QFont::AbsoluteSpacing, p.letterSpacing);
        const QString text = p.texts[column];
        const int advance = QFontMetrics(font).horizontalAdvance(text);
        if (advance > p.width)
            tooWide << QStringLiteral("%1/%2: \"%3\" is %4 px at %5 px, the layout gives %6")
                           .arg(p.context, p.source, text).arg(advance).arg(p.pixelSize).arg(p.width);
        ++checked;
    }
    QVERIFY(checked > 0);
    QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QLatin1Char('\n'))));
}

CORVANE_TEST_MAIN_GUI(tst_Translations)
#include "tst_translations.moc"
