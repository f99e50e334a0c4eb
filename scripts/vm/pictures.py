"""Pictures of the emulated board's screen: qemu's PPM screendumps, the panel's PNG screenshots,
turned upright and compared (the standard library only)."""
import struct
import zlib


class Picture:
    """An RGB picture, 3 bytes a pixel, rows top to bottom."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, bytes(rgb)
        if len(self.rgb) != width * height * 3:
            raise ValueError("picture data of the wrong size")

    def turned(self):
        """The picture turned by 180 degrees: the board draws its stack upside down."""
        px = [self.rgb[i:i + 3] for i in range(0, len(self.rgb), 3)]
        return Picture(self.width, self.height, b"".join(reversed(px)))

    def save_png(self, path):
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n"
                    + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))

    def lit_fraction(self, level=24):
        """The share of pixels with any channel above level: a black screen gives 0."""
        lit = sum(1 for i in range(0, len(self.rgb), 3) if max(self.rgb[i:i + 3]) > level)
        return lit / (self.width * self.height)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:     # magic, width, height, maximum, separated by white space
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(f"{path}: not an 8-bit P6 picture")
    width, height = int(fields[1]), int(fields[2])
    return Picture(width, height, data[pos + 1:pos + 1 + width * height * 3])


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: what Qt writes for the panel's pictures."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures are read")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    pixels = b"".join(rows)
    if bpp == 4:
        pixels = b"".join(pixels[i:i + 3] for i in range(0, len(pixels), 4))
    return Picture(width, height, pixels)


def difference(a, b, masks=(), threshold=48):
    """The share of pixels outside the masks (x, y, width, height rectangles) where a channel
    differs by more than threshold; 1.0 when the sizes differ."""
    if (a.width, a.height) != (b.width, b.height):
        return 1.0
    masked = bytearray(a.width * a.height)
    for x0, y0, w, h in masks:
        for y in range(max(0, y0), min(a.height, y0 + h)):
            for x in range(max(0, x0), min(a.width, x0 + w)):
                masked[y * a.width + x] = 1
    counted = differing = 0
    for p in range(a.width * a.height):
        if masked[p]:
            continue
        counted += 1
        i = p * 3
        if (abs(a.rgb[i] - b.rgb[i]) > threshold or abs(a.rgb[i + 1] - b.rgb[i + 1]) > threshold
                or abs(a.rgb[i + 2] - b.rgb[i + 2]) > threshold):
            differing += 1
    return differing / counted if counted else 0.0
