#pragma once

// Readers shared by the asset checks: the translation sources, the phrase book, the QML documents
// and the icon list, all read from the source tree (CORVANE_SOURCE_DIR).

#include <QString>
#include <QStringList>
#include <QVector>

namespace Assets {

// The nine languages, in the order of the language table and of the phrase book's columns.
const QStringList &languages();

QString sourcePath(const QString &relative);

// One <message> of a .ts file.
struct TsMessage
{
    QString context;
    QString source;
    QString translation;
    QString type;           // the translation's type attribute: empty when finished
};
// Returns false (with the reason in *error) when the file cannot be read or parsed.
bool readTs(const QString &path, QVector<TsMessage> *messages, QString *error);

// One row of res/i18n/phrasebook.tsv.
struct Phrase
{
    QString context;
    QString source;
    QStringList texts;      // one per language, in languages() order
    int pixelSize = 0;      // 0: no width check
    int width = 0;
    int letterSpacing = 0;
};
bool readPhrasebook(QVector<Phrase> *phrases, QString *error);

// Every QML document under src/, as paths relative to the source tree.
QStringList qmlDocuments();
QString readText(const QString &path);

// One row of tools/icons/icons.txt.
struct IconRow
{
    QString path;           // below res/icons/
    int width = 0;
    int height = 0;
};
bool readIconList(QVector<IconRow> *rows, QString *error);

} // namespace Assets
