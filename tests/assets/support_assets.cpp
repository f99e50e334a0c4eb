/*
 * Turns the translation sources, the phrase book, the icon list and the QML tree into plain
 * records and strings for checks to compare. Paths start at the compiled-in source root. The three
 * readers that report errors append to the caller's vector without clearing it, and on failure
 * return false with the reason in *error, so rows read before a bad one stay in the vector. The
 * language list also fixes how many columns a phrase book row must have.
 */
#include "support_assets.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>

namespace Assets {

const QStringList &languages()
{
    static const QStringList list = {
        QStringLiteral("zh_CN"), QStringLiteral("en_US"), QStringLiteral("ru_RU"),
        QStringLiteral("tr_TR"), QStringLiteral("es_ES"), QStringLiteral("ko_KR"),
        QStringLiteral("fr_FR"), QStringLiteral("pt_PT"), QStringLiteral("it_IT"),
    };
    return list;
}

QString sourcePath(const QString &relative)
{
    // The macro must be a string literal, because the slash is joined to it at compile time;
    // relative therefore starts without one.
    return QStringLiteral(CORVANE_SOURCE_DIR "/") + relative;
}

QString readText(const QString &path)
{
    // A file that cannot be opened gives a null string, with no error reported.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool readTs(const QString &path, QVector<TsMessage> *messages, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QXmlStreamReader xml(&f);
    QString context;
    TsMessage current;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                inMessage = true;
                current = TsMessage();
                // The context is copied when the message opens, so its name element has to come
                // before its messages.
                current.context = context;
            } else if (name == QLatin1String("source") && inMessage) {
                current.source = xml.readElementText();
            } else if (name == QLatin1String("translation") && inMessage) {
                current.type = xml.attributes().value(QLatin1String("type")).toString();
                // Plural forms sit in child elements; without IncludeChildElements they would
                // raise a parse error.
                current.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            inMessage = false;
            messages->append(current);
        }
    }
    // A parse error also makes atEnd() true, so only this check tells a broken file from a
    // finished one.
    if (xml.hasError()) {
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

bool readPhrasebook(QVector<Phrase> *phrases, QString *error)
{
    const QString path = sourcePath(QStringLiteral("res/i18n/phrasebook.tsv"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const int textColumns = languages().size();
    for (int i = 1; i < lines.size(); ++i) {        // line 0 is the header
        if (lines[i].isEmpty())
            continue;
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        // Context and source, one text per language, then three numbers: with nine languages 2 + 9
        // + 3 = 14 cells, the texts at 2 to 10 and the numbers at 11 to 13.
        if (cells.size() != 2 + textColumns + 3) {
            *error = QStringLiteral("%1:%2: %3 columns").arg(path).arg(i + 1).arg(cells.size());
            return false;
        }
        Phrase p;
        p.context = cells[0];
        p.source = cells[1];
        p.texts = cells.mid(2, textColumns);
        p.pixelSize = cells[2 + textColumns].toInt();
        p.width = cells[3 + textColumns].toInt();
        p.letterSpacing = cells[4 + textColumns].toInt();
        phrases->append(p);
    }
    return true;
}

QStringList qmlDocuments()
{
    QStringList list;
    QDirIterator it(sourcePath(QStringLiteral("src")), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        list << it.next().mid(QStringLiteral(CORVANE_SOURCE_DIR "/").size());
    // QDirIterator promises no order; sorting keeps the list the same from run to run.
    list.sort();
    return list;
}

bool readIconList(QVector<IconRow> *rows, QString *error)
{
    const QString path = sourcePath(QStringLiteral("tools/icons/icons.txt"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    static const QRegularExpression row(QStringLiteral("^(\\S+)\\s+\\S+\\s+\\S+\\s+(\\d+)x(\\d+)$"));
    int number = 0;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Counted before blank and comment lines are skipped, so the error names the real line in
        // the file.
        ++number;
        // Drops everything from the first '#'; the trim is needed because the pattern is anchored
        // at both ends. "a.png b c 24x16 # note" gives a.png, 24 and 16.
        line = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) {
            *error = QStringLiteral("%1:%2: not 'path drawing state WxH'").arg(path).arg(number);
            return false;
        }
        rows->append({m.captured(1), m.captured(2).toInt(), m.captured(3).toInt()});
    }
    return true;
}

} // namespace Assets
