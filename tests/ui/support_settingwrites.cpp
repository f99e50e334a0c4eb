#include "support_settingwrites.h"

#include "core/SegmentLayout.h"

QStringList settingWrites(const TestSupport::WriteRecorder &recorder)
{
    const QString staticKey = QString::number(Layout::segment(Layout::SegmentId::StaticDbPara).key) + QLatin1Char(':');
    const QString changeKey = QString::number(Layout::segment(Layout::SegmentId::KeyChange).key) + QLatin1Char(':');
    QStringList writes;
    for (const QString &write : recorder.describe()) {
        if (write.startsWith(staticKey) || write.startsWith(changeKey))
            writes << write;
    }
    return writes;
}
