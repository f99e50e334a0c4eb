#pragma once

// Qt's plug-in folders, kept out of the library paths while the panel starts.
//
// Before Qt reads a PNG with its built-in reader, it loads and asks every image-format plug-in in
// the library paths whether it reads PNG (the JPEG, GIF and ICO plug-ins, and the JPEG library
// under the first): about 3.5 M instructions of the first frame and their relocated pages for the
// life of the program, for pictures that are all PNG. holdBack(), called once the application
// object has loaded its platform plug-in, leaves the library paths empty, so that Qt finds no
// image-format plug-in and reads PNG at once. Every plug-in the panel needs before its camera page
// is loaded by then (platform, input, theme) or built into Qt (the software scene graph). The camera
// module calls restore() when it loads: Qt Multimedia finds its back-ends through the library
// paths. Header only, so that the camera module shares it without linking the program's objects;
// the held paths live on the application object, the one place both see.

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

namespace PluginFolders {

constexpr const char *HeldPathsProperty = "corvaneHeldLibraryPaths";

// Saves the library paths on the application object and leaves none; does nothing without an
// application object or when they are already held.
inline void holdBack()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->property(HeldPathsProperty).isValid())
        return;
    app->setProperty(HeldPathsProperty, QCoreApplication::libraryPaths());
    QCoreApplication::setLibraryPaths(QStringList());
}

// Puts the held library paths back; does nothing when none are held.
inline void restore()
{
    QCoreApplication *app = QCoreApplication::instance();
    const QVariant held = app ? app->property(HeldPathsProperty) : QVariant();
    if (!held.isValid())
        return;
    app->setProperty(HeldPathsProperty, QVariant());
    QCoreApplication::setLibraryPaths(held.toStringList());
}

// Whether the library paths are held back.
inline bool held()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && app->property(HeldPathsProperty).isValid();
}

} // namespace PluginFolders
