"""House ads for the offline advertising provider, and its configuration file.

The banner is the classic 320 x 50 mobile banner drawn 2x; the interstitial is a landscape
full-screen card (480 x 270 drawn 2x) whose top-right corner stays clear for the close button
the game draws over it.
"""
import math

import font
import ui_logo
import ui_palette as P
import ui_scene
from pngio import Image
from ui_draw import Mask, composite, paint, polygon, rect, replace, rgba, rrect, shape, upscale
from ui_text import CYAN_RAMP, GOLD_RAMP, WHITE_RAMP, centred_x, fancy_text

ART_SCALE = 2
BANNER_ART = (320, 50)
INTERSTITIAL_ART = (480, 270)
STRIPE = 6

ADS_CONFIG = """\
# Advertising configuration: identifiers the ad network issues for the app's account.
# These are the offline provider's placeholder account; replace them with real ones to ship.
#
# Format: one `key=value` a line; blank lines and lines starting with '#' are ignored; blanks
# around keys and values are trimmed; each key at most once. Required keys, each an identifier
# starting with the network's account prefix "ca-app-pub-":
#   app_id             the app, passed once when the SDK starts
#   banner_unit        the ad unit of the banner at the bottom of the title screen
#   interstitial_unit  the ad unit of the full-screen ad shown at the end of a game
# Optional keys for the offline provider (used when no network SDK is built in):
#   offline_load_seconds  real seconds from a load to its result (0 to 60, default 0.5)
#   offline_fail          when set, every load fails with this message (to try the failure path)
# A missing file, an unknown key or a malformed line is logged with the file's name and line,
# and ads stay off; the game runs on without them.
app_id=ca-app-pub-0000000000000000~0000000000
banner_unit=ca-app-pub-0000000000000000/0000000001
interstitial_unit=ca-app-pub-0000000000000000/0000000002
"""


def _stripes(img, mask, a, b):
    paint(img, mask, lambda x, y: a if ((x + y) // STRIPE) % 2 == 0 else b)


def _button(img, x, y, w, h, label, scale):
    """A green call-to-action button with a bevel and a white label."""
    body = shape(img.width, img.height, rrect(x, y, w, h, 6))
    paint(img, body.outline(1), P.INK)
    paint(img, body, P.GREEN_DARK)
    face = body.minus(shape(img.width, img.height, rect(x, y + h - 3, w, 3)))
    paint(img, face, P.GREEN)
    paint(img, face.top_edge(3), (110, 230, 110))
    paint(img, face.top_edge(1), P.GREEN_LIGHT)
    tx = centred_x(label, scale, x + w / 2)
    ty = int(y + (h - 3 - font.CAP_HEIGHT * scale) / 2)
    fancy_text(img, tx, ty, label, scale, WHITE_RAMP, P.INK, 1, 1)


def _ad_tag(img, x, y):
    w = font.text_width("AD") + 4
    tag = shape(img.width, img.height, rect(x, y, w, 11))
    paint(img, tag.outline(1), P.INK)
    paint(img, tag, P.YELLOW)
    font.draw_text(img, x + 2, y + 2, "AD", P.INK)


def _app_icon(size):
    img = Image(size, size)
    tile = shape(size, size, rrect(0, 0, size, size, 7))
    inner = tile.shrunk(1)
    paint(img, tile, P.INK)
    paint(img, inner, lambda x, y: P.NAVY_MID if y < size // 2 else P.NAVY)
    checks = Mask(size, size)
    for x, y in inner.pixels():
        if y >= size - 9 and ((x // 4) + (y // 4)) % 2 == 0:
            checks.put(x, y)
    paint(img, inner.intersect(shape(size, size, rect(0, size - 9, size, 9))), P.INK)
    paint(img, checks, P.WHITE)
    paint(img, inner.top_edge(1), P.NAVY_LIGHT)
    flag = ui_scene.flag_sprite(False)
    composite(img, flag, size - flag.width - 2, 3)
    car = ui_scene.car_sprite(False)
    composite(img, car, (size - car.width) // 2 - 3, size - car.height - 8)
    return img


def house_banner():
    w, h = BANNER_ART
    img = Image(w, h)
    card = shape(w, h, rrect(0, 0, w, h, 5))
    inside = card.shrunk(2)
    paint(img, card, P.INK)
    paint(img, card.shrunk(1).minus(inside), P.GOLD)
    _stripes(img, inside, P.NAVY, (30, 30, 74))
    paint(img, inside.top_edge(1), P.NAVY_LIGHT)
    composite(img, _app_icon(42), 4, 4)
    fancy_text(img, 54, 7, "FLAG", 2, GOLD_RAMP, P.INK, 1, 1)
    fancy_text(img, 54 + font.text_width("FLAG ", 2), 7, "RUNNER", 2, CYAN_RAMP, P.INK, 1, 1)
    font.draw_text_outlined(img, 54, 30, "Race the maze. Grab the flags!", P.WHITE, P.INK)
    _button(img, 250, 10, 62, 30, "PLAY", 2)
    _burst(img, 243, 9, "FREE")
    _ad_tag(img, 3, 3)
    return upscale(img, ART_SCALE)


def _burst(img, cx, cy, label):
    """A small red starburst badge with a word on it."""
    points = []
    for k in range(24):
        r = 13 if k % 2 == 0 else 10
        a = k * math.pi / 12
        points.append((cx + math.cos(a) * r * 1.25, cy + math.sin(a) * r * 0.85))
    star = shape(img.width, img.height, polygon(points))
    paint(img, star.outline(1), P.INK)
    paint(img, star, P.RED)
    paint(img, star.top_edge(1), (255, 140, 140))
    x = int(cx - font.text_width(label) / 2)
    font.draw_text(img, x, int(cy - 3), label, P.YELLOW_LIGHT)


FEATURES = [
    ("GRAB ALL TEN FLAGS", "flag"),
    ("SMOKE STUNS RED CARS", "smoke"),
    ("BEAT THE HIGH SCORE", "car"),
]


def _feature_icon(kind):
    if kind == "flag":
        return ui_scene.flag_sprite(False)
    if kind == "car":
        return ui_scene.car_sprite(True)
    img = Image(26, 20)
    cloud = ui_scene.puff_mask(26, 20, 13, 10, 1.2)
    paint(img, cloud.outline(1), P.SMOKE_DARK)
    paint(img, cloud, P.SMOKE)
    paint(img, cloud.minus(cloud.shifted(2, 2)), P.SMOKE_LIGHT)
    return img


def house_interstitial():
    w, h = INTERSTITIAL_ART
    img = ui_scene.night_chase(w, h, calm_top=True)
    img.fill_rect(0, 0, w, h, rgba(P.NIGHT, 96))
    composite(img, ui_logo.logo_art(), (w - ui_logo.ART_W) // 2, 4)

    text_w = max(font.text_width(line, 2) for line, _ in FEATURES)
    panel_w = 14 + 30 + 8 + text_w + 14
    panel_x = (w - panel_w) // 2
    panel = shape(w, h, rrect(panel_x, 112, panel_w, 86, 8))
    paint(img, panel.outline(1), P.INK)
    replace(img, panel, rgba(P.NIGHT, 225))
    paint(img, panel.minus(panel.shrunk(1)), P.NAVY_LIGHT)
    for i, (line, kind) in enumerate(FEATURES):
        y = 122 + i * 25
        icon = _feature_icon(kind)
        composite(img, icon, panel_x + 14 + (30 - icon.width) // 2, y + 7 - icon.height // 2)
        ramp = GOLD_RAMP if i % 2 == 0 else CYAN_RAMP
        fancy_text(img, panel_x + 52, y, line, 2, ramp, P.INK, 1, 1)

    _button(img, 140, 210, 200, 40, "PLAY FREE NOW!", 2)
    _ad_tag(img, 4, 4)
    return upscale(img, ART_SCALE)


def pictures():
    return [
        ("Ads/HouseBanner.png", house_banner()),
        ("Ads/HouseInterstitial.png", house_interstitial()),
    ]


def text_files():
    return [("Ads/ads.cfg", ADS_CONFIG)]
