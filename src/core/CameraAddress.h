#pragma once

// The address of the camera stream the camera page plays. It is a setting of the panel's
// environment (CORVANE_CAMERA_URL); only an RTSP address with a host is taken, so that the setting
// can never make the page open a local file or another kind of source.

#include <QByteArray>
#include <QString>

namespace CameraAddress {

// The environment variable that holds the address.
constexpr const char *Variable = "CORVANE_CAMERA_URL";
// The camera's RTSP port, used when the address names none.
constexpr int DefaultPort = 8554;
// The address used when the setting is unset or not usable: the stream port on this machine.
constexpr const char *DefaultUrl = "rtsp://127.0.0.1:8554/camera";

// The address the page plays for a setting's value. *accepted (when given) says whether the value
// itself was taken; an empty value, a value that is not an RTSP address or has no host gives the
// default address.
QString streamUrl(const QByteArray &setting, bool *accepted = nullptr);

} // namespace CameraAddress
