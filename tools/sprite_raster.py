"""Turns shape models into crisp pixel art.

A model is a list of parts painted in order; each part is a shape in model space (units of
output pixels at scale 1, origin at the sprite's centre, x right, y down) with a material.
Rendering samples the model at any angle and scale with a grid of sub-samples per pixel and
keeps the part that covers most of each pixel, so every pixel gets exactly one palette colour
and a rotated frame stays clean pixel art instead of a blurred copy. Rims, outlines and
stray-pixel clean-up are then applied to the pixel grid, so they are always one pixel wide.
"""
import math

from pngio import Image

SUBSAMPLES = 5  # per axis; odd so that the pixel centre is one of the samples
TRANSPARENT = (0, 0, 0, 0)


# ---- shapes: callables (x, y) -> bool in model space ----

def rrect(x0, y0, x1, y1, r=0.0):
    """Axis-aligned rectangle with corners rounded by radius r."""
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)

    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry

    def inside(x, y):
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
    return inside


def polygon(points):
    """Even-odd point-in-polygon test."""
    pts = list(points)

    def inside(x, y):
        hit = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def capsule(x0, y0, x1, y1, r):
    """Every point within r of the segment (x0, y0)-(x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= r * r
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, *bs):
    return lambda x, y: a(x, y) and not any(b(x, y) for b in bs)


def intersect(*shapes):
    return lambda x, y: all(s(x, y) for s in shapes)


def mirrored(shape):
    """The shape together with its mirror image across the model's vertical axis."""
    return lambda x, y: shape(x, y) or shape(-x, y)


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


# ---- materials and parts ----

class Material:
    """A colour ramp (dark to light) and how a pixel picks its tone.

    tone(x, y) gives the ramp index at a model point; rim_light / rim_dark, when set, are the
    ramp indices of the one-pixel rim facing toward / away from the light.
    """

    def __init__(self, ramp, tone=None, rim_light=None, rim_dark=None):
        self.ramp = [tuple(c) for c in ramp]
        self.tone = tone or (lambda x, y: min(1, len(self.ramp) - 1))
        self.rim_light = rim_light
        self.rim_dark = rim_dark


class Part:
    """One painted shape of a model.

    keep: never removed by stray-pixel clean-up (small details such as glints).
    edge: colour given to the part's own pixels that border a part painted earlier, so the
    part reads as a separate piece (a dark seam).
    min_scale: the part is drawn only at this scale or larger (fine detail that would turn to
    noise at the sprite's own size but enriches a large picture).
    """

    def __init__(self, shape, material, keep=False, edge=None, min_scale=0.0):
        self.shape = shape
        self.material = material
        self.keep = keep
        self.edge = edge
        self.min_scale = min_scale


class Model:
    def __init__(self, parts, outline, light=(0.0, -1.0)):
        self.parts = parts
        self.outline = outline
        length = math.hypot(*light)
        self.light = (light[0] / length, light[1] / length)  # toward the light, model space

    def part_at(self, x, y, scale=1.0):
        for index in range(len(self.parts) - 1, -1, -1):
            part = self.parts[index]
            if part.min_scale <= scale and part.shape(x, y):
                return index
        return -1


RIM_WIDTH = 1.2  # pixels; a little over one so the rim survives the coverage vote


def _tone(model, index, x, y, scale):
    """The tone of part index at a model point, with rims worked out in model space.

    A point is on the lit rim when a step toward the light leaves the part for one painted
    earlier (or for nothing), on the dark rim when a step away from the light does. Working in
    model space keeps the rims on the same sides of the car at every angle.
    """
    mat = model.parts[index].material
    lx, ly = model.light
    step = RIM_WIDTH / scale
    lx, ly = lx * step, ly * step
    if mat.rim_light is not None and model.part_at(x + lx, y + ly, scale) < index:
        return mat.rim_light
    if mat.rim_dark is not None and model.part_at(x - lx, y - ly, scale) < index:
        return mat.rim_dark
    return mat.tone(x, y)


def render(model, size, angle=0.0, scale=1.0, outline=True, clean=True):
    """Draws the model into a size x size image, turned clockwise by angle degrees on screen."""
    theta = math.radians(angle)
    cos_t, sin_t = math.cos(theta), math.sin(theta)
    half = size / 2.0

    def to_model(sx, sy):
        sx, sy = sx / scale, sy / scale
        return sx * cos_t + sy * sin_t, -sx * sin_t + sy * cos_t

    offsets = [(k + 0.5) / SUBSAMPLES for k in range(SUBSAMPLES)]
    parts = model.parts
    # Each pixel keeps the (part, tone) pair that covers most of it, so tone bands get the
    # same clean edges as the shapes themselves.
    labels = [[-1] * size for _ in range(size)]
    tones = [[0] * size for _ in range(size)]
    for py in range(size):
        for px in range(size):
            counts = {}
            for oy in offsets:
                for ox in offsets:
                    mx, my = to_model(px + ox - half, py + oy - half)
                    index = model.part_at(mx, my, scale)
                    key = (index, _tone(model, index, mx, my, scale) if index >= 0 else 0)
                    counts[key] = counts.get(key, 0) + 1
            coverage = {}
            for (index, _), n in counts.items():
                coverage[index] = coverage.get(index, 0) + n
            # Most coverage wins; ties go to the part painted last.
            best = max(coverage, key=lambda k: (coverage[k], k))
            labels[py][px] = best
            if best >= 0:
                tones[py][px] = max((k for k in counts if k[0] == best),
                                    key=lambda k: (counts[k], k[1]))[1]

    sampled = labels
    if clean:
        labels = _remove_strays(labels, model, size)

    def label(x, y):
        if 0 <= x < size and 0 <= y < size:
            return labels[y][x]
        return -1

    image = Image(size, size)
    for py in range(size):
        for px in range(size):
            index = labels[py][px]
            if index < 0:
                continue
            part = parts[index]
            mat = part.material
            tone = tones[py][px]
            if index != sampled[py][px]:
                # Clean-up gave this pixel to a neighbouring part: read that part's tone here.
                mx, my = to_model(px + 0.5 - half, py + 0.5 - half)
                tone = _tone(model, index, mx, my, scale)
            colour = mat.ramp[max(0, min(len(mat.ramp) - 1, tone))]
            if part.edge is not None:
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    n = label(nx, ny)
                    if 0 <= n < index:
                        colour = part.edge
                        break
            image.set(px, py, colour)

    if outline:
        add_outline(image, model.outline)
    return image


def _remove_strays(labels, model, size):
    """Replaces lone pixels (no 4-neighbour of the same part) by their most common neighbour."""
    out = [row[:] for row in labels]
    for py in range(size):
        for px in range(size):
            me = labels[py][px]
            if me >= 0 and model.parts[me].keep:
                continue
            neighbours = []
            for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                neighbours.append(labels[ny][nx] if 0 <= nx < size and 0 <= ny < size else -1)
            if me in neighbours:
                continue
            out[py][px] = max(set(neighbours), key=lambda k: (neighbours.count(k), k))
    return out


def add_outline(image, colour):
    """Paints every transparent pixel that touches an opaque one side-on."""
    w, h = image.width, image.height
    solid = [[image.get(x, y)[3] > 0 for x in range(w)] for y in range(h)]
    for y in range(h):
        for x in range(w):
            if solid[y][x]:
                continue
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= nx < w and 0 <= ny < h and solid[ny][nx]:
                    image.set(x, y, colour)
                    break


def rotate_quarter_cw(image):
    """The image turned exactly 90 degrees clockwise."""
    n = image.width
    out = Image(image.height, n)
    for y in range(image.height):
        for x in range(n):
            out.set(image.height - 1 - y, x, image.get(x, y))
    return out
