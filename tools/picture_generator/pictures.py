"""The shipped picture library: every picture's id, title, tags, size and the scene it is drawn
from. Scenes combine vector shapes with emoji artwork from the Noto Color Emoji font (see
CREDITS.md); coordinates are fractions of the canvas so each scene renders at any size."""

import math

import raster
from emoji_font import EmojiFont

_font = None
_cache = {}


def E(cp, tint=None):
    global _font
    if _font is None:
        _font = EmojiFont()
    key = (cp, tint)
    if key not in _cache:
        img = _font.image(cp)
        if tint is not None:
            img = raster.recolour(img, TINTS[tint])
        _cache[key] = img
    return _cache[key]


TINTS = {
    "fire": raster.hue_shift(-200, sat=1.3),
    "white": lambda r, g, b: (200 + (r + g + b) / 3 * 0.2, 196 + (r + g + b) / 3 * 0.2, 230 + (r + g + b) / 3 * 0.1),
    "ruby": raster.hue_shift(150, sat=1.4),
    "pink": raster.hue_shift(-40),
    "purple": raster.hue_shift(-90),
    "orange": raster.hue_shift(-100),
}


def sp(cv, cp, x, y, s, tint=None, **kw):
    cv.sprite(E(cp, tint), x, y, s, **kw)


def circle(cv, x, y, r, colour, ol=False):
    cv.ellipse(x, y, r * cv.h / cv.w, r, colour, ol=ol)


# -- backgrounds ---------------------------------------------------------------------------
def day_sky(cv, horizon=0.72, small=False):
    cv.bands(["#86CBF2", "#A3D9F6"] if small else ["#7CC4EE", "#92CFF2", "#A9DAF5", "#C3E6F8"], 0, horizon)


def meadow(cv, top=0.72):
    cv.rect(0, top, 1, 1.01, "#7BC657")
    cv.ellipse(0.18, top + 0.02, 0.38, 0.08, "#8FD16A")
    cv.ellipse(0.9, top + 0.04, 0.3, 0.07, "#6AB24A")


def night(cv, small=False):
    cv.bands(["#1C1F4A", "#27306A"] if small else ["#161A40", "#1E2552", "#283066", "#33407A"])
    if not small:
        for (x, y) in [(0.1, 0.12), (0.3, 0.06), (0.55, 0.15), (0.8, 0.08), (0.92, 0.3), (0.07, 0.4),
                       (0.68, 0.38), (0.4, 0.32)]:
            star_shape(cv, x, y, 0.025, "#FFF3B0")


def star_shape(cv, x, y, r, colour, ol=False):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((x + rr * math.cos(a) * cv.h / cv.w, y + rr * math.sin(a)))
    cv.polygon(pts, colour, ol=ol)


def cloud(cv, x, y, s):
    sp(cv, 0x2601, x, y, s)


def sea(cv, top=0.6):
    cv.bands(["#3FA9D8", "#2F8FC4", "#2376AD"], top, 1.01)


def sand(cv, top=0.75):
    cv.rect(0, top, 1, 1.01, "#F2D48F")
    cv.ellipse(0.7, top + 0.03, 0.4, 0.06, "#E8C377")


def wall(cv, colour="#FCE9C8", floor="#C98F5A", top=0.74):
    cv.rect(0, 0, 1, top, colour)
    cv.rect(0, top, 1, 1.01, floor)


# -- scenes --------------------------------------------------------------------------------
def solo(cp, size=0.92, tint=None):
    def scene(cv, frame, small):
        sp(cv, cp, 0.5, 0.5, size, tint)
    return scene


def chick(cv, frame, small):
    dy = [0.0, -0.06, 0.0, -0.03][frame]
    cv.rect(0.36, 0.84 + dy, 0.42, 0.94 + dy, "#F08A24")
    cv.rect(0.58, 0.84 + dy, 0.64, 0.94 + dy, "#F08A24")
    cv.ellipse(0.5, 0.56 + dy, 0.36, 0.32, "#FFD23F", ol=True)
    cv.ellipse(0.5, 0.12 + dy, 0.07, 0.08, "#FFD23F", ol=True)
    cv.ellipse(0.5, 0.56 + dy, 0.36, 0.32, "#FFD23F")
    cv.ellipse(0.24, 0.64 + dy, 0.12, 0.09, "#F5B82E", ol=True)
    cv.ellipse(0.76, 0.64 + dy, 0.12, 0.09, "#F5B82E", ol=True)
    cv.rect(0.34, 0.4 + dy, 0.42, 0.5 + dy, "#2A1F38")
    cv.rect(0.58, 0.4 + dy, 0.66, 0.5 + dy, "#2A1F38")
    cv.polygon([(0.42, 0.54 + dy), (0.58, 0.54 + dy), (0.5, 0.64 + dy)], "#F08A24")
    cv.ellipse(0.3, 0.56 + dy, 0.05, 0.035, "#FF9AA2")
    cv.ellipse(0.7, 0.56 + dy, 0.05, 0.035, "#FF9AA2")


def heart_beat(cv, frame, small):
    sp(cv, 0x2764, 0.5, 0.5, [0.84, 0.98][frame])


def ghost(cv, frame, small):
    dy = [0.0, -0.05, -0.08, -0.05][frame]
    sp(cv, 0x1F47B, 0.5, 0.54 + dy, 0.84)


def sleepy_cat(cv, frame, small):
    sp(cv, 0x1F431, 0.44, 0.58, 0.78)
    sp(cv, 0x1F4A4, 0.84, 0.18, 0.3)


def little_fish(cv, frame, small):
    sp(cv, 0x1F41F, 0.5, 0.54, 0.84)
    circle(cv, 0.86, 0.16, 0.07, "#CFF1FF", ol=True)
    circle(cv, 0.74, 0.28, 0.045, "#CFF1FF", ol=True)


def hot_air_balloon(cv, frame, small):
    day_sky(cv, 1.0, small)
    if not small:
        cloud(cv, 0.18, 0.2, 0.16)
        cloud(cv, 0.85, 0.62, 0.14)
        cloud(cv, 0.12, 0.78, 0.12)
    # envelope with stripes
    stripes = ["#FF5A5F", "#FFD23F", "#3BCEAC", "#FFD23F", "#FF5A5F"]
    cv.ellipse(0.5, 0.36, 0.36, 0.3, "#FF5A5F", ol=True)
    for k, c in enumerate(stripes):
        x0 = 0.14 + k * 0.144
        cv.polygon([(x0 + 0.02, 0.16), (x0 + 0.124, 0.16), (x0 + 0.115, 0.58), (x0 + 0.03, 0.58)], c) if False else None
    for k, c in enumerate(["#FF5A5F", "#FFD23F", "#3BCEAC", "#FFD23F", "#FF5A5F"]):
        cv.ellipse(0.5, 0.36, 0.36 * (1 - k / 5.0), 0.3, c)
    cv.polygon([(0.2, 0.52), (0.8, 0.52), (0.6, 0.7), (0.4, 0.7)], "#FF5A5F")
    cv.polygon([(0.3, 0.56), (0.7, 0.56), (0.58, 0.7), (0.42, 0.7)], "#FFD23F")
    cv.line(0.41, 0.7, 0.43, 0.82, 0.012 if not small else 0.03, "#7A4A2A")
    cv.line(0.59, 0.7, 0.57, 0.82, 0.012 if not small else 0.03, "#7A4A2A")
    cv.rect(0.39, 0.8, 0.61, 0.93, "#B8743F", ol=True)
    cv.rect(0.39, 0.8, 0.61, 0.84, "#8C5430")


def mountain_sunset(cv, frame, small):
    cv.bands(["#3B2E6E", "#7A3F8C", "#D9597B", "#F58B5E", "#FBC46A"], 0, 0.62)
    circle(cv, 0.5, 0.6, 0.16, "#FFE29A")
    cv.polygon([(-0.05, 0.78), (0.28, 0.3), (0.5, 0.62), (0.7, 0.38), (1.05, 0.8)], "#4A3D7A", ol=True)
    cv.polygon([(0.28, 0.3), (0.22, 0.39), (0.26, 0.37), (0.3, 0.41), (0.34, 0.36)], "#F4EEFF")
    cv.polygon([(0.7, 0.38), (0.65, 0.45), (0.69, 0.44), (0.72, 0.47), (0.75, 0.44)], "#F4EEFF")
    cv.polygon([(-0.05, 0.85), (0.15, 0.6), (0.35, 0.8), (0.6, 0.62), (0.85, 0.78), (1.05, 0.7), (1.05, 0.9)], "#2E2657")
    cv.bands(["#F58B5E", "#D9597B", "#7A3F8C"], 0.84, 1.01)
    if not small:
        cv.rect(0.38, 0.87, 0.62, 0.885, "#FFE29A")
        cv.rect(0.42, 0.92, 0.58, 0.935, "#FBC46A")


def gem_chest(cv, frame, small):
    wall(cv, "#3A2F5C", "#5A4636", 0.78)
    # open chest
    cv.polygon([(0.2, 0.22), (0.8, 0.22), (0.86, 0.44), (0.14, 0.44)], "#8A5A2B", ol=True)
    cv.rect(0.12, 0.44, 0.88, 0.48, "#2A1F38")
    cv.rect(0.14, 0.48, 0.86, 0.86, "#A86B32", ol=True)
    cv.rect(0.14, 0.58, 0.86, 0.62, "#E3B23C")
    cv.rect(0.46, 0.55, 0.54, 0.68, "#F6D15A", ol=True)
    cv.rect(0.14, 0.48, 0.19, 0.86, "#E3B23C")
    cv.rect(0.81, 0.48, 0.86, 0.86, "#E3B23C")
    for x, y, s, t in [(0.3, 0.42, 0.2, None), (0.5, 0.38, 0.24, "ruby"), (0.7, 0.42, 0.2, "purple"),
                       (0.4, 0.47, 0.16, None), (0.62, 0.48, 0.16, "ruby")]:
        sp(cv, 0x1F48E, x, y, s, t)
    if not small:
        sp(cv, 0x1FA99, 0.1, 0.9, 0.12)
        sp(cv, 0x1FA99, 0.9, 0.9, 0.12)
        sp(cv, 0x2728, 0.85, 0.15, 0.14)


def puzzle_blocks(cv, frame, small):
    wall(cv, "#FFF1D6", "#B9D7A8", 0.7)
    sp(cv, 0x1F9E9, 0.28, 0.3, 0.36)
    sp(cv, 0x1F9E9, 0.72, 0.26, 0.3, "ruby", angle=0.4)
    sp(cv, 0x1F9E9, 0.55, 0.5, 0.26, "purple", angle=-0.3)
    # toy blocks
    for x, y, c, c2 in [(0.12, 0.72, "#FF6B6B", "#FFD3D3"), (0.36, 0.72, "#4ECDC4", "#D2F5F2"),
                        (0.6, 0.72, "#FFD93D", "#FFF4C2"), (0.24, 0.52, "#6EB5FF", "#D9ECFF")]:
        cv.rect(x, y, x + 0.22, y + 0.2, c, ol=True)
        cv.rect(x + 0.05, y + 0.05, x + 0.17, y + 0.15, c2)
        cv.rect(x + 0.09, y + 0.07, x + 0.13, y + 0.13, c)
    if not small:
        sp(cv, 0x1F3B2, 0.87, 0.82, 0.14)


def happy_robot(cv, frame, small):
    cv.bands(["#D8F3F0", "#C2ECE7"])
    sp(cv, 0x1F916, 0.5, 0.5, 0.7)
    sp(cv, 0x2764, 0.14, 0.16, 0.2)
    sp(cv, 0x2728, 0.86, 0.2, 0.2)


def kite_kid(cv, frame, small):
    day_sky(cv, 0.78, small)
    meadow(cv, 0.78)
    cloud(cv, 0.2, 0.14, 0.14)
    sp(cv, 0x1FA81, 0.7, 0.26, 0.4)
    cv.line(0.56, 0.42, 0.36, 0.68, 0.01 if not small else 0.03, "#FFFFFF")
    sp(cv, 0x1F9D2, 0.3, 0.76, 0.4)


def sun_face(cv, frame, small):
    sp(cv, 0x1F31E, 0.5, 0.5, 0.94)


def tiny_dragon(cv, frame, small):
    sp(cv, 0x1F409, 0.5, 0.5, 0.9)


def bunny_picnic(cv, frame, small):
    day_sky(cv, 0.55, small)
    meadow(cv, 0.55)
    if not small:
        cloud(cv, 0.15, 0.14, 0.14)
        cloud(cv, 0.8, 0.1, 0.12)
        sp(cv, 0x1F333, 0.9, 0.4, 0.34)
    # checked blanket
    cv.polygon([(0.12, 0.66), (0.88, 0.66), (0.98, 0.96), (0.02, 0.96)], "#FFFFFF", ol=True)
    n = 6
    for r in range(3):
        for c in range(n):
            if (r + c) % 2 == 0:
                y0, y1 = 0.66 + r * 0.1, 0.66 + (r + 1) * 0.1
                def xl(y): return 0.12 - (y - 0.66) / 0.3 * 0.1
                def xr(y): return 0.88 + (y - 0.66) / 0.3 * 0.1
                a0, a1 = xl(y0) + (xr(y0) - xl(y0)) * c / n, xl(y0) + (xr(y0) - xl(y0)) * (c + 1) / n
                b0, b1 = xl(y1) + (xr(y1) - xl(y1)) * c / n, xl(y1) + (xr(y1) - xl(y1)) * (c + 1) / n
                cv.polygon([(a0, y0), (a1, y0), (b1, y1), (b0, y1)], "#E84A5F")
    sp(cv, 0x1F430, 0.34, 0.52, 0.42)
    sp(cv, 0x1F9FA, 0.68, 0.66, 0.3)
    sp(cv, 0x1F34E, 0.52, 0.8, 0.14)
    sp(cv, 0x1F955, 0.82, 0.84, 0.14)


def coin_jar(cv, frame, small):
    sp(cv, 0x1FAD9, 0.42, 0.52, 0.84)
    for (x, y) in [(0.3, 0.8), (0.46, 0.8), (0.38, 0.7), (0.54, 0.7), (0.3, 0.6), (0.46, 0.6)]:
        circle(cv, x, y, 0.07, "#F2B632", ol=True)
        circle(cv, x - 0.015, y - 0.015, 0.03, "#FFE08A")
    sp(cv, 0x1FA99, 0.82, 0.78, 0.28)
    sp(cv, 0x1FA99, 0.76, 0.25, 0.24)


def spinning_top(cv, frame, small):
    cols = ["#FF6B6B", "#FFD93D", "#4ECDC4", "#B388FF"]
    cv.ellipse(0.5, 0.9, 0.3, 0.05, "#D8D0E8")
    cv.polygon([(0.14, 0.42), (0.86, 0.42), (0.5, 0.9)], cols[0], ol=True)
    cv.ellipse(0.5, 0.42, 0.36, 0.16, cols[1], ol=True)
    k = len(cols)
    for j in range(k):
        c = cols[(j + frame) % k]
        a0 = j * 2 * math.pi / k
        pts = [(0.5, 0.42)] + [(0.5 + 0.33 * math.cos(a0 + t * 0.5 * math.pi / k * 2 / 2), 0.42 + 0.14 * math.sin(a0 + t * 0.5 * math.pi / k * 2 / 2)) for t in range(0, 5)]
        cv.polygon(pts, c)
    circle(cv, 0.5, 0.42, 0.06, "#FFFFFF")
    cv.rect(0.46, 0.14, 0.54, 0.36, "#8C5430", ol=True)


def circuit_flower(cv, frame, small):
    cv.rect(0, 0, 1, 1, "#1F6F50")
    gold = "#F2C14E"
    w = 0.02 if not small else 0.05
    for (a, b, c, d) in [(0.05, 0.2, 0.35, 0.2), (0.05, 0.8, 0.3, 0.8), (0.3, 0.8, 0.3, 0.6), (0.95, 0.3, 0.7, 0.3),
                         (0.95, 0.7, 0.75, 0.7), (0.75, 0.7, 0.75, 0.9), (0.2, 0.05, 0.2, 0.2)]:
        cv.line(a, b, c, d, w, gold)
    for (x, y) in [(0.05, 0.2), (0.05, 0.8), (0.95, 0.3), (0.95, 0.7), (0.75, 0.9), (0.2, 0.05)]:
        circle(cv, x, y, 0.04 if not small else 0.06, gold)
    cv.line(0.5, 0.55, 0.5, 0.95, 0.05, "#4CAF50", ol=True)
    sp(cv, 0x1F33B, 0.5, 0.42, 0.62)
    if not small:
        cv.rect(0.62, 0.78, 0.9, 0.92, "#2A2A2A", ol=True)
        for k in range(4):
            cv.rect(0.64 + k * 0.07, 0.92, 0.67 + k * 0.07, 0.96, "#C0C0C0")


def chef_friend(cv, frame, small):
    wall(cv, "#FFE9D6", "#D9B48F", 0.8)
    sp(cv, 0x1F9D1, 0.42, 0.58, 0.7)
    # chef hat
    cv.rect(0.28, 0.16, 0.56, 0.3, "#FFFFFF", ol=True)
    cv.ellipse(0.3, 0.14, 0.1, 0.09, "#FFFFFF", ol=True)
    cv.ellipse(0.42, 0.1, 0.11, 0.1, "#FFFFFF", ol=True)
    cv.ellipse(0.54, 0.14, 0.1, 0.09, "#FFFFFF", ol=True)
    cv.rect(0.29, 0.14, 0.55, 0.29, "#FFFFFF")
    sp(cv, 0x1F373, 0.8, 0.76, 0.34)


def winking_star(cv, frame, small):
    star_shape(cv, 0.5, 0.53, 0.5, "#FFD23F", ol=True)
    star_shape(cv, 0.5, 0.53, 0.36, "#FFE477")
    dark = "#4A2C1A"
    cv.ellipse(0.38, 0.48, 0.05, 0.08, dark)
    if frame == 0:
        cv.ellipse(0.62, 0.48, 0.05, 0.08, dark)
    else:
        cv.rect(0.56, 0.47, 0.68, 0.51, dark)
    cv.polygon([(0.38, 0.62), (0.62, 0.62), (0.5, 0.7)], dark)
    cv.ellipse(0.28, 0.6, 0.06, 0.04, "#FF9AA2")
    cv.ellipse(0.72, 0.6, 0.06, 0.04, "#FF9AA2")


def cloud_castle(cv, frame, small):
    cv.bands(["#A98BF5", "#B9A0F7", "#CBB6F9", "#F3C6E8", "#FBD9E6"] if not small else ["#B9A0F7", "#F3C6E8"], 0, 1)
    circle(cv, 0.82, 0.16, 0.08, "#FFF3B0")
    sp(cv, 0x1F3F0, 0.5, 0.44, 0.56)
    for (x, y, s) in [(0.2, 0.72, 0.3), (0.5, 0.78, 0.34), (0.82, 0.72, 0.3), (0.1, 0.9, 0.26), (0.4, 0.93, 0.26),
                      (0.7, 0.92, 0.28), (0.95, 0.9, 0.24)]:
        cloud(cv, x, y, s)
    if not small:
        cloud(cv, 0.14, 0.2, 0.14)
        sp(cv, 0x1F308, 0.2, 0.42, 0.18)
        sp(cv, 0x2728, 0.78, 0.4, 0.1)
        sp(cv, 0x1F426, 0.9, 0.32, 0.08)


def cat_yarn(cv, frame, small):
    sp(cv, 0x1F408, 0.38, 0.45, 0.8)
    sp(cv, 0x1F9F6, 0.82, 0.76, 0.42)


def shell_trove(cv, frame, small):
    day_sky(cv, 0.35, small)
    sea(cv, 0.35)
    cv.rect(0, 0.35, 1, 0.38, "#7FD3F0")
    sand(cv, 0.55)
    cv.ellipse(0.3, 0.56, 0.45, 0.05, "#F6E0A8")
    shells = [(0.22, 0.7, 0.3, None), (0.55, 0.78, 0.26, "pink"), (0.82, 0.68, 0.24, None),
              (0.4, 0.9, 0.18, "purple")]
    if small:
        shells = [(0.28, 0.74, 0.42, "pink"), (0.74, 0.76, 0.38, None)]
    for (x, y, s, t) in shells:
        sp(cv, 0x1F41A, x, y, s, t)
    if not small:
        sp(cv, 0x1F48E, 0.7, 0.9, 0.12)
        sp(cv, 0x1FA99, 0.1, 0.9, 0.12)
        sp(cv, 0x1F980, 0.9, 0.88, 0.16)
        cloud(cv, 0.2, 0.14, 0.14)


def marble_run(cv, frame, small):
    cv.rect(0, 0, 1, 1, "#FFF4E0")
    w = 0.04 if not small else 0.08
    tracks = [(0.08, 0.18, 0.78, 0.3), (0.92, 0.4, 0.22, 0.52), (0.08, 0.64, 0.78, 0.76)]
    for (a, b, c, d) in tracks:
        cv.line(a, b, c, d, w, "#C98F5A", ol=True)
        cv.line(a, b - 0.03, c, d - 0.03, w / 3, "#E0B07A")
    cv.rect(0.04, 0.9, 0.96, 0.98, "#8C5430", ol=True)
    cv.rect(0.82, 0.3, 0.86, 0.9, "#8C5430", ol=True)
    cv.rect(0.14, 0.52, 0.18, 0.9, "#8C5430", ol=True)
    cols = ["#FF6B6B", "#4ECDC4", "#FFD93D", "#6EB5FF", "#B388FF", "#7BC657"]
    spots = [(0.2, 0.16), (0.5, 0.2), (0.75, 0.42), (0.45, 0.42), (0.3, 0.62), (0.62, 0.68)]
    if small:
        spots = spots[::2]
    for k, (x, y) in enumerate(spots):
        circle(cv, x, y, 0.05 if not small else 0.07, cols[k % len(cols)], ol=True)
        circle(cv, x - 0.012, y - 0.015, 0.015 if not small else 0.025, "#FFFFFF")


def laptop(cv, frame, small):
    sp(cv, 0x1F4BB, 0.5, 0.52, 0.94)


def gardener(cv, frame, small):
    day_sky(cv, 0.7, small)
    meadow(cv, 0.7)
    sp(cv, 0x1F474, 0.36, 0.55, 0.56)
    sp(cv, 0x1F33B, 0.78, 0.62, 0.42)
    sp(cv, 0x1F337, 0.9, 0.84, 0.22)
    sp(cv, 0x1F337, 0.62, 0.86, 0.2)
    if not small:
        cloud(cv, 0.78, 0.14, 0.16)


def cool_moon(cv, frame, small):
    sp(cv, 0x1F31D, 0.5, 0.5, 0.9)
    dark = "#1E1E2A"
    cv.rect(0.18, 0.36, 0.82, 0.42, dark)
    cv.ellipse(0.34, 0.44, 0.14, 0.1, dark)
    cv.ellipse(0.66, 0.44, 0.14, 0.1, dark)
    cv.rect(0.28, 0.39, 0.33, 0.43, "#6A6A8A")
    cv.rect(0.6, 0.39, 0.65, 0.43, "#6A6A8A")


def unicorn_meadow(cv, frame, small):
    day_sky(cv, 0.62, small)
    sp(cv, 0x1F308, 0.28, 0.3, 0.5)
    if not small:
        cloud(cv, 0.85, 0.15, 0.16)
        cloud(cv, 0.62, 0.1, 0.12)
    cv.rect(0, 0.62, 1, 1.01, "#7BC657")
    cv.ellipse(0.2, 0.64, 0.4, 0.08, "#8FD16A")
    cv.ellipse(0.85, 0.66, 0.3, 0.07, "#6AB24A")
    sp(cv, 0x1F984, 0.62, 0.56, 0.6)
    flowers = [(0.1, 0.88, 0x1F33C), (0.28, 0.8, 0x1F337), (0.42, 0.92, 0x1F33C), (0.88, 0.88, 0x1F338),
               (0.76, 0.94, 0x1F33C), (0.15, 0.7, 0x1F338)]
    for (x, y, cp) in (flowers[:3] if small else flowers):
        sp(cv, cp, x, y, 0.12 if not small else 0.2)
    if not small:
        sp(cv, 0x1F98B, 0.9, 0.45, 0.1)


def puppy_bone(cv, frame, small):
    sp(cv, 0x1F436, 0.42, 0.42, 0.72)
    sp(cv, 0x1F9B4, 0.66, 0.84, 0.3, angle=-0.3)


def pirate_map(cv, frame, small):
    cv.rect(0, 0, 1, 1, "#5B8FC9")
    cv.polygon([(0.06, 0.1), (0.94, 0.06), (0.96, 0.9), (0.04, 0.94)], "#F3DCA2", ol=True)
    cv.polygon([(0.06, 0.1), (0.2, 0.09), (0.12, 0.2)], "#D9B877")
    cv.ellipse(0.52, 0.54, 0.28, 0.2, "#7BC657", ol=True)
    cv.ellipse(0.48, 0.58, 0.18, 0.12, "#F2D48F")
    sp(cv, 0x1F334, 0.4, 0.42, 0.26)
    d = 0.03 if not small else 0.06
    cv.line(0.6, 0.6, 0.68, 0.52, d, "#E84A5F")
    cv.line(0.6, 0.52, 0.68, 0.6, d, "#E84A5F")
    if not small:
        for k in range(6):
            x = 0.15 + k * 0.07
            cv.rect(x, 0.8 - k * 0.03, x + 0.03, 0.82 - k * 0.03, "#8C5430")
        star_shape(cv, 0.84, 0.2, 0.08, "#E84A5F")
        sp(cv, 0x26F5, 0.2, 0.26, 0.16)
        sp(cv, 0x1F419, 0.84, 0.76, 0.14)


def checker_board(cv, frame, small):
    n = 8
    cv.rect(0.02, 0.02, 0.98, 0.98, "#8C5430", ol=True)
    for r in range(n):
        for c in range(n):
            col = "#F6E7C8" if (r + c) % 2 == 0 else "#3E2C4F"
            cv.rect(0.06 + c * 0.11, 0.06 + r * 0.11, 0.06 + (c + 1) * 0.11, 0.06 + (r + 1) * 0.11, col)
    for r in range(n):
        for c in range(n):
            if (r + c) % 2 == 1 and (r < 2 or r > 5):
                col = "#E84A5F" if r < 2 else "#FFFFFF"
                circle(cv, 0.06 + (c + 0.5) * 0.11, 0.06 + (r + 0.5) * 0.11, 0.042, col)


def wind_turbine(cv, frame, small):
    day_sky(cv, 0.82, small)
    meadow(cv, 0.82)
    cv.polygon([(0.47, 0.36), (0.53, 0.36), (0.56, 0.9), (0.44, 0.9)], "#F4F4F8", ol=True)
    hub = (0.5, 0.34)
    for k in range(3):
        a = -math.pi / 2 + k * 2 * math.pi / 3 + frame * (2 * math.pi / 9)
        tip = (hub[0] + 0.42 * math.cos(a) * cv.h / cv.w, hub[1] + 0.3 * math.sin(a))
        side = (hub[0] + 0.08 * math.cos(a + 0.5) * cv.h / cv.w, hub[1] + 0.06 * math.sin(a + 0.5))
        cv.polygon([hub, side, tip], "#FFFFFF", ol=True)
    circle(cv, hub[0], hub[1], 0.04, "#FF6B6B", ol=True)


def artist_kid(cv, frame, small):
    wall(cv, "#E3F4FF", "#C9A27A", 0.8)
    cv.rect(0.56, 0.16, 0.94, 0.6, "#FFFFFF", ol=True)
    circle(cv, 0.68, 0.3, 0.06, "#FFD93D")
    cv.polygon([(0.58, 0.58), (0.72, 0.4), (0.86, 0.58)], "#7BC657")
    cv.line(0.62, 0.6, 0.58, 0.9, 0.02, "#8C5430")
    cv.line(0.88, 0.6, 0.92, 0.9, 0.02, "#8C5430")
    sp(cv, 0x1F9D2, 0.3, 0.56, 0.6)
    sp(cv, 0x1F3A8, 0.2, 0.86, 0.26)
    sp(cv, 0x1F58C, 0.5, 0.7, 0.22)


def blushing_heart(cv, frame, small):
    sp(cv, 0x2764, 0.5, 0.5, 0.96)
    dark = "#4A1020"
    cv.ellipse(0.36, 0.42, 0.05, 0.08, dark)
    cv.ellipse(0.64, 0.42, 0.05, 0.08, dark)
    cv.ellipse(0.24, 0.56, 0.08, 0.05, "#FF9AB5")
    cv.ellipse(0.76, 0.56, 0.08, 0.05, "#FF9AB5")
    cv.rect(0.44, 0.58, 0.56, 0.62, dark)


def mushroom_house(cv, frame, small):
    day_sky(cv, 0.78, small)
    meadow(cv, 0.78)
    if not small:
        cloud(cv, 0.16, 0.14, 0.14)
        sp(cv, 0x1F344, 0.86, 0.8, 0.16)
        sp(cv, 0x1F33C, 0.12, 0.88, 0.1)
    cv.rect(0.3, 0.48, 0.7, 0.88, "#FFF1DC", ol=True)
    cv.ellipse(0.5, 0.44, 0.44, 0.3, "#E84A5F", ol=True)
    cv.rect(0.0, 0.44, 1.0, 0.75, "#FFF1DC") if False else None
    cv.rect(0.05, 0.44, 0.95, 0.76, "#87CEEB") if False else None
    cv.polygon([(0.06, 0.5), (0.94, 0.5), (0.94, 0.76), (0.06, 0.76)], "#87CEEB") if False else None
    cv.rect(0.08, 0.44, 0.92, 0.48, "#C23A4E")
    for (x, y, r) in [(0.3, 0.3, 0.07), (0.56, 0.24, 0.06), (0.72, 0.36, 0.06), (0.44, 0.38, 0.04)]:
        circle(cv, x, y, r, "#FFFFFF")
    cv.rect(0.44, 0.66, 0.56, 0.88, "#8C5430", ol=True)
    circle(cv, 0.53, 0.78, 0.015 if not small else 0.03, "#FFD93D")
    circle(cv, 0.37, 0.6, 0.05, "#87CEEB", ol=True)
    circle(cv, 0.63, 0.6, 0.05, "#87CEEB", ol=True)


def duck_puddle(cv, frame, small):
    cv.ellipse(0.5, 0.76, 0.48, 0.2, "#6EB5FF", ol=True)
    cv.ellipse(0.38, 0.72, 0.2, 0.06, "#A8D4FF")
    sp(cv, 0x1F986, 0.5, 0.46, 0.7)


def crown_jewels(cv, frame, small):
    cv.rect(0, 0, 1, 1, "#3A2F5C")
    cv.ellipse(0.5, 0.78, 0.46, 0.18, "#B23A7A", ol=True)
    cv.ellipse(0.5, 0.74, 0.4, 0.12, "#D94C94")
    sp(cv, 0x1F451, 0.5, 0.44, 0.56)
    sp(cv, 0x1F48D, 0.16, 0.76, 0.2)
    sp(cv, 0x1F48E, 0.84, 0.76, 0.18, "ruby")
    if not small:
        sp(cv, 0x2728, 0.12, 0.16, 0.14)
        sp(cv, 0x2728, 0.88, 0.2, 0.12)
        sp(cv, 0x1F48E, 0.5, 0.86, 0.12)


def domino_chain(cv, frame, small):
    cv.bands(["#E7F6EA", "#D6EFDB"], 0, 0.82)
    cv.rect(0, 0.82, 1, 1.01, "#C98F5A")
    cv.rect(0, 0.82, 1, 0.85, "#A8703F")
    tiles = ["#FF6B6B", "#FFD93D", "#4ECDC4", "#6EB5FF", "#B388FF"]
    n = 5 if not small else 4
    hw, hh = 0.045 * cv.h / cv.w * 1.6, 0.3
    for k in range(n):
        # the last tiles are already falling, each leaning more than the one before
        ang = max(0, k - (n - 3)) * 0.45
        bx = 0.12 + k * (0.78 / (n - 1)) if k else 0.12
        base = (bx, 0.82)
        def rot(dx, dy):
            return (base[0] + (dx * math.cos(ang) + dy * math.sin(ang)) * cv.h / cv.w,
                    base[1] + (-dx * math.sin(ang) + dy * math.cos(ang)) * 1.0)
        w = 0.06
        pts = [rot(-w, 0), rot(w, 0), rot(w, -2 * hh), rot(-w, -2 * hh)]
        cv.polygon(pts, tiles[k % len(tiles)], ol=True)
        mid_a, mid_b = rot(-w, -hh), rot(w, -hh)
        cv.line(mid_a[0], mid_a[1], mid_b[0], mid_b[1], 0.02 if not small else 0.04, "#FFFFFF")
        for t in (-hh * 0.5, -hh * 1.5):
            px, py = rot(0, t)
            circle(cv, px, py, 0.03 if not small else 0.05, "#FFFFFF")


def satellite(cv, frame, small):
    night(cv, small)
    sp(cv, 0x1F6F0, 0.5, 0.5, 0.78)
    circle(cv, 0.86, 0.84, 0.1, "#6EB5FF", ol=True)
    cv.ellipse(0.84, 0.82, 0.04, 0.03, "#7BC657")


def teacher(cv, frame, small):
    wall(cv, "#FFF3D6", "#C98F5A", 0.84)
    cv.rect(0.4, 0.1, 0.96, 0.56, "#2F6B4F", ol=True)
    cv.rect(0.4, 0.1, 0.96, 0.13, "#8C5430")
    cv.line(0.48, 0.26, 0.62, 0.26, 0.025, "#FFFFFF")
    cv.line(0.48, 0.38, 0.84, 0.38, 0.025, "#FFFFFF")
    cv.line(0.7, 0.22, 0.86, 0.3, 0.025, "#FFFFFF")
    sp(cv, 0x1F469, 0.26, 0.6, 0.6)
    sp(cv, 0x1F34E, 0.62, 0.78, 0.18)
    sp(cv, 0x1F4DA, 0.84, 0.78, 0.24)


def party_face(cv, frame, small):
    sp(cv, 0x1F973, 0.5, 0.5, 0.94)


def fairy_garden(cv, frame, small):
    day_sky(cv, 0.55, small)
    cv.rect(0, 0.55, 1, 1.01, "#6DBE5A")
    cv.ellipse(0.2, 0.57, 0.45, 0.08, "#80CC6A")
    cv.ellipse(0.9, 0.58, 0.3, 0.07, "#5CAA4A")
    sp(cv, 0x1F333, 0.12, 0.36, 0.44)
    sp(cv, 0x1F9DA, 0.56, 0.36, 0.5)
    for (x, y, cp, s) in [(0.2, 0.78, 0x1F337, 0.18), (0.36, 0.88, 0x1F338, 0.14), (0.55, 0.8, 0x1F344, 0.18),
                          (0.74, 0.9, 0x1F33C, 0.14), (0.88, 0.76, 0x1F337, 0.18), (0.08, 0.92, 0x1F33C, 0.12)]:
        sp(cv, cp, x, y, s if not small else s * 1.4)
    if not small:
        sp(cv, 0x1F98B, 0.84, 0.3, 0.12)
        sp(cv, 0x2728, 0.36, 0.14, 0.1)
        sp(cv, 0x2728, 0.8, 0.56, 0.08)
        cloud(cv, 0.82, 0.1, 0.12)
        sp(cv, 0x1F41E, 0.46, 0.66, 0.06)


def hedgehog_apple(cv, frame, small):
    sp(cv, 0x1F994, 0.42, 0.56, 0.8)
    sp(cv, 0x1F34E, 0.82, 0.3, 0.36)


def gold_key(cv, frame, small):
    sp(cv, 0x1F511, 0.5, 0.5, 0.94)


def dice_tower(cv, frame, small):
    sp(cv, 0x1F3B2, 0.5, 0.8, 0.36)
    sp(cv, 0x1F3B2, 0.5, 0.5, 0.32, "ruby")
    sp(cv, 0x1F3B2, 0.5, 0.22, 0.28, "purple")


def camera_bot(cv, frame, small):
    cv.rect(0.36, 0.66, 0.44, 0.92, "#9AA5B1", ol=True)
    cv.rect(0.56, 0.66, 0.64, 0.92, "#9AA5B1", ol=True)
    cv.line(0.5, 0.12, 0.5, 0.26, 0.03, "#9AA5B1")
    circle(cv, 0.5, 0.1, 0.05, "#FF6B6B", ol=True)
    sp(cv, 0x1F4F7, 0.5, 0.46, 0.6)


def dancer_duo(cv, frame, small):
    cv.bands(["#2B1F4F", "#3A2A66", "#4B3580"] if not small else ["#3A2A66"], 0, 0.8)
    cv.rect(0, 0.8, 1, 1.01, "#B388FF")
    cv.polygon([(0.3, 0.0), (0.4, 0.0), (0.5, 0.8), (0.1, 0.8)], "#5A4596") if not small else None
    cv.polygon([(0.62, 0.0), (0.72, 0.0), (0.92, 0.8), (0.52, 0.8)], "#5A4596") if not small else None
    sp(cv, 0x1F483, 0.3, 0.52, 0.66)
    sp(cv, 0x1F57A, 0.72, 0.52, 0.66)
    if not small:
        sp(cv, 0x1F3B5, 0.5, 0.14, 0.14)
        sp(cv, 0x2728, 0.12, 0.12, 0.1)
        sp(cv, 0x2728, 0.9, 0.18, 0.1)


def rainbow_face(cv, frame, small):
    bands = ["#FF5A5F", "#FF9F43", "#FFD93D", "#6BCB77", "#4D96FF", "#9B5DE5"]
    cx, cy = 0.5, 0.8
    outer, inner = 0.46, 0.16
    step = (outer - inner) / len(bands)
    rx = lambda r: r * cv.h / cv.w * 1.15
    cv.ellipse(cx, cy, rx(outer), outer, bands[0], ol=True)
    for k, c in enumerate(bands):
        r = outer - k * step
        cv.ellipse(cx, cy, rx(r), r, c)
    cv.ellipse(cx, cy, rx(inner), inner, None)
    dark = "#3A2430"
    cv.ellipse(0.42, 0.46, 0.035, 0.06, dark)
    cv.ellipse(0.58, 0.46, 0.035, 0.06, dark)
    cv.polygon([(0.42, 0.54), (0.58, 0.54), (0.5, 0.6)], dark)
    cv.rect(0, cy, 1, 1.01, None)
    cloud(cv, 0.2, 0.8, 0.3)
    cloud(cv, 0.8, 0.8, 0.3)


def baby_phoenix(cv, frame, small):
    sp(cv, 0x1F525, 0.5, 0.72, 0.44)
    sp(cv, 0x1F426, 0.5, 0.4, 0.62, "fire")


def panda_bamboo(cv, frame, small):
    cv.bands(["#E3F6D8", "#D2EFC2"], 0, 0.78)
    cv.rect(0, 0.78, 1, 1.01, "#7BC657")
    for x in [0.1, 0.86]:
        cv.rect(x - 0.03, 0.0, x + 0.03, 0.9, "#4CAF50", ol=True)
        for y in [0.2, 0.45, 0.7]:
            cv.rect(x - 0.035, y, x + 0.035, y + 0.02, "#2E7D32")
        cv.ellipse(x + 0.07, 0.3, 0.05, 0.02, "#66BB6A")
    sp(cv, 0x1F43C, 0.48, 0.52, 0.6)
    sp(cv, 0x1F38B, 0.72, 0.78, 0.3) if not small else None


def ruby_ring(cv, frame, small):
    sp(cv, 0x1F48D, 0.5, 0.5, 0.94)
    circle(cv, 0.5, 0.24, 0.12, "#E0115F", ol=True)
    circle(cv, 0.46, 0.21, 0.035, "#FF8FB1")


def ring_toss(cv, frame, small):
    cv.rect(0, 0, 1, 1, "#FFF4E0")
    cv.rect(0.08, 0.78, 0.92, 0.9, "#C98F5A", ol=True)
    for x, c in [(0.25, "#FF6B6B"), (0.5, "#4ECDC4"), (0.75, "#FFD93D")]:
        cv.rect(x - 0.025, 0.36, x + 0.025, 0.8, "#8C5430", ol=True)
        cv.ellipse(x, 0.74, 0.12, 0.045, c, ol=True)
        cv.ellipse(x, 0.74, 0.07, 0.02, "#FFF4E0")
        cv.rect(x - 0.025, 0.72, x + 0.025, 0.76, "#8C5430")
    cv.ellipse(0.55, 0.16, 0.13, 0.06, "#B388FF", ol=True)
    cv.ellipse(0.55, 0.16, 0.08, 0.028, "#FFF4E0")


def smart_watch(cv, frame, small):
    sp(cv, 0x231A, 0.5, 0.5, 0.94)


def soccer_kid(cv, frame, small):
    day_sky(cv, 0.6, small)
    cv.rect(0, 0.6, 1, 1.01, "#6DBE5A")
    for k in range(4):
        cv.rect(0, 0.6 + k * 0.1, 1, 0.65 + k * 0.1, "#7CCB66")
    if not small:
        cv.rect(0.68, 0.3, 0.98, 0.62, "#FFFFFF", ol=True)
        cv.rect(0.7, 0.32, 0.96, 0.62, "#D9EEF7")
    sp(cv, 0x1F9D2, 0.34, 0.6, 0.56)
    sp(cv, 0x26BD, 0.72, 0.82, 0.22)


def snowman(cv, frame, small):
    sp(cv, 0x26C4, 0.5, 0.54, 0.86)
    flakes = [(0.1, 0.1), (0.86, 0.2), (0.2, 0.5), (0.9, 0.64), (0.08, 0.82), (0.72, 0.06)]
    for (x, y) in flakes:
        yy = (y + frame * 0.1) % 1.0
        circle(cv, x, yy, 0.035, "#CFE8FF", ol=True)


def wizard_owl(cv, frame, small):
    night(cv, small)
    cv.rect(0.04, 0.84, 0.96, 0.92, "#8C5430", ol=True)
    if small:
        # drawn in big shapes: the emoji owl's eyes do not survive at 32 cells
        cv.ellipse(0.5, 0.6, 0.36, 0.26, "#9A6A3E", ol=True)
        cv.ellipse(0.5, 0.68, 0.2, 0.16, "#E8C9A0")
        circle(cv, 0.35, 0.52, 0.1, "#FFFFFF", ol=True)
        circle(cv, 0.65, 0.52, 0.1, "#FFFFFF", ol=True)
        cv.rect(0.3, 0.5, 0.42, 0.56, "#2A1F38")
        cv.rect(0.58, 0.5, 0.7, 0.56, "#2A1F38")
        cv.polygon([(0.42, 0.6), (0.58, 0.6), (0.5, 0.7)], "#F08A24")
        cv.polygon([(0.34, 0.3), (0.66, 0.3), (0.54, 0.02), (0.5, 0.0)], "#8A5CE0", ol=True)
        star_shape(cv, 0.5, 0.2, 0.07, "#FFD93D")
        return
    sp(cv, 0x1F989, 0.5, 0.62, 0.5)
    cv.polygon([(0.3, 0.4), (0.7, 0.4), (0.54, 0.06), (0.5, 0.04)], "#6A3FC0", ol=True)
    cv.ellipse(0.5, 0.4, 0.26, 0.04, "#6A3FC0", ol=True)
    star_shape(cv, 0.48, 0.26, 0.06, "#FFD93D")
    circle(cv, 0.56, 0.14, 0.02, "#FFD93D")
    if not small:
        circle(cv, 0.84, 0.16, 0.08, "#FFF3B0")


def frog_umbrella(cv, frame, small):
    sp(cv, 0x2602, 0.5, 0.3, 0.56)
    sp(cv, 0x1F438, 0.46, 0.72, 0.5)
    if not small:
        for (x, y) in [(0.08, 0.3), (0.92, 0.5), (0.12, 0.7), (0.9, 0.16)]:
            sp(cv, 0x1F4A7, x, y, 0.12)


def compass(cv, frame, small):
    sp(cv, 0x1F9ED, 0.5, 0.5, 0.94)


def bean_bag_toss(cv, frame, small):
    day_sky(cv, 0.6, small)
    cv.rect(0, 0.6, 1, 1.01, "#7BC657")
    cv.polygon([(0.34, 0.3), (0.86, 0.3), (0.96, 0.86), (0.24, 0.86)], "#4E7FD9", ol=True)
    cv.polygon([(0.38, 0.34), (0.82, 0.34), (0.9, 0.82), (0.3, 0.82)], "#6EB5FF")
    cv.ellipse(0.6, 0.46, 0.08, 0.06, "#2A1F38")
    for (x, y, c) in [(0.14, 0.72, "#FF6B6B"), (0.5, 0.7, "#FFD93D"), (0.72, 0.6, "#FF6B6B"), (0.16, 0.88, "#FFD93D")]:
        cv.rect(x - 0.06, y - 0.045, x + 0.06, y + 0.045, c, ol=True)


def solar_panel(cv, frame, small):
    day_sky(cv, 0.78, small)
    meadow(cv, 0.78)
    sp(cv, 0x2600, 0.84, 0.2, 0.34)
    cv.polygon([(0.1, 0.4), (0.66, 0.4), (0.76, 0.78), (0.0, 0.78)], "#2F4C8A", ol=True)
    n, m = 4, 3
    for r in range(m):
        for c in range(n):
            y0 = 0.42 + r * 0.12
            y1 = y0 + 0.1
            def xl(y): return 0.1 - (y - 0.4) / 0.38 * 0.1
            def xr(y): return 0.66 + (y - 0.4) / 0.38 * 0.1
            a0 = xl(y0) + (xr(y0) - xl(y0)) * c / n + 0.01
            a1 = xl(y0) + (xr(y0) - xl(y0)) * (c + 1) / n - 0.01
            b0 = xl(y1) + (xr(y1) - xl(y1)) * c / n + 0.01
            b1 = xl(y1) + (xr(y1) - xl(y1)) * (c + 1) / n - 0.01
            cv.polygon([(a0, y0), (a1, y0), (b1, y1), (b0, y1)], "#4F86D9")
    cv.rect(0.36, 0.78, 0.42, 0.92, "#9AA5B1", ol=True)


def doctor(cv, frame, small):
    wall(cv, "#E6F7F5", "#BFD9E6", 0.86)
    sp(cv, 0x1F9D1, 0.44, 0.56, 0.7)
    cv.rect(0.76, 0.14, 0.94, 0.32, "#FFFFFF", ol=True)
    cv.rect(0.83, 0.16, 0.87, 0.3, "#E84A5F")
    cv.rect(0.78, 0.21, 0.92, 0.25, "#E84A5F")
    sp(cv, 0x1FA7A, 0.74, 0.76, 0.3)


def sleepy_face(cv, frame, small):
    sp(cv, 0x1F634, 0.5, 0.5, 0.94)


def mermaid_shell(cv, frame, small):
    cv.bands(["#5FC3E4", "#45ADD6", "#3396C6", "#2A80B4"] if not small else ["#A8E4F7"], 0, 0.82)
    sand(cv, 0.82)
    if small:
        # a thin figure needs the whole height and a calm background at 32 cells
        # drawn in big shapes: the emoji's thin figure loses its face at 32 cells
        cv.ellipse(0.42, 0.3, 0.2, 0.22, "#E8533A", ol=True)
        cv.polygon([(0.24, 0.3), (0.6, 0.3), (0.62, 0.62), (0.22, 0.62)], "#E8533A", ol=True)
        cv.polygon([(0.3, 0.5), (0.54, 0.5), (0.6, 0.72), (0.7, 0.84), (0.46, 0.8), (0.32, 0.66)], "#2BB5A0", ol=True)
        cv.polygon([(0.66, 0.78), (0.9, 0.68), (0.84, 0.84), (0.92, 0.98), (0.66, 0.9)], "#1E8C7C", ol=True)
        cv.rect(0.32, 0.36, 0.52, 0.52, "#FFD3B0")
        cv.ellipse(0.42, 0.28, 0.13, 0.14, "#FFD3B0", ol=True)
        cv.rect(0.32, 0.44, 0.52, 0.5, "#B388FF")
        cv.rect(0.34, 0.24, 0.4, 0.3, "#2A1F38")
        cv.rect(0.46, 0.24, 0.52, 0.3, "#2A1F38")
        cv.ellipse(0.42, 0.12, 0.16, 0.06, "#E8533A")
        sp(cv, 0x1F41A, 0.8, 0.3, 0.32)
        return
    sp(cv, 0x1F9DC, 0.46, 0.46, 0.64)
    sp(cv, 0x1F41A, 0.8, 0.84, 0.22)
    if not small:
        sp(cv, 0x1F420, 0.84, 0.3, 0.14)
        sp(cv, 0x1F41F, 0.14, 0.2, 0.12)
        for (x, y) in [(0.16, 0.5), (0.2, 0.42), (0.14, 0.36)]:
            circle(cv, x, y, 0.025, "#CFF1FF", ol=True)
        sp(cv, 0x1FAB8, 0.12, 0.84, 0.18) if 0x1FAB8 in (_font.cmap if _font else {}) else None


def koala_leaf(cv, frame, small):
    sp(cv, 0x1F428, 0.42, 0.5, 0.78)
    sp(cv, 0x1F343, 0.8, 0.8, 0.34)


def diamond_cave(cv, frame, small):
    cv.rect(0, 0, 1, 1, "#2A2140")
    cv.ellipse(0.5, 0.62, 0.46, 0.5, "#3E3260")
    cv.ellipse(0.5, 0.7, 0.34, 0.34, "#4E4078")
    cv.rect(0, 0.86, 1, 1.01, "#5B4A3A")
    rocks = [[(0.0, 0.0), (0.3, 0.0), (0.18, 0.16), (0.0, 0.26)], [(0.7, 0.0), (1.0, 0.0), (1.0, 0.3), (0.86, 0.14)],
             [(0.0, 0.7), (0.16, 0.76), (0.2, 0.9), (0.0, 0.9)], [(1.0, 0.66), (0.84, 0.74), (0.8, 0.9), (1.0, 0.9)]]
    for pts in rocks:
        cv.polygon(pts, "#6B5A8E", ol=True)
    for (x, y, s, t) in [(0.5, 0.62, 0.3, None), (0.28, 0.78, 0.16, "ruby"), (0.72, 0.8, 0.16, "purple"),
                         (0.14, 0.52, 0.12, None), (0.86, 0.5, 0.12, "ruby"), (0.5, 0.88, 0.1, "purple")]:
        sp(cv, 0x1F48E, x, y, s if not small else s * 1.3, t)
    if not small:
        for (x, y) in [(0.34, 0.3), (0.66, 0.34), (0.5, 0.24)]:
            sp(cv, 0x2728, x, y, 0.08)
        for x in [0.36, 0.45, 0.58]:
            cv.polygon([(x - 0.02, 0.0), (x + 0.02, 0.0), (x, 0.08)], "#6B5A8E")


def jump_rope(cv, frame, small):
    day_sky(cv, 0.8, small)
    cv.rect(0, 0.8, 1, 1.01, "#D9C3A0")
    w = 0.025 if not small else 0.05
    if frame == 0:
        pts = [(0.2, 0.6), (0.16, 0.3), (0.3, 0.1), (0.5, 0.05), (0.7, 0.1), (0.84, 0.3), (0.8, 0.6)]
    else:
        pts = [(0.2, 0.6), (0.18, 0.78), (0.3, 0.9), (0.5, 0.93), (0.7, 0.9), (0.82, 0.78), (0.8, 0.6)]
    for a, b in zip(pts, pts[1:]):
        cv.line(a[0], a[1], b[0], b[1], w, "#FF6B6B", ol=frame == 9)
    sp(cv, 0x1F9D2, 0.5, 0.56 - (0.04 if frame else 0), 0.58)


def drone_delivery(cv, frame, small):
    day_sky(cv, 0.86, small)
    meadow(cv, 0.86)
    cloud(cv, 0.18, 0.2, 0.16)
    if not small:
        cloud(cv, 0.86, 0.12, 0.12)
        sp(cv, 0x1F3E0, 0.86, 0.76, 0.26)
    cv.rect(0.3, 0.3, 0.7, 0.38, "#5A6A7A", ol=True)
    for x in [0.22, 0.78]:
        cv.rect(x - 0.01, 0.24, x + 0.01, 0.32, "#5A6A7A")
        cv.rect(x - 0.12, 0.22, x + 0.12, 0.25, "#B0BEC5", ol=True)
    cv.rect(0.3, 0.32, 0.7, 0.34, "#6EB5FF")
    cv.line(0.42, 0.38, 0.44, 0.5, 0.012 if not small else 0.03, "#2A1F38")
    cv.line(0.58, 0.38, 0.56, 0.5, 0.012 if not small else 0.03, "#2A1F38")
    sp(cv, 0x1F4E6, 0.5, 0.6, 0.26)


def baker_friends(cv, frame, small):
    wall(cv, "#FFE9D6", "#B9804F", 0.7)
    cv.rect(0, 0.7, 1, 0.74, "#8C5430")
    sp(cv, 0x1F9D1, 0.28, 0.46, 0.5)
    sp(cv, 0x1F469, 0.72, 0.46, 0.5)
    for (x, hx) in [(0.28, 0.28), (0.72, 0.72)]:
        cv.rect(hx - 0.1, 0.14, hx + 0.1, 0.22, "#FFFFFF", ol=True)
        cv.ellipse(hx, 0.12, 0.12, 0.07, "#FFFFFF", ol=True)
        cv.rect(hx - 0.09, 0.12, hx + 0.09, 0.21, "#FFFFFF")
    sp(cv, 0x1F35E, 0.2, 0.84, 0.22)
    sp(cv, 0x1F950, 0.5, 0.86, 0.2)
    sp(cv, 0x1F382, 0.8, 0.82, 0.24)


def lucky_clover(cv, frame, small):
    sp(cv, 0x1F340, 0.5, 0.5, 0.94)


def pegasus_cloud(cv, frame, small):
    cv.bands(["#5C7FD6", "#6E8FE0", "#819FE8", "#96AFEE"] if not small else ["#4F6FCB"], 0, 1)
    for (x, y, s) in [(0.18, 0.86, 0.3), (0.5, 0.9, 0.34), (0.84, 0.86, 0.3)]:
        cloud(cv, x, y, s)
    if small:
        # at 32 cells a galloping horse turns to mush; a winged head reads at a glance
        cv.polygon([(0.56, 0.52), (0.7, 0.12), (0.76, 0.26), (0.86, 0.16), (0.86, 0.34), (0.96, 0.3), (0.76, 0.58)],
                   "#FFE3F1", ol=True)
        sp(cv, 0x1F984, 0.42, 0.48, 0.76, "white")
        return
    # wings behind the horse
    sp(cv, 0x1F40E, 0.5, 0.54 if not small else 0.56, 0.56 if not small else 0.72, "white")
    cv.polygon([(0.42, 0.5), (0.26, 0.14), (0.36, 0.2), (0.4, 0.1), (0.48, 0.22), (0.54, 0.14), (0.56, 0.5)],
               "#FFE3F1", ol=True)
    cv.polygon([(0.44, 0.46), (0.32, 0.22), (0.4, 0.26), (0.5, 0.46)], "#F7C6E0")
    if not small:
        sp(cv, 0x2728, 0.84, 0.2, 0.1)
        sp(cv, 0x1F308, 0.14, 0.2, 0.16)
        cloud(cv, 0.82, 0.52, 0.14)


def turtle_flower(cv, frame, small):
    sp(cv, 0x1F422, 0.44, 0.6, 0.72)
    sp(cv, 0x1F33C, 0.8, 0.26, 0.36)


# -- the library ---------------------------------------------------------------------------
# (id, title, category, tags, (w, h) of the original, palette size, scene, frames, fps,
#  (w, h) of the easy "-e32-v1" version or None)
LIBRARY = [
    ("chick-01", "Chick", "cute", ["animated", "bird", "cute", "easy"], (28, 28), 10, chick, 4, 4, None),
    ("cat-02", "Sleepy Cat", "cute", ["animal", "cat", "cute", "sleepy", "easy"], (32, 32), 14, sleepy_cat, 1, 0, None),
    ("fish-03", "Little Fish", "cute", ["sea", "animal", "cute", "easy"], (32, 28), 12, little_fish, 1, 0, None),
    ("mushroom-04", "Mushroom", "fantasy", ["fantasy", "forest", "easy"], (24, 24), 9, solo(0x1F344), 1, 0, None),
    ("heart-08", "Heart", "emoji", ["animated", "love", "emoji", "easy"], (16, 16), 5, heart_beat, 2, 3, None),
    ("star-09", "Star", "emoji", ["star", "emoji", "easy"], (16, 16), 5, solo(0x2B50), 1, 0, None),
    ("gem-10", "Gem", "treasure", ["treasure", "shiny", "gems", "easy"], (20, 20), 8, solo(0x1F48E), 1, 0, None),
    ("rocket-05", "Rocket", "tech", ["tech", "space", "easy"], (32, 32), 12, solo(0x1F680, 0.96), 1, 0, None),
    ("ghost-06", "Ghost", "fantasy", ["animated", "halloween", "spooky", "cute", "easy"], (28, 28), 8, ghost, 4, 5, None),
    ("robot-07", "Robot", "tech", ["robot", "tech", "easy"], (28, 28), 10, solo(0x1F916), 1, 0, None),
    ("cupcake-11", "Cupcake", "cute", ["food", "sweet", "easy"], (28, 28), 12, solo(0x1F9C1), 1, 0, None),
    ("cactus-12", "Cactus", "cute", ["plant", "desert", "easy"], (24, 28), 8, solo(0x1F335), 1, 0, None),
    ("balloon-13", "Hot Air Balloon", "fantasy", ["big", "sky", "balloon", "medium"], (128, 160), 14, hot_air_balloon, 1, 0, (26, 32)),
    ("sunset-14", "Mountain Sunset", "fantasy", ["scene", "sunset", "big", "medium"], (192, 128), 16, mountain_sunset, 1, 0, (32, 22)),
    ("p20261023-002", "Gem chest", "treasure", ["chest", "medium", "gems", "treasure"], (128, 128), 24, gem_chest, 1, 0, (32, 32)),
    ("p20261023-003", "Puzzle blocks", "games", ["puzzle", "blocks", "hard", "games"], (256, 256), 28, puzzle_blocks, 1, 0, (32, 32)),
    ("p20261023-004", "Happy robot", "tech", ["robot", "tech", "love"], (64, 64), 16, happy_robot, 1, 0, (32, 32)),
    ("p20261023-005", "Kite kid", "people", ["people", "child", "kite", "sky"], (96, 96), 20, kite_kid, 1, 0, (32, 32)),
    ("p20261023-006", "Happy sun face", "emoji", ["sun", "emoji", "sky"], (48, 48), 12, sun_face, 1, 0, (32, 32)),
    ("p20261023-007", "Tiny dragon", "fantasy", ["dragon", "fantasy"], (64, 64), 14, tiny_dragon, 1, 0, (32, 32)),
    ("p20261023-008", "Bunny picnic", "cute", ["bunny", "picnic", "cute", "food", "medium"], (160, 128), 28, bunny_picnic, 1, 0, (32, 26)),
    ("p20261023-009", "Coin jar", "treasure", ["coins", "jar", "treasure", "gold"], (64, 64), 16, coin_jar, 1, 0, (32, 32)),
    ("p20261023-010", "Spinning top", "games", ["spinning", "toy", "games", "animated"], (48, 48), 8, spinning_top, 4, 6, (32, 32)),
    ("p20261023-011", "Circuit flower", "tech", ["circuit", "flower", "tech", "plant"], (96, 96), 18, circuit_flower, 1, 0, (32, 32)),
    ("p20261023-012", "Chef friend", "people", ["chef", "cooking", "people", "food"], (80, 80), 20, chef_friend, 1, 0, (32, 32)),
    ("p20261023-013", "Winking star", "emoji", ["star", "emoji", "animated"], (40, 40), 7, winking_star, 2, 2, (32, 32)),
    ("p20261023-014", "Cloud castle", "fantasy", ["castle", "clouds", "fantasy", "sky", "hard"], (256, 256), 30, cloud_castle, 1, 0, (32, 32)),
    ("p20261023-015", "Cat yarn", "cute", ["cat", "yarn", "cute", "animal"], (64, 48), 16, cat_yarn, 1, 0, (32, 24)),
    ("p20261023-016", "Shell trove", "treasure", ["beach", "shells", "sea", "treasure", "medium"], (128, 96), 26, shell_trove, 1, 0, (32, 24)),
    ("p20261023-017", "Marble run", "games", ["track", "marbles", "games", "toy", "hard"], (256, 256), 16, marble_run, 1, 0, (32, 32)),
    ("p20261023-018", "Pixel laptop", "tech", ["laptop", "tech"], (48, 48), 12, laptop, 1, 0, (32, 32)),
    ("p20261023-019", "Gardener grandpa", "people", ["family", "gardener", "people", "flower"], (96, 96), 22, gardener, 1, 0, (32, 32)),
    ("p20261023-020", "Cool moon", "emoji", ["moon", "emoji", "space"], (48, 48), 10, cool_moon, 1, 0, (32, 32)),
    ("p20261023-021", "Unicorn meadow", "fantasy", ["unicorn", "meadow", "fantasy", "rainbow", "hard"], (256, 192), 32, unicorn_meadow, 1, 0, (32, 24)),
    ("p20261023-022", "Puppy bone", "cute", ["puppy", "bone", "cute", "animal"], (64, 64), 14, puppy_bone, 1, 0, (32, 32)),
    ("p20261023-023", "Pirate map", "treasure", ["map", "island", "treasure", "medium"], (160, 128), 22, pirate_map, 1, 0, (32, 26)),
    ("p20261023-024", "Checker board", "games", ["checkers", "board", "games"], (64, 64), 6, checker_board, 1, 0, (32, 32)),
    ("p20261023-025", "Wind turbine", "tech", ["energy", "turbine", "tech", "animated"], (64, 96), 10, wind_turbine, 3, 6, (22, 32)),
    ("p20261023-026", "Artist kid", "people", ["artist", "child", "people"], (96, 96), 22, artist_kid, 1, 0, (32, 32)),
    ("p20261023-027", "Blushing heart", "emoji", ["heart", "love", "emoji"], (40, 40), 8, blushing_heart, 1, 0, (32, 32)),
    ("p20261023-028", "Mushroom house", "fantasy", ["house", "mushroom", "fantasy", "forest", "medium"], (128, 128), 20, mushroom_house, 1, 0, (32, 32)),
    ("p20261023-029", "Duck puddle", "cute", ["puddle", "duck", "bird", "cute"], (64, 56), 12, duck_puddle, 1, 0, (32, 28)),
    ("p20261023-030", "Crown jewels", "treasure", ["crown", "jewels", "gems", "treasure", "medium"], (128, 128), 24, crown_jewels, 1, 0, (32, 32)),
    ("p20261023-031", "Domino chain", "games", ["chain", "dominoes", "games"], (96, 64), 8, domino_chain, 1, 0, (32, 22)),
    ("p20261023-032", "Satellite smile", "tech", ["satellite", "space", "tech"], (64, 64), 16, satellite, 1, 0, (32, 32)),
    ("p20261023-033", "Teacher helper", "people", ["school", "teacher", "people"], (96, 80), 22, teacher, 1, 0, (32, 28)),
    ("p20261023-034", "Party face", "emoji", ["party", "emoji"], (48, 48), 14, party_face, 1, 0, (32, 32)),
    ("p20261023-035", "Fairy garden", "fantasy", ["garden", "fairy", "fantasy", "flower", "hard"], (256, 256), 32, fairy_garden, 1, 0, (32, 32)),
    ("p20261023-036", "Hedgehog apple", "cute", ["apple", "hedgehog", "cute", "animal", "food"], (64, 56), 14, hedgehog_apple, 1, 0, (32, 28)),
    ("p20261023-037", "Gold key", "treasure", ["gold", "key", "treasure"], (48, 48), 8, gold_key, 1, 0, (32, 32)),
    ("p20261023-038", "Dice tower", "games", ["tower", "dice", "games"], (48, 80), 14, dice_tower, 1, 0, (20, 32)),
    ("p20261023-039", "Camera bot", "tech", ["camera", "robot", "tech"], (64, 64), 14, camera_bot, 1, 0, (32, 32)),
    ("p20261023-040", "Dancer duo", "people", ["dance", "friends", "people", "medium"], (128, 128), 24, dancer_duo, 1, 0, (32, 32)),
    ("p20261023-041", "Rainbow face", "emoji", ["rainbow", "emoji", "sky"], (48, 40), 10, rainbow_face, 1, 0, (32, 28)),
    ("p20261023-042", "Baby phoenix", "fantasy", ["phoenix", "bird", "fantasy"], (64, 64), 14, baby_phoenix, 1, 0, (32, 32)),
    ("p20261023-043", "Panda bamboo", "cute", ["bamboo", "panda", "cute", "animal", "medium"], (128, 128), 18, panda_bamboo, 1, 0, (32, 32)),
    ("p20261023-044", "Ruby ring", "treasure", ["ring", "ruby", "jewels", "treasure"], (48, 48), 12, ruby_ring, 1, 0, (32, 32)),
    ("p20261023-045", "Ring toss", "games", ["toss", "rings", "games"], (64, 64), 10, ring_toss, 1, 0, (32, 32)),
    ("p20261023-046", "Smart watch", "tech", ["watch", "tech"], (40, 40), 10, smart_watch, 1, 0, (32, 32)),
    ("p20261023-047", "Soccer kid", "people", ["soccer", "child", "people"], (96, 96), 18, soccer_kid, 1, 0, (32, 32)),
    ("p20261023-048", "Snowman face", "emoji", ["snow", "emoji", "animated"], (48, 48), 10, snowman, 3, 3, (32, 32)),
    ("p20261023-049", "Wizard owl", "fantasy", ["owl", "wizard", "bird", "fantasy", "medium"], (128, 160), 22, wizard_owl, 1, 0, (26, 32)),
    ("p20261023-050", "Frog umbrella", "cute", ["frog", "rain", "cute"], (64, 64), 14, frog_umbrella, 1, 0, (32, 32)),
    ("p20261023-051", "Compass gold", "treasure", ["compass", "gold", "treasure"], (48, 48), 12, compass, 1, 0, (32, 32)),
    ("p20261023-052", "Bean bag toss", "games", ["bags", "toss", "games"], (80, 64), 10, bean_bag_toss, 1, 0, (32, 26)),
    ("p20261023-053", "Solar panel", "tech", ["solar", "energy", "tech", "sun"], (96, 64), 12, solar_panel, 1, 0, (32, 22)),
    ("p20261023-054", "Doctor smile", "people", ["doctor", "helper", "people"], (80, 80), 18, doctor, 1, 0, (32, 32)),
    ("p20261023-055", "Sleepy face", "emoji", ["sleepy", "emoji"], (40, 40), 10, sleepy_face, 1, 0, (32, 32)),
    ("p20261023-056", "Mermaid shell", "fantasy", ["shell", "mermaid", "sea", "fantasy", "medium"], (160, 160), 26, mermaid_shell, 1, 0, (32, 32)),
    ("p20261023-057", "Koala leaf", "cute", ["koala", "leaf", "cute", "animal"], (64, 64), 14, koala_leaf, 1, 0, (32, 32)),
    ("p20261023-058", "Diamond cave", "treasure", ["cave", "diamond", "gems", "treasure", "hard"], (256, 192), 28, diamond_cave, 1, 0, (32, 24)),
    ("p20261023-059", "Jump rope", "people", ["rope", "play", "child", "people", "animated"], (64, 64), 14, jump_rope, 2, 2, (32, 32)),
    ("p20261023-060", "Drone delivery", "tech", ["drone", "delivery", "tech", "sky"], (96, 80), 18, drone_delivery, 1, 0, (32, 28)),
    ("p20261023-061", "Baker friends", "people", ["baker", "friends", "people", "food", "medium"], (128, 96), 24, baker_friends, 1, 0, (32, 24)),
    ("p20261023-062", "Lucky clover", "emoji", ["clover", "plant", "emoji"], (40, 40), 8, lucky_clover, 1, 0, (32, 32)),
    ("p20261023-063", "Pegasus cloud", "fantasy", ["pegasus", "clouds", "fantasy", "sky", "medium"], (192, 160), 22, pegasus_cloud, 1, 0, (32, 28)),
    ("p20261023-064", "Turtle flower", "cute", ["turtle", "flower", "cute", "animal"], (64, 56), 14, turtle_flower, 1, 0, (32, 28)),
]
