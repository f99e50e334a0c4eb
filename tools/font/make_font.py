#!/usr/bin/python3
"""Cuts the panel's font, res/fonts/UIFont.ttf, out of Noto Sans CJK SC Regular.

The subset holds every character the panel can show: ASCII, Latin-1, the symbols of the pages
(degree, degree Celsius, middle dot, ellipsis, ideographic space), and every character of the
translation files, of the phrase book and of the QML documents. It is renamed to its own family
(FAMILY below), so that it never collides with an installed system font, and its licence is
written beside it.

    /usr/bin/python3 tools/font/make_font.py            # rewrite res/fonts/UIFont.ttf
    /usr/bin/python3 tools/font/make_font.py --check    # only report characters the font lacks

Needs the Debian packages fonts-noto-cjk and python3-fonttools (run with /usr/bin/python3, the
interpreter the Debian package installs fonttools for).

The source face lacks four Turkish letters (ğ, ş, İ, ı and their capitals Ğ, Ş). They are put
together from the face's own parts: the breve of ă, the cedilla of ç, the dot accent and the i
without its dot. For that the subset's outlines are converted from CFF to TrueType (quadratic,
within one font unit), where a new glyph is a plain entry of the glyf table; the file is then a
real TrueType font, as its name says, left to FreeType's own hinting.
"""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
SOURCE_FACE = "Noto Sans CJK SC"
COPYRIGHT_FILE = "/usr/share/doc/fonts-noto-cjk/copyright"
FAMILY = "Corvane Panel Sans"
POSTSCRIPT = "CorvanePanelSans-Regular"
OUTPUT = os.path.join(ROOT, "res", "fonts", "UIFont.ttf")
LICENCE = os.path.join(ROOT, "res", "fonts", "UIFont-LICENSE.txt")

# Symbols the pages draw outside the translated texts.
SYMBOLS = "\u00b0\u2103\u00b7\u2026\u3000\uff1a\uff1f\uff01\u2014\u2013"


def ts_texts(path):
    """Every source and translation text of a Qt Linguist .ts file."""
    texts = []
    for message in ET.parse(path).getroot().iter("message"):
        for tag in ("source", "translation"):
            node = message.find(tag)
            if node is not None:
                texts.append("".join(node.itertext()))
    return texts


def wanted_characters():
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(chr(c) for c in range(0xA0, 0x100))
    chars |= set(SYMBOLS)
    for path in sorted(glob.glob(os.path.join(ROOT, "res", "i18n", "*.ts"))):
        for text in ts_texts(path):
            chars |= set(text)
    for path in sorted(glob.glob(os.path.join(ROOT, "res", "i18n", "*.tsv"))):
        with open(path, encoding="utf-8") as f:
            chars |= set(f.read())
    for path in sorted(glob.glob(os.path.join(ROOT, "src", "**", "*.qml"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            chars |= set(f.read())
    # The language table, whose names the language picker shows untranslated.
    with open(os.path.join(ROOT, "src", "core", "Languages.h"), encoding="utf-8") as f:
        chars |= set(f.read())
    # Control characters and the byte-order mark are never drawn.
    return sorted(c for c in chars if ord(c) >= 0x20 and c not in "\u007f\ufeff")


def face_index(collection_path, name):
    from fontTools.ttLib import TTCollection
    collection = TTCollection(collection_path, lazy=True)
    for index, font in enumerate(collection.fonts):
        if font["name"].getDebugName(1) == name:
            return index
    sys.exit("%s has no face named %s" % (collection_path, name))


# Letters the source face lacks, put together from its own parts (its ç is drawn in one piece, so
# the cedilla comes from the spacing cedilla):
# target: (base letter, donor with the mark, donor without it, where the mark sits: "above" takes
# the donor's contours above its plain letter, "below" the whole donor, "cap" the whole donor
# raised over the capital, "dotless" drops the dot of the base)
COMPOSED = {
    "\u011f": ("g", "\u0103", "a", "above"),    # ğ: g with the breve of ă
    "\u011e": ("G", "\u0102", "A", "above"),    # Ğ: G with the breve of Ă
    "\u015f": ("s", "\u00b8", None, "below"),   # ş: s with the spacing cedilla
    "\u015e": ("S", "\u00b8", None, "below"),   # Ş: S with the spacing cedilla
    "\u0130": ("I", "\u02d9", None, "cap"),     # İ: I with the dot accent over the capital
    "\u0131": ("i", None, None, "dotless"),     # ı: i without its dot
}
DONORS = "".join(base + (donor or "") + (plain or "") for base, donor, plain, _ in COMPOSED.values()) + "i"


def contours(glyph_set, name):
    """The glyph's outline as a list of contours, each a RecordingPen value list."""
    from fontTools.pens.recordingPen import RecordingPen
    pen = RecordingPen()
    glyph_set[name].draw(pen)
    result, current = [], []
    for op, args in pen.value:
        current.append((op, args))
        if op in ("closePath", "endPath"):
            result.append(current)
            current = []
    return result


def bounds(contour_list):
    from fontTools.pens.boundsPen import BoundsPen
    pen = BoundsPen(None)
    for contour in contour_list:
        for op, args in contour:
            getattr(pen, op)(*args)
    return pen.bounds


def draw(contour_list, pen, dx=0, dy=0):
    from fontTools.pens.transformPen import TransformPen
    moved = TransformPen(pen, (1, 0, 0, 1, dx, dy))
    for contour in contour_list:
        for op, args in contour:
            getattr(moved, op)(*args)


def compose_missing(font):
    """Adds the letters of COMPOSED that the font lacks, as new TrueType glyphs."""
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    cmap = font.getBestCmap()
    glyph_set = font.getGlyphSet()
    os2 = font["OS/2"]
    added = {}
    for target, (base, donor, plain, place) in COMPOSED.items():
        if ord(target) in cmap:
            continue
        base_name = cmap[ord(base)]
        base_contours = contours(glyph_set, base_name)
        parts = list(base_contours)
        if place == "dotless":
            # The dot is the contour that lies wholly above the x-height.
            parts = [c for c in base_contours if bounds([c])[1] < os2.sxHeight]
        else:
            donor_contours = contours(glyph_set, cmap[ord(donor)])
            if place == "below":
                mark = donor_contours
                dy = 0
                dx = (bounds(base_contours)[0] + bounds(base_contours)[2]) / 2 - (bounds(mark)[0] + bounds(mark)[2]) / 2
            elif place == "cap":
                mark = donor_contours
                i_dot = [c for c in contours(glyph_set, cmap[ord("i")]) if bounds([c])[1] >= os2.sxHeight]
                gap = bounds(i_dot)[1] - os2.sxHeight
                dy = os2.sCapHeight + gap - bounds(mark)[1]
                dx = (bounds(base_contours)[0] + bounds(base_contours)[2]) / 2 - (bounds(mark)[0] + bounds(mark)[2]) / 2
            else:
                plain_box = bounds(contours(glyph_set, cmap[ord(plain)]))
                mark = [c for c in donor_contours if bounds([c])[1] > plain_box[3] - 1]
                dy = 0
                dx = (bounds(base_contours)[0] + bounds(base_contours)[2]) / 2 - (plain_box[0] + plain_box[2]) / 2
            if not mark:
                sys.exit("cannot find the mark of U+%04X in U+%04X" % (ord(donor), ord(target)))
            parts = [(c, 0, 0) for c in base_contours] + [(c, dx, dy) for c in mark]
        pen = TTGlyphPen(None)
        for item in parts:
            contour, dx, dy = item if isinstance(item, tuple) else (item, 0, 0)
            draw([contour], pen, dx, dy)
        name = "uni%04X" % ord(target)
        glyph = pen.glyph()
        font["glyf"][name] = glyph      # also appends the name to the glyf table's glyph order
        advance, _ = font["hmtx"][base_name]
        glyph.recalcBounds(font["glyf"])
        font["hmtx"][name] = (advance, getattr(glyph, "xMin", 0))
        if "vmtx" in font:
            font["vmtx"][name] = font["vmtx"][base_name]
        added[ord(target)] = name
    order = list(font["glyf"].glyphOrder)
    font.setGlyphOrder(order)
    font["post"].glyphOrder = order
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap.update(added)
    return added


def to_truetype(font):
    """Converts CFF outlines to TrueType quadratic outlines in place."""
    from fontTools.pens.cu2quPen import Cu2QuPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import newTable
    order = list(font.getGlyphOrder())
    glyph_set = font.getGlyphSet()
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
        glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    font["glyf"] = glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = glyphs
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    for name, glyph in glyf.glyphs.items():
        glyph.recalcBounds(glyf)
        font["hmtx"][name] = (font["hmtx"][name][0], getattr(glyph, "xMin", 0))
    font["maxp"] = maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxZones",):
        setattr(maxp, field, 1)
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements"):
        setattr(maxp, field, 0)
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font.sfntVersion = "\000\001\000\000"


def finish(path):
    """Turns the subset into the panel's font: TrueType outlines, the missing letters, own names."""
    from fontTools.ttLib import TTFont
    # The source's own time stamp stays, so that the same inputs always give the same file.
    font = TTFont(path, recalcTimestamp=False)
    to_truetype(font)
    compose_missing(font)
    names = font["name"]
    version = names.getDebugName(5) or "Version 1.0"
    for record in list(names.names):
        if record.nameID in (1, 2, 3, 4, 6, 7, 16, 17, 21, 22) or record.nameID >= 256:
            names.removeNames(nameID=record.nameID)
    names.setName(FAMILY, 1, 3, 1, 0x409)
    names.setName("Regular", 2, 3, 1, 0x409)
    names.setName("%s;%s" % (POSTSCRIPT, version), 3, 3, 1, 0x409)
    names.setName(FAMILY + " Regular", 4, 3, 1, 0x409)
    names.setName(POSTSCRIPT, 6, 3, 1, 0x409)
    names.setName("Subset of Noto Sans CJK SC Regular made for the front panel, renamed so that it "
                  "never stands in for an installed font. Licensed under the SIL Open Font License 1.1.",
                  10, 3, 1, 0x409)
    font.save(path)


def write_licence():
    """The SIL Open Font License text of the source font, as its Debian package ships it."""
    with open(COPYRIGHT_FILE, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^License: SIL-1\.1\n((?: .*\n?)+)", text, re.M)
    if not match:
        sys.exit("%s: no SIL-1.1 licence text found" % COPYRIGHT_FILE)
    body = []
    for line in match.group(1).splitlines():
        line = line[1:] if line.startswith(" ") else line
        body.append("" if line == "." else line)
    header = [
        "res/fonts/UIFont.ttf, family \"%s\"" % FAMILY,
        "",
        "A subset of Noto Sans CJK SC Regular (Debian package fonts-noto-cjk), renamed as the",
        "SIL Open Font License asks of a modified version; made by tools/font/make_font.py.",
        "",
        "Copyright 2014-2021 Adobe (http://www.adobe.com/), with Reserved Font Name 'Source'.",
        "",
    ]
    with open(LICENCE, "w", encoding="utf-8") as out:
        out.write("\n".join(header + body).rstrip() + "\n")


def missing_from(font_path, chars):
    from fontTools.ttLib import TTFont
    cmap = TTFont(font_path).getBestCmap()
    return [c for c in chars if ord(c) not in cmap]


def main():
    parser = argparse.ArgumentParser(description="Cut res/fonts/UIFont.ttf out of Noto Sans CJK.")
    parser.add_argument("--check", action="store_true",
                        help="only list the characters that res/fonts/UIFont.ttf lacks (exit 1 if any)")
    args = parser.parse_args()

    chars = wanted_characters()
    if args.check:
        missing = missing_from(OUTPUT, chars) if os.path.isfile(OUTPUT) else chars
        for c in missing:
            print("U+%04X %s" % (ord(c), c))
        sys.exit(1 if missing else 0)

    if not os.path.isfile(SOURCE):
        sys.exit("%s not found: install the Debian package fonts-noto-cjk (bash scripts/deps.sh)" % SOURCE)
    index = face_index(SOURCE, SOURCE_FACE)
    with tempfile.TemporaryDirectory() as tmp:
        text_file = os.path.join(tmp, "characters.txt")
        with open(text_file, "w", encoding="utf-8") as f:
            f.write("".join(chars) + DONORS)
        subset = os.path.join(tmp, "subset.otf")
        subprocess.run([sys.executable, "-m", "fontTools.subset", SOURCE,
                        "--font-number=%d" % index,
                        "--text-file=" + text_file,
                        "--layout-features=kern,liga,locl,ccmp,vert,vrt2",
                        "--name-IDs=*", "--name-languages=*", "--notdef-outline", "--desubroutinize",
                        "--output-file=" + subset], check=True)
        finish(subset)
        os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
        with open(subset, "rb") as src, open(OUTPUT, "wb") as out:
            out.write(src.read())
    write_licence()
    missing = missing_from(OUTPUT, chars)
    for c in missing:
        print("not in %s: U+%04X %s" % (SOURCE_FACE, ord(c), c), file=sys.stderr)
    print("%s: %d characters, %d bytes, family \"%s\"" % (os.path.relpath(OUTPUT, ROOT), len(chars) - len(missing),
                                                         os.path.getsize(OUTPUT), FAMILY))


if __name__ == "__main__":
    main()
