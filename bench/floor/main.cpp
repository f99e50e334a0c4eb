// A floor for the benchmark: the least a Qt Quick program of this kind does. A QGuiApplication and
// a QQmlApplicationEngine load one window from the program's own resource bundle (compiled ahead of
// time like the panel's) and draw it with the software scene graph.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#ifdef FLOOR_LINK_MULTIMEDIA
#include <QVideoFrame>
#endif

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !qEnvironmentVariableIsSet("QMLSCENE_DEVICE"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
#ifdef FLOOR_LINK_MULTIMEDIA
    // Keeps Qt Multimedia (and what it brings) among the libraries loaded at start, as the panel has it.
    const QVideoFrame keepMultimedia;
    Q_UNUSED(keepMultimedia)
#endif
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral(FLOOR_QML_URL)));
    if (engine.rootObjects().isEmpty())
        return -1;
    return app.exec();
}
