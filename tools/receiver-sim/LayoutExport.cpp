#include "LayoutExport.h"

#include "SimFields.h"
#include "SimProcess.h"

#include "core/SegmentLayout.h"

#include <QString>

#include <cstdio>

namespace LayoutExport {

namespace {

using namespace Layout;

const char *const Encodings[] = { "CHAR", "BYTE", "DIGIT", "INT32", "FLOAT32", "FLOAT64", "TEXT",
                                  "FLAG", "TABLE" };

// The rules every reader and writer of the segments follows, in both outputs.
const char *const Rules[] = {
    "Offsets are decimal byte offsets from the start of the segment. Multi-byte numbers are "
    "little-endian (int32: two's complement; float32, float64: IEEE-754). The accessory segment "
    "is packed: its numbers start at odd offsets, so copy them out with memcpy.",
    "A char, digit or flag field is one byte holding an ASCII character ('0', '1', ...). A text "
    "field holds 8-bit text ended by a NUL inside its width; where the main service fixes no "
    "width, the width given is the room up to the next field, and the NUL must lie inside it. "
    "RadioChannel alone may fill all its 4 bytes without a NUL.",
    "Write order of a setting: the panel writes the new value into the static parameter "
    "segment, then the group's change flag, then the summary flag ChangeSummary. An action: the "
    "action's byte, then ActionSummary. The watchdog: WatchdogFeed, then WatchdogEvent. A key "
    "event: its event byte (32 to 39), then KeyEventPending. The main service looks at the "
    "summary flag first and finds the value and the group flag already in place.",
    "The panel never waits for an answer and never lowers a flag it raised: the main service acts "
    "on a raised flag and writes '0' back, within a few seconds (receiver-sim check reports a flag "
    "left raised longer, and a WatchdogFeed nobody lowers). The other way round for "
    "DifferDataStatus: the main service raises it to '1' when data passed on the data link, and "
    "the panel writes '0' back once it has shown that.",
    "Fields not listed here, the rest of each segment and the whole radio status segment are "
    "the main service's own.",
};

const FlagUse *flagUse(const Field &f)
{
    for (const FlagUse &u : FlagUses) {
        if (u.flag == &f)
            return &u;
    }
    return nullptr;
}

QString cType(const Field &f)
{
    switch (f.encoding) {
    case Encoding::Char:
    case Encoding::Digit:
    case Encoding::Flag:    return QStringLiteral("char");
    case Encoding::Byte:    return QStringLiteral("uint8_t");
    case Encoding::Int32:   return QStringLiteral("int32_t");
    case Encoding::Float32: return QStringLiteral("float");
    case Encoding::Float64: return QStringLiteral("double");
    case Encoding::Text:    return QStringLiteral("char[%1]").arg(f.width);
    case Encoding::Table:   return QStringLiteral("%1 entries of %2 bytes").arg(SatelliteEntryCount).arg(SatelliteEntrySize);
    }
    return QString();
}

QString characters(const FlagUse &u)
{
    QStringList quoted;
    for (const char *c = u.characters; *c; ++c)
        quoted << QStringLiteral("'%1'").arg(QLatin1Char(*c));
    return quoted.join(QStringLiteral(" or "));
}

const char *writerName(FlagWriter w)
{
    return w == FlagWriter::Panel ? "panel" : "main service";
}

// Wraps a paragraph at 96 columns with a prefix on every line.
QString wrapped(const QString &text, const QString &prefix)
{
    QString out;
    QString line = prefix;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (line.size() > prefix.size() && line.size() + 1 + word.size() > 96) {
            out += line + QLatin1Char('\n');
            line = prefix;
        }
        if (line.size() > prefix.size())
            line += QLatin1Char(' ');
        line += word;
    }
    return out + line + QLatin1Char('\n');
}

QString cDefine(const QString &name, const QString &value)
{
    return QStringLiteral("#define %1 %2\n").arg(name, -44).arg(value);
}

QString cField(const Field &f, const QString &offset)
{
    const QString n = QStringLiteral("CORVANE_") + QLatin1String(f.name);
    QString comment = QStringLiteral("/* %1: %2").arg(QLatin1String(f.name), cType(f));
    if (f.encoding == Encoding::Text && !f.widthFixed)
        comment += QStringLiteral(", width not fixed by the main service: room up to the next field");
    if (const FlagUse *u = flagUse(f))
        comment += QStringLiteral(", written by the %1: %2").arg(QLatin1String(writerName(u->writer)), characters(*u));
    QString out = comment + QStringLiteral(" */\n");
    out += cDefine(n + QStringLiteral("_SEGMENT"),
                   QStringLiteral("CORVANE_") + QLatin1String(segment(f.segment).name) + QStringLiteral("_KEY"));
    out += cDefine(n + QStringLiteral("_OFFSET"), offset);
    out += cDefine(n + QStringLiteral("_WIDTH"), QString::number(f.width));
    out += cDefine(n + QStringLiteral("_ENCODING"),
                   QStringLiteral("CORVANE_ENC_") + QLatin1String(Encodings[static_cast<int>(f.encoding)]));
    if (const FlagUse *u = flagUse(f))
        out += cDefine(n + QStringLiteral("_CHARS"), QStringLiteral("\"%1\"").arg(QLatin1String(u->characters)));
    return out;
}

QString mdRow(const QStringList &cells)
{
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

QString mdNotes(const Field &f)
{
    QStringList notes;
    if (f.encoding == Encoding::Text && !f.widthFixed)
        notes << QStringLiteral("width not fixed: room up to the next field");
    if (&f == &RadioChannel)
        notes << QStringLiteral("may fill its width without a NUL");
    if (const FlagUse *u = flagUse(f))
        notes << QStringLiteral("%1 writes %2: %3").arg(QLatin1String(writerName(u->writer)), characters(*u),
                                                        QString::fromUtf8(u->meaning));
    return notes.join(QStringLiteral("; "));
}

} // namespace

QByteArray cHeader()
{
    QString h;
    h += QStringLiteral("/* corvane-segments.h: the System V shared-memory segments of the receiver's front panel\n"
                        " * and its main service.\n"
                        " *\n"
                        " * Generated by `receiver-sim layout --c-header` from the panel's layout table: do not\n"
                        " * edit; generate it again from the panel's sources when they change.\n"
                        " *\n");
    for (const char *rule : Rules)
        h += wrapped(QString::fromUtf8(rule), QStringLiteral(" * ")) + QStringLiteral(" *\n");
    h += QStringLiteral(" * Names: CORVANE_<Segment>_KEY and _SIZE for each segment; CORVANE_<Field>_SEGMENT (the\n"
                        " * segment's key), _OFFSET, _WIDTH and _ENCODING for each field, and _CHARS (the characters\n"
                        " * written there) for each flag.\n"
                        " */\n"
                        "#ifndef CORVANE_SEGMENTS_H\n#define CORVANE_SEGMENTS_H\n\n");
    h += QStringLiteral("/* Encodings (the values of CORVANE_<Field>_ENCODING) */\n");
    for (int i = 0; i < static_cast<int>(sizeof Encodings / sizeof *Encodings); ++i) {
        h += cDefine(QStringLiteral("CORVANE_ENC_") + QLatin1String(Encodings[i]), QString::number(i))
                .chopped(1)
             + QStringLiteral(" /* %1 */\n").arg(QLatin1String(SimFields::encodingName(static_cast<Encoding>(i))));
    }
    h += QStringLiteral("\n/* Segments, in the order the panel attaches them: System V key and size in bytes */\n");
    h += cDefine(QStringLiteral("CORVANE_SEGMENT_COUNT"), QString::number(SegmentCount));
    for (const Segment &s : SegmentTable) {
        const QString n = QStringLiteral("CORVANE_") + QLatin1String(s.name);
        h += cDefine(n + QStringLiteral("_KEY"), QString::number(s.key));
        h += cDefine(n + QStringLiteral("_SIZE"), QString::number(s.size));
    }
    for (const Segment &s : SegmentTable) {
        h += QStringLiteral("\n/* ---- %1 (key %2, %3 bytes) */\n").arg(QLatin1String(s.name)).arg(s.key).arg(s.size);
        bool any = false;
        for (const Field *f : Fields) {
            if (f->segment != s.id)
                continue;
            any = true;
            h += cField(*f, QString::number(f->offset));
            if (f == &SatelliteTable) {
                h += QStringLiteral("/* Entry i (0 to %1) of SatelliteTable starts at CORVANE_SAT_ENTRY_OFFSET(i); the first\n"
                                    " * entry whose SatEntryValid is 0 ends the table. The entry's fields, relative to the entry: */\n")
                         .arg(SatelliteEntryCount - 1);
                h += cDefine(QStringLiteral("CORVANE_SAT_ENTRY_SIZE"), QString::number(SatelliteEntrySize));
                h += cDefine(QStringLiteral("CORVANE_SAT_ENTRY_COUNT"), QString::number(SatelliteEntryCount));
                h += cDefine(QStringLiteral("CORVANE_SAT_ENTRY_OFFSET(i)"),
                             QStringLiteral("(%1 + %2 * (i))").arg(SatelliteTable.offset).arg(SatelliteEntrySize));
                for (const Field *e : SatelliteEntryFields)
                    h += cField(*e, QString::number(e->offset));
            }
        }
        if (!any)
            h += QStringLiteral("/* no field of this segment is read or written by the panel */\n");
    }
    h += QStringLiteral("\n#endif /* CORVANE_SEGMENTS_H */\n");
    return h.toUtf8();
}

QByteArray markdown()
{
    QString m;
    m += QStringLiteral("# The shared segments\n\n"
                        "<!-- Generated by `receiver-sim layout --markdown` from src/core/SegmentLayout.h; do not edit.\n"
                        "     A test fails when this file and the table differ:\n"
                        "     build/bin/receiver-sim layout --markdown > docs/segments.md -->\n\n"
                        "The eight System V shared-memory segments that the panel shares with the receiver's main\n"
                        "service. The main service's developers can include the same layout as a C header:\n"
                        "`receiver-sim layout --c-header > corvane-segments.h`.\n\n");
    for (const char *rule : Rules)
        m += wrapped(QString::fromUtf8(rule), QString()) + QLatin1Char('\n');
    m += QStringLiteral("## Segments\n\nIn the order the panel attaches them.\n\n");
    m += mdRow({ QStringLiteral("segment"), QStringLiteral("key"), QStringLiteral("size in bytes") });
    m += mdRow({ QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---") });
    for (const Segment &s : SegmentTable)
        m += mdRow({ QStringLiteral("`%1`").arg(QLatin1String(s.name)), QString::number(s.key), QString::number(s.size) });

    const QStringList head { QStringLiteral("offset"), QStringLiteral("width"), QStringLiteral("encoding"),
                             QStringLiteral("field"), QStringLiteral("notes") };
    const QStringList rule { QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---"),
                             QStringLiteral("---"), QStringLiteral("---") };
    auto row = [](const Field &f) {
        return mdRow({ QString::number(f.offset), QString::number(f.width),
                       QLatin1String(SimFields::encodingName(f.encoding)),
                       QStringLiteral("`%1`").arg(QLatin1String(f.name)), mdNotes(f) });
    };
    for (const Segment &s : SegmentTable) {
        m += QStringLiteral("\n## %1 (key %2)\n\n").arg(QLatin1String(s.name)).arg(s.key);
        QString rows;
        for (const Field *f : Fields) {
            if (f->segment == s.id)
                rows += row(*f);
        }
        if (rows.isEmpty()) {
            m += QStringLiteral("No field of this segment is read or written by the panel.\n");
            continue;
        }
        m += mdRow(head) + mdRow(rule) + rows;
        if (s.id == SegmentId::GnssInfo) {
            m += QStringLiteral("\nEntry i (0 to %1) of `SatelliteTable` starts at offset %2 + %3 × i; the first entry\n"
                                "whose `SatEntryValid` is 0 ends the table. Offsets relative to the entry:\n\n")
                     .arg(SatelliteEntryCount - 1).arg(SatelliteTable.offset).arg(SatelliteEntrySize);
            m += mdRow(head) + mdRow(rule);
            for (const Field *e : SatelliteEntryFields)
                m += row(*e);
        }
    }
    return m.toUtf8();
}

int command(const QStringList &args)
{
    if (args.size() != 1)
        return SimProcess::usage(QStringLiteral("layout takes --c-header or --markdown"));
    QByteArray out;
    if (args.at(0) == QLatin1String("--c-header"))
        out = cHeader();
    else if (args.at(0) == QLatin1String("--markdown"))
        out = markdown();
    else
        return SimProcess::usage(QStringLiteral("layout takes --c-header or --markdown"));
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace LayoutExport
