#pragma once

// The camera's QML module, "Quarvelin.Quick.Camera" 1.0: a plugin holding the video frame provider
// and, with it, Qt Multimedia and the libraries under it. The QML engine loads it when a document
// imports the module (the camera page), so the panel starts without them. Loaded, it registers the
// provider under "Quarvelin.Quick.Controls" 1.0, beside the panel's other types.

namespace CameraModule {

constexpr const char *Uri = "Quarvelin.Quick.Camera";

// The folder below which the module's folder (Quarvelin/Quick/Camera) lies, relative to the
// program's folder: <prefix>/lib/corvane/qml for the program in <prefix>/bin on the receiver, and
// the same place in the build tree. src/camera/CMakeLists.txt builds and installs it there.
constexpr const char *ImportDirFromProgram = "../lib/corvane/qml";

} // namespace CameraModule
