/*
 * Turns the raw camera setting into the URL to play, falling back to DefaultUrl at each failed
 * check.
 */
#include "core/CameraAddress.h"

#include <QUrl>

namespace CameraAddress {

QString streamUrl(const QByteArray &setting, bool *accepted)
{
    if (accepted)
        *accepted = false;
    const QString text = QString::fromUtf8(setting).trimmed();
    if (text.isEmpty())
        return QString::fromLatin1(DefaultUrl);
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("rtsp"), Qt::CaseInsensitive) != 0
            || url.host().isEmpty())
        return QString::fromLatin1(DefaultUrl);
    url.setScheme(QStringLiteral("rtsp"));
    // QUrl::port() answers -1 when the text names no port, so host cam without one becomes
    // cam:8554.
    if (url.port() == -1)
        url.setPort(DefaultPort);
    if (accepted)
        *accepted = true;
    return url.toString(QUrl::FullyEncoded);
}

} // namespace CameraAddress
