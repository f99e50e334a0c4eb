#!/usr/bin/python3
"""Brings the nine translation files in line with the QML documents and fills them from the
phrase book.

    /usr/bin/python3 tools/i18n/update_translations.py

1. lupdate reads every qsTr text of src/ into res/i18n/Corvane_xx_XX.ts (contexts are the QML
   documents' names); texts no document uses any more are dropped.
2. Every message takes its nine translations from res/i18n/phrasebook.tsv (columns: context,
   Chinese source, zh_CN, en_US, ru_RU, tr_TR, es_ES, ko_KR, fr_FR, pt_PT, it_IT, then the pixel
   size, the width in pixels the layout gives the text and its letter spacing, used by the width
   check of tests/assets) and is marked finished. A message whose context has no row takes the row
   of the same source text in another context when all such rows agree, so a page that reuses
   "取消" needs no row of its own.
3. lupdate runs again to write the files in its own layout.

4. When the texts now hold characters the application font lacks, tools/font/make_font.py cuts
   the font again (skip with --no-font).

A message the phrase book cannot fill stays unfinished and is listed on standard error, and the
command exits with status 1: add its row to the phrase book and run the command again.
"""

import argparse
import csv
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LANGUAGES = ["zh_CN", "en_US", "ru_RU", "tr_TR", "es_ES", "ko_KR", "fr_FR", "pt_PT", "it_IT"]
PHRASEBOOK = os.path.join(ROOT, "res", "i18n", "phrasebook.tsv")


def ts_path(lang, directory=None):
    return os.path.join(directory or os.path.join(ROOT, "res", "i18n"), "Corvane_%s.ts" % lang)


def find_lupdate(given):
    for candidate in ([given] if given else []) + ["/usr/lib/qt5/bin/lupdate", shutil.which("lupdate") or ""]:
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("lupdate not found: install the Debian package qttools5-dev-tools")


def run_lupdate(lupdate, files):
    # The same call as the build's `ts` target: no source locations, obsolete texts dropped.
    subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete",
                    os.path.join(ROOT, "src"), "-ts"] + files, check=True, cwd=ROOT)


def read_phrasebook(path):
    """{(context, source): [nine texts]} and {source: [rows]}; exits on a malformed book."""
    by_key, by_source = {}, {}
    with open(path, encoding="utf-8", newline="") as f:
        reader = csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE)
        header = next(reader)
        expected = ["context", "source"] + LANGUAGES + ["px", "width", "spacing"]
        if header != expected:
            sys.exit("%s: the header must be: %s" % (path, "\t".join(expected)))
        for number, cells in enumerate(reader, 2):
            if not cells:
                continue
            if len(cells) != len(expected):
                sys.exit("%s:%d: %d columns, expected %d" % (path, number, len(cells), len(expected)))
            context, source, texts = cells[0], cells[1], cells[2:2 + len(LANGUAGES)]
            empty = [LANGUAGES[i] for i, t in enumerate(texts) if not t]
            if empty:
                sys.exit("%s:%d: no %s text for %s/%s" % (path, number, ", ".join(empty), context, source))
            if (context, source) in by_key:
                sys.exit("%s:%d: %s/%s is in the book twice" % (path, number, context, source))
            by_key[(context, source)] = texts
            by_source.setdefault(source, []).append(texts)
    return by_key, by_source


def lookup(by_key, by_source, context, source):
    if (context, source) in by_key:
        return by_key[(context, source)], None
    rows = by_source.get(source, [])
    distinct = {tuple(r) for r in rows}
    if len(distinct) == 1:
        return rows[0], "taken from another context"
    return None, ("no row" if not rows else "rows of other contexts disagree")


def fill(path, lang_index, by_key, by_source):
    """Fills one .ts file in place; returns the list of messages left unfinished."""
    tree = ET.parse(path)
    unresolved, borrowed = [], []
    for context in tree.getroot().iter("context"):
        name = context.findtext("name", default="")
        for message in context.iter("message"):
            source = message.findtext("source", default="")
            translation = message.find("translation")
            if translation is None:
                translation = ET.SubElement(message, "translation")
            if source == "":
                continue    # qsTr(""): nothing to translate; left exactly as lupdate writes it
            texts, note = lookup(by_key, by_source, name, source)
            if texts is None:
                unresolved.append("%s/%s (%s)" % (name, source, note))
                continue
            if note:
                borrowed.append("%s/%s" % (name, source))
            translation.text = texts[lang_index]
            translation.attrib.pop("type", None)
    with open(path, "wb") as out:
        out.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(out, encoding="utf-8", xml_declaration=False)
    return unresolved, borrowed


def main():
    parser = argparse.ArgumentParser(description="Update res/i18n/*.ts from src/ and fill them from the phrase book.")
    parser.add_argument("--lupdate", help="the lupdate program (default: Qt 5's)")
    parser.add_argument("--dir", help="work on the .ts files of this directory instead of res/i18n")
    parser.add_argument("--no-font", action="store_true", help="do not cut the font again")
    args = parser.parse_args()

    lupdate = find_lupdate(args.lupdate)
    by_key, by_source = read_phrasebook(PHRASEBOOK)
    files = [ts_path(lang, args.dir) for lang in LANGUAGES]
    run_lupdate(lupdate, files)
    unresolved, borrowed = [], set()
    for index, lang in enumerate(LANGUAGES):
        missing, taken = fill(files[index], index, by_key, by_source)
        if index == 0:
            unresolved = missing
        borrowed.update(taken)
    run_lupdate(lupdate, files)
    for item in sorted(borrowed):
        print("filled from the row of another context: %s" % item)
    for item in unresolved:
        print("not in res/i18n/phrasebook.tsv, left unfinished: %s" % item, file=sys.stderr)
    print("%d translation files updated" % len(files))
    if not args.no_font and not args.dir:
        make_font = os.path.join(ROOT, "tools", "font", "make_font.py")
        check = subprocess.run([sys.executable, make_font, "--check"], stdout=subprocess.PIPE, text=True)
        if check.returncode != 0:
            print("the font lacks: %s; cutting it again" % " ".join(check.stdout.split()[1::2]))
            subprocess.run([sys.executable, make_font], check=True)
    sys.exit(1 if unresolved else 0)


if __name__ == "__main__":
    main()
