/*
 * Turns the stores a WriteRecorder saw into short text lists, and builds the lists a test expects,
 * so that both sides can be compared as strings. settingWrites() and radioWrites() share the
 * "key:offset=bytes" form, actionWrites() and offsetWrite() the shorter "offset=bytes"; recorded
 * stores keep their order.
 */
#include "support_settingwrites.h"

#include "core/SegmentLayout.h"

QStringList settingWrites(const TestSupport::WriteRecorder &recorder)
{
    // The colon ends the key, so that a longer key beginning with the same digits does not match.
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

QStringList radioWrites(const QByteArray &protocol, const char *power, const QByteArray &channel, const char *air)
{
    QStringList writes;
    if (!protocol.isEmpty()) {
        QString field = QStringLiteral("2001:16508=") + QString::fromLatin1(protocol);
        // Padded to 32 bytes with the escaped text of a zero byte: the 7 letters of "Zentrek" are
        // followed by 25 of them.
        for (int i = protocol.size(); i < 32; ++i)
            field += QLatin1String("\\x00");
        writes << field;
    }
    writes << QStringLiteral("2001:16503=%1\\x00").arg(QLatin1String(power));
    QString field = QStringLiteral("2001:16499=") + QString::fromLatin1(channel);
    for (int i = channel.size(); i < 4; ++i)
        field += QLatin1String("\\x00");
    writes << field << QStringLiteral("2001:16483=%1\\x00").arg(QLatin1String(air))
           << QStringLiteral("2001:16491=115200\\x00") << QStringLiteral("8004:24=1") << QStringLiteral("8004:0=1");
    return writes;
}
