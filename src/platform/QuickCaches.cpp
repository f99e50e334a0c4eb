#include "platform/QuickCaches.h"

#if defined(CORVANE_RELEASE_QUICK_CACHES)
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>

#include <private/qquickpixmapcache_p.h>
#endif

namespace QuickCaches {

void releaseForLeakCheck()
{
#if defined(CORVANE_RELEASE_QUICK_CACHES)
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Items deleted later let go of their images first; the cache then deletes every image no
    // item holds, and the scene graph queues the textures made of them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QQuickPixmap::purgeCache();
    // The queued textures are deleted when a frame has been synchronised: one of a window that
    // shows nothing.
    QQuickWindow flush;
    flush.resize(8, 8);
    flush.show();
    flush.grabWindow();
#endif
}

} // namespace QuickCaches
