// The application font: it loads from the resource under its own family, "Microsoft YaHei" (the
// family the style's Text asks for) resolves to it at the first lookup, and it has a glyph for every character the
// panel can show.

#include "TestSupport.h"
#include "support_assets.h"

#include "core/FontNames.h"
#include "core/Languages.h"
#include "process/Startup.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRawFont>

namespace {

const QString kFamily = QStringLiteral("Corvane Panel Sans");

QString describe(const QVector<uint> &missing)
{
    QStringList out;
    for (uint c : missing)
        out << QStringLiteral("U+%1 %2").arg(c, 4, 16, QLatin1Char('0')).arg(QString::fromUcs4(&c, 1));
    return out.join(QStringLiteral(", "));
}

} // namespace

class tst_Font : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installsItsOwnFamily();
    void styleFamilyMatchesAtTheFirstLookup();
    void aliasCopyDrawsTheSameGlyphs();
    void coversTexts_data();
    void coversTexts();

private:
    QRawFont m_raw;
};

void tst_Font::initTestCase()
{
    QFile f(QStringLiteral(":/res/fonts/UIFont.ttf"));
    QVERIFY2(f.open(QIODevice::ReadOnly), "the font is not in the resource");
    m_raw.loadFromData(f.readAll(), 18, QFont::PreferDefaultHinting);
    QVERIFY(m_raw.isValid());
}

void tst_Font::installsItsOwnFamily()
{
    QCOMPARE(m_raw.familyName(), kFamily);
    // Its own name: no installed font may already answer to it.
    QVERIFY(!QFontDatabase().families().contains(kFamily));

    setFont(nullptr);
    QCOMPARE(QGuiApplication::font().family(), kFamily);
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Microsoft YaHei"))).family(), kFamily);
    QVERIFY(QFontDatabase().families().contains(kFamily));
}

namespace {

QStringList g_fontMatchMessages;
QtMessageHandler g_previousHandler = nullptr;

void recordFontMatch(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "qt.text.font.match") == 0)
        g_fontMatchMessages << message;
    else
        g_previousHandler(type, context, message);
}

} // namespace

// Each text size of the style's family is found at once: no lookup fails first and walks through
// the font system's fallbacks (which Qt reports as "NO MATCH FOUND"). After installsItsOwnFamily.
void tst_Font::styleFamilyMatchesAtTheFirstLookup()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.debug=true"));
    g_previousHandler = qInstallMessageHandler(recordFontMatch);
    for (int pixelSize : { 15, 21, 27, 33 }) {
        QFont font(QStringLiteral("Microsoft YaHei"));
        font.setPixelSize(pixelSize);
        QCOMPARE(QFontInfo(font).family(), kFamily);
    }
    qInstallMessageHandler(g_previousHandler);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY2(!g_fontMatchMessages.isEmpty(), "Qt reported no font lookup at all");
    QVERIFY2(!g_fontMatchMessages.join(QLatin1Char('\n')).contains(QLatin1String("NO MATCH FOUND")),
             qPrintable(g_fontMatchMessages.join(QLatin1Char('\n'))));
}

// The copy that carries the extra name is the same font: every glyph of the panel's texts draws
// the same pixels at the panel's sizes.
void tst_Font::aliasCopyDrawsTheSameGlyphs()
{
    QFile f(QStringLiteral(":/res/fonts/UIFont.ttf"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    const QByteArray named = FontNames::withFamilyAlias(data, QStringLiteral("Microsoft YaHei"));
    QVERIFY(!named.isEmpty());
    const QString sample = QStringLiteral("09:41 \u57fa\u51c6\u7ad9 Rover \u00b0\u2103 \u0416\u00e7");
    for (int pixelSize : { 16, 18, 28 }) {
        const QRawFont before(data, pixelSize, QFont::PreferDefaultHinting);
        const QRawFont after(named, pixelSize, QFont::PreferDefaultHinting);
        QVERIFY(after.isValid());
        QCOMPARE(after.familyName(), kFamily);
        const QVector<quint32> glyphs = before.glyphIndexesForString(sample);
        QCOMPARE(after.glyphIndexesForString(sample), glyphs);
        for (quint32 glyph : glyphs)
            QCOMPARE(after.alphaMapForGlyph(glyph), before.alphaMapForGlyph(glyph));
    }
}

void tst_Font::coversTexts_data()
{
    QTest::addColumn<QString>("text");

    QString fixed;
    for (uint c = 0x20; c < 0x7f; ++c)
        fixed += QChar(c);
    for (uint c = 0xa0; c <= 0xff; ++c)
        fixed += QChar(c);
    fixed += QStringLiteral("\u00b0\u2103\u00b7\u3000\u2026");
    QTest::newRow("ASCII, Latin-1 and the page symbols") << fixed;

    for (const QString &lang : Assets::languages()) {
        const QString path = Assets::sourcePath(QStringLiteral("res/i18n/Corvane_%1.ts").arg(lang));
        QVector<Assets::TsMessage> messages;
        QString error;
        QVERIFY2(Assets::readTs(path, &messages, &error), qPrintable(error));
        QString all;
        for (const Assets::TsMessage &m : messages)
            all += m.source + m.translation;
        QTest::newRow(qPrintable(QStringLiteral("Corvane_%1.ts").arg(lang))) << all;
    }
    QVector<Assets::Phrase> phrases;
    QString error;
    QVERIFY2(Assets::readPhrasebook(&phrases, &error), qPrintable(error));
    QString book;
    for (const Assets::Phrase &p : phrases)
        book += p.source + p.texts.join(QString());
    QTest::newRow("phrasebook.tsv") << book;

    QString names;
    for (const Languages::LanguageFile &language : Languages::Files)
        names += QString::fromUtf8(language.name);
    QTest::newRow("the languages' own names") << names;

    for (const QString &doc : Assets::qmlDocuments())
        QTest::newRow(qPrintable(doc)) << Assets::readText(Assets::sourcePath(doc));
}

void tst_Font::coversTexts()
{
    QFETCH(QString, text);
    QVector<uint> missing;
    for (uint c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7f || c == 0xfeff)
            continue;               // line breaks, tabs and the byte-order mark are never drawn
        if (!m_raw.supportsCharacter(c) && !missing.contains(c))
            missing << c;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no glyph for %1; rebuild the font with "
                                                          "/usr/bin/python3 tools/font/make_font.py")
                                               .arg(describe(missing))));
}

CORVANE_TEST_MAIN_GUI(tst_Font)
#include "tst_font.moc"
