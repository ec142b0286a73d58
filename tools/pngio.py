"""Minimal RGBA PNG reading and writing with the standard library only.

Images are `Image` objects: width, height and a flat bytearray of RGBA pixels.
"""
import struct
import zlib


class Image:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(fill) * (width * height))

    def get(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.pixels[i:i + 4])

    def set(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 4
            if len(rgba) == 3:
                rgba = (*rgba, 255)
            self.pixels[i:i + 4] = bytes(rgba)

    def blend(self, x, y, rgba):
        """Alpha-blends rgba over the pixel at (x, y)."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = rgba if len(rgba) == 4 else (*rgba, 255)
        if a >= 255:
            self.set(x, y, (r, g, b, 255))
            return
        dr, dg, db, da = self.get(x, y)
        fa = a / 255.0
        oa = fa + (da / 255.0) * (1 - fa)
        if oa <= 0:
            return
        def mix(s, d):
            return int(round((s * fa + d * (da / 255.0) * (1 - fa)) / oa))
        self.set(x, y, (mix(r, dr), mix(g, dg), mix(b, db), int(round(oa * 255))))

    def fill_rect(self, x0, y0, w, h, rgba):
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                self.blend(x, y, rgba)

    def paste(self, src, ox, oy, scale=1):
        """Draws src over this image at (ox, oy), each source pixel as scale x scale."""
        for y in range(src.height):
            for x in range(src.width):
                px = src.get(x, y)
                if px[3] == 0:
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        self.blend(ox + x * scale + sx, oy + y * scale + sy, px)

    def scaled(self, factor):
        out = Image(self.width * factor, self.height * factor)
        out.paste(self, 0, 0, factor)
        return out


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, image):
    raw = bytearray()
    stride = image.width * 4
    for y in range(image.height):
        raw.append(0)
        raw += image.pixels[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(_chunk(b"IEND", b""))


def read_png(path):
    """Reads an 8-bit RGBA or RGB non-interlaced PNG (what write_png and most tools write)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    idat = bytearray()
    width = height = depth = ctype = interlace = None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or ctype not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB/RGBA non-interlaced PNG is supported")
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(bytes(idat))
    stride = width * bpp
    out = Image(width, height)
    prev = bytearray(stride)
    i = 0
    for y in range(height):
        ftype = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 0xFF
            elif ftype == 2:
                line[x] = (line[x] + b) & 0xFF
            elif ftype == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 0xFF
        for x in range(width):
            px = line[x * bpp:(x + 1) * bpp]
            out.set(x, y, tuple(px) if bpp == 4 else (*px, 255))
        prev = line
    return out
