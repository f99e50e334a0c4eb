#pragma once

// The family names a TrueType/OpenType font answers to. The panel's texts ask for a family that
// the receiver has no font of; the application font is registered with that name as one more of
// its family names, so that the font database finds it at the first lookup instead of failing and
// walking the font system's fallbacks for every text size.

#include <QByteArray>
#include <QString>

namespace FontNames {

// Windows language id of the extra family name: Chinese (PRC), the language of the family the
// style asks for. The font's own English name stays its first, primary family.
constexpr quint16 AliasLanguage = 0x0804;

// A copy of the single sfnt font `font` whose name table also holds `family` as a family name
// (platform Windows, Unicode BMP, `language`; one that was there for that language is replaced),
// with every table checksum and the font's checksum adjustment made right again. The glyphs and
// every other table are copied as they are. Empty when `font` cannot be read as one font with a
// name table (a collection, a truncated file, a table or name outside the file), or `family` is
// empty or too long for the table.
QByteArray withFamilyAlias(const QByteArray &font, const QString &family, quint16 language = AliasLanguage);

} // namespace FontNames
