#!/usr/bin/python3
"""Renders the panel's icon set from its drawings.

Every PNG under res/icons/ is listed in icons.txt with its drawing (svg/<name>.svg), its state
sheet (style/<name>.css) and its size. A drawing carries only class names; the colours and line
weights come from style/base.css followed by the state sheet, so restyling the set is an edit of
the sheets and one run of this script.

    /usr/bin/python3 tools/icons/make_icons.py                 # rewrite res/icons/
    /usr/bin/python3 tools/icons/make_icons.py --out DIR       # render into DIR instead
    /usr/bin/python3 tools/icons/make_icons.py --sheet FILE    # also put every icon on one black sheet

Needs rsvg-convert (Debian package librsvg2-bin) and, for --sheet, montage (imagemagick).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def read_manifest(path):
    """Returns [(png path, drawing, state, width, height)], in file order."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 4 or "x" not in fields[3]:
                sys.exit("%s:%d: expected 'path drawing state WxH'" % (path, number))
            w, h = fields[3].split("x", 1)
            rows.append((fields[0], fields[1], fields[2], int(w), int(h)))
    return rows


def render(rows, out_dir, rsvg):
    base_css = os.path.join(HERE, "style", "base.css")
    with tempfile.TemporaryDirectory() as tmp:
        sheets = {}
        for png, drawing, state, w, h in rows:
            svg = os.path.join(HERE, "svg", drawing + ".svg")
            state_css = os.path.join(HERE, "style", state + ".css")
            for needed in (svg, state_css):
                if not os.path.isfile(needed):
                    sys.exit("%s: missing %s" % (png, os.path.relpath(needed, ROOT)))
            if state not in sheets:
                # rsvg-convert takes one user sheet: the base sheet, then the state's overrides.
                combined = os.path.join(tmp, state + ".css")
                with open(combined, "w", encoding="utf-8") as out:
                    for part in (base_css, state_css):
                        with open(part, encoding="utf-8") as src:
                            out.write(src.read())
                        out.write("\n")
                sheets[state] = combined
            target = os.path.join(out_dir, png)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            subprocess.run([rsvg, "--stylesheet", sheets[state], "--width", str(w), "--height", str(h),
                            "--output", target, svg], check=True)


def stray_files(rows, out_dir):
    listed = {row[0] for row in rows}
    stray = []
    for dirpath, _, files in os.walk(out_dir):
        for name in files:
            rel = os.path.relpath(os.path.join(dirpath, name), out_dir)
            if name.endswith(".png") and rel not in listed:
                stray.append(rel)
    return sorted(stray)


def contact_sheet(rows, out_dir, sheet):
    montage = shutil.which("montage")
    if not montage:
        sys.exit("montage not found: install the Debian package imagemagick")
    font = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
    args = [montage, "-background", "black", "-fill", "#b3b3b3", "-pointsize", "10"]
    if os.path.isfile(font):
        args += ["-font", font]
    for png, _, _, _, _ in rows:
        # Each cell shows the image at its own size; the label is its path below res/icons/.
        args += ["-label", png, os.path.join(out_dir, png)]
    args += ["-tile", "8x", "-geometry", "140x140>+6+6", sheet]
    os.makedirs(os.path.dirname(os.path.abspath(sheet)), exist_ok=True)
    subprocess.run(args, check=True)


def main():
    parser = argparse.ArgumentParser(description="Render the icon set from tools/icons/svg.")
    parser.add_argument("--out", default=os.path.join(ROOT, "res", "icons"),
                        help="directory that receives the PNG files (default: res/icons)")
    parser.add_argument("--sheet", help="also write a contact sheet of every icon on black to this PNG")
    args = parser.parse_args()

    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        sys.exit("rsvg-convert not found: install the Debian package librsvg2-bin (bash scripts/deps.sh)")
    rows = read_manifest(os.path.join(HERE, "icons.txt"))
    render(rows, args.out, rsvg)
    for rel in stray_files(rows, args.out):
        print("not in tools/icons/icons.txt (remove it or list it): %s" % rel, file=sys.stderr)
    if args.sheet:
        contact_sheet(rows, args.out, args.sheet)
    print("%d icons rendered into %s" % (len(rows), args.out))


if __name__ == "__main__":
    main()
