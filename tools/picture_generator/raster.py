"""A small floating-point RGBA canvas with the shapes the picture scenes are drawn from.

Coordinates given to the drawing calls are fractions of the canvas (0..1 across and down), so one
scene renders at any size: the easy 32-cell version and the big original come from one drawing.
"""

import math

OUTLINE = (0.16, 0.12, 0.22)
SUPER = 3  # samples per cell side for shape coverage


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _rgb(colour):
    if colour is None:
        return None
    return hex_rgb(colour) if isinstance(colour, str) else colour


class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.rgb = [(0.0, 0.0, 0.0)] * (width * height)
        self.alpha = [0.0] * (width * height)
        self.outline = [False] * (width * height)  # cells that hold the outline colour

    # -- low level -------------------------------------------------------------------------
    def blend(self, i, colour, a, outline=False):
        if a <= 0.0:
            return
        if a >= 0.999:
            self.rgb[i] = colour
            self.alpha[i] = 1.0
            self.outline[i] = outline
            return
        old_a = self.alpha[i]
        new_a = a + old_a * (1.0 - a)
        r0, g0, b0 = self.rgb[i]
        k = old_a * (1.0 - a)
        self.rgb[i] = ((colour[0] * a + r0 * k) / new_a, (colour[1] * a + g0 * k) / new_a,
                       (colour[2] * a + b0 * k) / new_a)
        self.alpha[i] = new_a
        if a >= 0.5:
            self.outline[i] = outline

    def _coverage_fill(self, inside, bbox, colour, ol=False):
        colour = _rgb(colour)
        mask = []
        x0, y0, x1, y1 = bbox
        cx0 = max(0, int(math.floor(x0 * self.w)))
        cy0 = max(0, int(math.floor(y0 * self.h)))
        cx1 = min(self.w - 1, int(math.ceil(x1 * self.w)))
        cy1 = min(self.h - 1, int(math.ceil(y1 * self.h)))
        n = SUPER * SUPER
        offsets = [((sx + 0.5) / SUPER, (sy + 0.5) / SUPER) for sy in range(SUPER) for sx in range(SUPER)]
        for cy in range(cy0, cy1 + 1):
            for cx in range(cx0, cx1 + 1):
                hits = 0
                for ox, oy in offsets:
                    if inside((cx + ox) / self.w, (cy + oy) / self.h):
                        hits += 1
                # Hard-edged shapes: a cell belongs to the shape when most of it is covered.
                if hits * 2 >= n:
                    mask.append(cy * self.w + cx)
        if ol:
            self._ring(set(mask))
        for i in mask:
            if colour is None:  # erase
                self.alpha[i] = 0.0
                self.outline[i] = False
            else:
                self.blend(i, colour, 1.0)

    def _ring(self, solid):
        for i in solid:
            x, y = i % self.w, i // self.w
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < self.w and 0 <= ny < self.h:
                    j = ny * self.w + nx
                    if j not in solid:
                        self.blend(j, OUTLINE, 1.0, outline=True)

    # -- shapes ----------------------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, colour, ol=False):
        self._coverage_fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), colour, ol)

    def ellipse(self, cx, cy, rx, ry, colour, ol=False):
        def inside(x, y):
            dx, dy = (x - cx) / rx, (y - cy) / ry
            return dx * dx + dy * dy <= 1.0
        self._coverage_fill(inside, (cx - rx, cy - ry, cx + rx, cy + ry), colour, ol)

    def polygon(self, points, colour, ol=False):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            c = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self._coverage_fill(inside, (min(xs), min(ys), max(xs), max(ys)), colour, ol)

    def line(self, x0, y0, x1, y1, width, colour, ol=False):
        """A thick segment (width in fractions of the canvas height)."""
        half = width / 2.0
        aspect = self.w / self.h

        def inside(x, y):
            # measure in height units so a line looks equally thick both ways
            px, py = x * aspect, y
            ax, ay, bx, by = x0 * aspect, y0, x1 * aspect, y1
            dx, dy = bx - ax, by - ay
            L = dx * dx + dy * dy
            t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / L))
            qx, qy = ax + t * dx - px, ay + t * dy - py
            return qx * qx + qy * qy <= half * half
        pad = half / aspect + 0.01
        self._coverage_fill(inside, (min(x0, x1) - pad, min(y0, y1) - half - 0.01,
                                     max(x0, x1) + pad, max(y0, y1) + half + 0.01), colour, ol)

    def bands(self, colours, y0=0.0, y1=1.0):
        """Horizontal stripes, top to bottom (a pixel-art sky)."""
        step = (y1 - y0) / len(colours)
        for k, c in enumerate(colours):
            self.rect(0.0, y0 + k * step, 1.0, y0 + (k + 1) * step + 0.001, c)

    # -- sprites from bitmaps --------------------------------------------------------------
    def sprite(self, image, cx, cy, size, flip=False, outline=True, angle=0.0, squash=1.0):
        """Draws an RGBA bitmap centred on (cx, cy); size is its height as a fraction of the
        canvas height. With outline, a one-cell dark border goes round its silhouette first."""
        iw, ih, pixels = image
        th = size * self.h * squash
        tw = size * self.h * iw / ih
        left = cx * self.w - tw / 2.0
        top = cy * self.h - th / 2.0
        cos_a, sin_a = math.cos(angle), math.sin(angle)
        xa, ya = cx * self.w, cy * self.h
        cover = {}
        reach = int(math.ceil(max(tw, th) * 0.75)) + 2
        for y in range(max(0, int(ya) - reach), min(self.h, int(ya) + reach + 1)):
            for x in range(max(0, int(xa) - reach), min(self.w, int(xa) + reach + 1)):
                acc_r = acc_g = acc_b = acc_a = 0.0
                samples = 0
                for sy in range(SUPER):
                    for sx in range(SUPER):
                        px = x + (sx + 0.5) / SUPER - xa
                        py = y + (sy + 0.5) / SUPER - ya
                        # undo the rotation, then map into the bitmap
                        ux = cos_a * px + sin_a * py + xa
                        uy = -sin_a * px + cos_a * py + ya
                        u = (ux - left) / tw
                        v = (uy - top) / th
                        samples += 1
                        if 0.0 <= u < 1.0 and 0.0 <= v < 1.0:
                            if flip:
                                u = 1.0 - u - 1e-9
                            r, g, b, a = pixels[int(v * ih) * iw + int(u * iw)]
                            a /= 255.0
                            acc_r += r * a
                            acc_g += g * a
                            acc_b += b * a
                            acc_a += a
                if acc_a > 0:
                    cover[y * self.w + x] = (acc_r / acc_a / 255.0, acc_g / acc_a / 255.0,
                                             acc_b / acc_a / 255.0, acc_a / samples)
        solid = {i for i, c in cover.items() if c[3] >= 0.5}
        if outline:
            self._ring(solid)
        for i in solid:
            r, g, b, _ = cover[i]
            self.blend(i, (r, g, b), 1.0)


def recolour(image, fn):
    """A copy of an RGBA bitmap with fn applied to each (r, g, b) in 0..255."""
    w, h, pixels = image
    return w, h, [tuple(int(max(0, min(255, v))) for v in fn(p[0], p[1], p[2])) + (p[3],) for p in pixels]


def hue_shift(degrees, sat=1.0, light=1.0):
    import colorsys

    def fn(r, g, b):
        hh, ll, ss = colorsys.rgb_to_hls(r / 255.0, g / 255.0, b / 255.0)
        r2, g2, b2 = colorsys.hls_to_rgb((hh + degrees / 360.0) % 1.0, min(1.0, ll * light), min(1.0, ss * sat))
        return r2 * 255, g2 * 255, b2 * 255
    return fn
