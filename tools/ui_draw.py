"""Hard-edged pixel-art drawing for the interface generators.

Shapes are built as `Mask`s (one bit a pixel, tested at pixel centres, so nothing is
anti-aliased), combined, grown and shifted, then painted into `pngio.Image`s with flat colours,
colour ramps or per-pixel functions. Art is usually drawn small and enlarged with `upscale`.
"""
import math

from pngio import Image


class Mask:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.bits = bytearray(width * height)

    @classmethod
    def from_fn(cls, width, height, inside):
        """Sets every pixel whose centre (x + 0.5, y + 0.5) satisfies inside(px, py)."""
        mask = cls(width, height)
        for y in range(height):
            for x in range(width):
                if inside(x + 0.5, y + 0.5):
                    mask.bits[y * width + x] = 1
        return mask

    @classmethod
    def from_rows(cls, rows, char="#"):
        mask = cls(len(rows[0]), len(rows))
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c == char:
                    mask.bits[y * mask.width + x] = 1
        return mask

    def copy(self):
        out = Mask(self.width, self.height)
        out.bits[:] = self.bits
        return out

    def get(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and self.bits[y * self.width + x] == 1

    def put(self, x, y, value=1):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.bits[y * self.width + x] = value

    def count(self):
        return sum(self.bits)

    def pixels(self):
        w = self.width
        return [(i % w, i // w) for i, b in enumerate(self.bits) if b]

    def union(self, other):
        out = self.copy()
        for i, b in enumerate(other.bits):
            if b:
                out.bits[i] = 1
        return out

    def minus(self, other):
        out = self.copy()
        for i, b in enumerate(other.bits):
            if b:
                out.bits[i] = 0
        return out

    def intersect(self, other):
        out = Mask(self.width, self.height)
        for i, (a, b) in enumerate(zip(self.bits, other.bits)):
            out.bits[i] = a & b
        return out

    def shifted(self, dx, dy):
        out = Mask(self.width, self.height)
        for x, y in self.pixels():
            out.put(x + dx, y + dy)
        return out

    def grown(self, radius=1, square=True):
        """Dilation: square grows into all eight neighbours, otherwise only the four."""
        out = self.copy()
        for _ in range(radius):
            src = out.copy()
            for x, y in src.pixels():
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        if square or dx == 0 or dy == 0:
                            out.put(x + dx, y + dy)
        return out

    def shrunk(self, radius=1, square=True):
        inverse = Mask(self.width, self.height)
        inverse.bits[:] = bytes(1 - b for b in self.bits)
        # Pixels past the border count as outside, so shapes touching it shrink there too.
        border = Mask(self.width + 2, self.height + 2)
        for y in range(border.height):
            for x in range(border.width):
                if not (1 <= x <= self.width and 1 <= y <= self.height) or \
                        inverse.get(x - 1, y - 1):
                    border.put(x, y)
        grown = border.grown(radius, square)
        out = Mask(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                out.put(x, y, 0 if grown.get(x + 1, y + 1) else 1)
        return out

    def outline(self, thickness=1, square=True):
        """The ring of pixels just outside the mask."""
        return self.grown(thickness, square).minus(self)

    def top_edge(self, depth=1):
        """Pixels of the mask with no mask pixel `depth` rows above them."""
        return self.minus(self.shifted(0, depth))

    def bottom_edge(self, depth=1):
        return self.minus(self.shifted(0, -depth))

    def left_edge(self, depth=1):
        return self.minus(self.shifted(depth, 0))

    def right_edge(self, depth=1):
        return self.minus(self.shifted(-depth, 0))

    def rotated90(self, turns=1):
        """Clockwise quarter turns (square masks keep their size)."""
        out = self
        for _ in range(turns % 4):
            rot = Mask(out.height, out.width)
            for x, y in out.pixels():
                rot.put(out.height - 1 - y, x)
            out = rot
        return out

    def flipped_h(self):
        out = Mask(self.width, self.height)
        for x, y in self.pixels():
            out.put(self.width - 1 - x, y)
        return out

    def bounds(self):
        pts = self.pixels()
        if not pts:
            return None
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)


def paint(image, mask, colour, ox=0, oy=0):
    """Blends `colour` (RGB or RGBA, or a function (x, y) -> colour) over every mask pixel."""
    fn = colour if callable(colour) else None
    for x, y in mask.pixels():
        c = fn(x, y) if fn else colour
        if c is not None:
            image.blend(ox + x, oy + y, c)


def replace(image, mask, colour, ox=0, oy=0):
    """Writes `colour` over the mask pixels without blending (to punch translucent areas)."""
    fn = colour if callable(colour) else None
    for x, y in mask.pixels():
        c = fn(x, y) if fn else colour
        if c is not None:
            image.set(ox + x, oy + y, c if len(c) == 4 else (*c, 255))


# Shape tests for Mask.from_fn; all take pixel-centre coordinates.

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rrect(x0, y0, w, h, r):
    """Rounded rectangle covering [x0, x0 + w) x [y0, y0 + h) with corner radius r."""
    def inside(x, y):
        if not (x0 <= x <= x0 + w and y0 <= y <= y0 + h):
            return False
        qx = min(max(x, x0 + r), x0 + w - r)
        qy = min(max(y, y0 + r), y0 + h - r)
        return (x - qx) ** 2 + (y - qy) ** 2 <= r * r
    return inside


def rect(x0, y0, w, h):
    return lambda x, y: x0 <= x < x0 + w and y0 <= y < y0 + h


def capsule(x0, y0, x1, y1, r):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= r * r
    return inside


def polygon(points):
    """Even-odd polygon test."""
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y):
                cross = ax + (y - ay) * (bx - ax) / (by - ay)
                if x < cross:
                    hit = not hit
        return hit
    return inside


def any_of(*tests):
    return lambda x, y: any(t(x, y) for t in tests)


def shape(width, height, *tests):
    return Mask.from_fn(width, height, any_of(*tests) if len(tests) > 1 else tests[0])


# Colour helpers.

def rgba(colour, alpha=255):
    return (colour[0], colour[1], colour[2], alpha)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def ramp(stops, t):
    """Colour at t in 0..1 along evenly spaced stops, quantised to the stops (no blending)."""
    index = min(len(stops) - 1, max(0, int(t * len(stops))))
    return stops[index]


def vertical_bands(stops, top, bottom):
    """Function (x, y) -> colour picking one of `stops` by row between top and bottom."""
    span = max(1, bottom - top)
    return lambda x, y: ramp(stops, (y - top) / span)


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dithered_ramp(stops, t, x, y):
    """Like ramp, but dithers the boundary between neighbouring stops with a Bayer pattern."""
    pos = max(0.0, min(len(stops) - 1, t * (len(stops) - 1)))
    low = int(pos)
    frac = pos - low
    if low >= len(stops) - 1:
        return stops[-1]
    return stops[low + 1] if frac * 16 > BAYER4[y % 4][x % 4] + 0.5 else stops[low]


def sphere_shade(cx, cy, r, stops, light=(-0.45, -0.5)):
    """Function (x, y) -> one of `stops` (light to dark) for a ball lit from `light`."""
    lx, ly = cx + light[0] * r, cy + light[1] * r

    def shade(x, y):
        d = math.hypot(x + 0.5 - lx, y + 0.5 - ly) / (r * 1.55)
        return ramp(stops, d)
    return shade


# Image helpers.

def upscale(image, factor):
    """Nearest-neighbour enlargement by row replication (fast for big pictures)."""
    out = Image(image.width * factor, image.height * factor)
    stride = image.width * 4
    out_stride = stride * factor
    for y in range(image.height):
        row = image.pixels[y * stride:(y + 1) * stride]
        wide = bytearray(out_stride)
        for x in range(image.width):
            px = row[x * 4:x * 4 + 4]
            wide[x * 4 * factor:(x + 1) * 4 * factor] = px * factor
        for k in range(factor):
            start = (y * factor + k) * out_stride
            out.pixels[start:start + out_stride] = wide
    return out


def rotated90(image, turns=1):
    out = image
    for _ in range(turns % 4):
        rot = Image(out.height, out.width)
        for y in range(out.height):
            for x in range(out.width):
                rot.set(out.height - 1 - y, x, out.get(x, y))
        out = rot
    return out


def flipped_h(image):
    out = Image(image.width, image.height)
    for y in range(image.height):
        for x in range(image.width):
            out.set(image.width - 1 - x, y, image.get(x, y))
    return out


def alpha_mask(image, threshold=1):
    mask = Mask(image.width, image.height)
    for i in range(image.width * image.height):
        if image.pixels[i * 4 + 3] >= threshold:
            mask.bits[i] = 1
    return mask


def outlined(image, colour, thickness=1, square=True):
    """A copy of `image` with a solid outline drawn around everything that is not transparent."""
    out = Image(image.width, image.height)
    paint(out, alpha_mask(image).outline(thickness, square), colour)
    out.paste(image, 0, 0)
    return out


def composite(dst, src, ox, oy):
    """Alpha-blends src over dst at (ox, oy), skipping transparent pixels."""
    for y in range(src.height):
        for x in range(src.width):
            px = src.get(x, y)
            if px[3]:
                dst.blend(ox + x, oy + y, px)


def crop(image, x0, y0, w, h):
    out = Image(w, h)
    for y in range(h):
        for x in range(w):
            if 0 <= x0 + x < image.width and 0 <= y0 + y < image.height:
                out.set(x, y, image.get(x0 + x, y0 + y))
    return out


def lighten(image, mask, amount, ox=0, oy=0):
    """Adds `amount` (r, g, b) to every mask pixel, as light falling on the picture would."""
    for x, y in mask.pixels():
        px, py = ox + x, oy + y
        if 0 <= px < image.width and 0 <= py < image.height:
            r, g, b, a = image.get(px, py)
            image.set(px, py, (min(255, r + amount[0]), min(255, g + amount[1]),
                               min(255, b + amount[2]), a))
