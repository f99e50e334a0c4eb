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

QStringList actionWrites(const TestSupport::WriteRecorder &recorder)
{
    const int key = Layout::segment(Layout::ActionSummary.segment).key;
    QStringList writes;
    for (const FieldAccess::WriteRecord &r : recorder.records()) {
        if (r.key == key)
            writes << QStringLiteral("%1=%2").arg(r.offset).arg(QString::fromLatin1(r.bytes));
    }
    return writes;
}

QString offsetWrite(const Layout::Field &field)
{
    return QStringLiteral("%1=1").arg(field.offset);
}
