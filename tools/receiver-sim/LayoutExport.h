#pragma once

// `receiver-sim layout`: the segment layout table printed for the main service's developers, as a
// C99 header (keys, sizes, every field's offset, width and encoding, the flags and the characters
// written there, the write order) or as the Markdown of docs/segments.md. Both are made from
// Layout:: alone, so they change only when the table does.

#include <QByteArray>
#include <QStringList>

namespace LayoutExport {

QByteArray cHeader();
QByteArray markdown();

// layout --c-header | --markdown
int command(const QStringList &args);

} // namespace LayoutExport
