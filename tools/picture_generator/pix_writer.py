"""Writes pictures in the pix text format and quick previews."""

import png_codec

DIGITS = "0123456789abcdefghijklmnopqrstuvwxyz"


def par_seconds(cells):
    """Par time for a careful child: a minute to get going plus about 1.2 s per cell, so three
    stars stay in reach with brush strokes and the bucket, rounded up to ten seconds."""
    seconds = 60 + cells * 1.2
    return min(86400, int(-(-seconds // 10) * 10))


def pix_text(pid, title, category, tags, width, height, palette, frames, fps):
    cells = sum(1 for v in frames[0] if v is not None)
    lines = ["PIX 1", "id " + pid, "title " + title, "category " + category, "tags " + " ".join(tags),
             "size %d %d" % (width, height), "palette " + " ".join(palette), "frames %d" % len(frames)]
    if len(frames) > 1:
        lines.append("fps %d" % fps)
    lines.append("par %d" % par_seconds(cells))
    for f in frames:
        lines.append("")
        for y in range(height):
            lines.append("".join("." if v is None else DIGITS[v] for v in f[y * width:(y + 1) * width]))
    return "\n".join(lines) + "\n"


def preview_png(width, height, palette, cells, scale):
    rgb = [tuple(int(p[i:i + 2], 16) for i in (1, 3, 5)) + (255,) for p in palette]
    out = []
    for y in range(height * scale):
        row = cells[(y // scale) * width:(y // scale + 1) * width]
        for v in row:
            px = (0, 0, 0, 0) if v is None else rgb[v]
            out.extend([px] * scale)
    return png_codec.encode(width * scale, height * scale, out)
