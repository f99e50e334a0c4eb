// A floor for the benchmark: the least a Qt Quick program of this kind does. A QGuiApplication and
// a QQmlApplicationEngine load one window from the program's own resource bundle (compiled ahead of
// time like the panel's) and draw it with the software scene graph. With FLOOR_APPLICATION_FONT set
// to a font file, that font is the application font, as the panel's is on the board.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !qEnvironmentVariableIsSet("QMLSCENE_DEVICE"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // The board's font set-up: no system font, the one application font (the panel's own file).
    const QString fontFile = qEnvironmentVariable("FLOOR_APPLICATION_FONT");
    if (!fontFile.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(fontFile);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            return -1;
        QGuiApplication::setFont(QFont(families.first()));
    }
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral(FLOOR_QML_URL)));
    if (engine.rootObjects().isEmpty())
        return -1;
    return app.exec();
}
