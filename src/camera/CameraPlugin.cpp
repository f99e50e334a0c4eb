// The camera's QML module (CameraModule.h): loaded by the QML engine when a document imports
// "Quarvelin.Quick.Camera" 1.0.

#include "camera/CameraModule.h"
#include "camera/VideoFrameProvider.h"
#include "platform/PluginFolders.h"
#include "platform/Utilities.h"

#include <QQmlExtensionPlugin>

class CameraPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char *uri) override
    {
        // The module's own name holds no type: importing it is what brings the provider, which
        // belongs to the panel's module.
        qmlRegisterModule(uri, 1, 0);
        // Qt Multimedia finds its back-ends through the library paths, which the panel holds back
        // while it starts (PluginFolders.h).
        PluginFolders::restore();
        qmlRegisterType<VideoFrameProvider>(QUARVELIN_QUICK_CONTROLS_URI, 1, 0, "VideoFrameProvider");
    }
};

#include "CameraPlugin.moc"
