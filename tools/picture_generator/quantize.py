"""Turns rendered canvases into palette cells: few clearly different colours, no stray cells."""

OUTLINE_HEX = "#2A1F38"


def _dist2(a, b):
    # weighted RGB distance, closer to how different two colours look
    dr, dg, db = a[0] - b[0], a[1] - b[1], a[2] - b[2]
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db


def _median_cut(weighted, k):
    """weighted: list of (colour, count)."""
    boxes = [weighted]
    while len(boxes) < k:
        # split the box with the widest spread
        best, best_range, best_axis = None, -1, 0
        for bi, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for axis in range(3):
                vals = [c[0][axis] for c in box]
                rng = max(vals) - min(vals)
                if rng > best_range:
                    best, best_range, best_axis = bi, rng, axis
        if best is None or best_range <= 0:
            break
        box = sorted(boxes.pop(best), key=lambda c: c[0][best_axis])
        total = sum(c[1] for c in box)
        run, mid = 0, 1
        for mid in range(1, len(box)):
            run += box[mid - 1][1]
            if run * 2 >= total:
                break
        boxes += [box[:mid], box[mid:]]
    means = []
    for box in boxes:
        n = sum(c[1] for c in box)
        means.append(tuple(sum(c[0][a] * c[1] for c in box) / n for a in range(3)))
    return means


def _to255(c):
    return tuple(max(0, min(255, int(round(v * 255)))) for v in c)


def quantize(canvases, max_colours, min_distance=900, empty_alpha=0.5):
    """Palette and cell lists for one or more frames drawn on equally sized canvases.

    Returns (palette hex list, list of cell lists with None for empty cells)."""
    counts = {}
    for cv in canvases:
        for i in range(cv.w * cv.h):
            if cv.alpha[i] >= empty_alpha and not cv.outline[i]:
                c = tuple(v >> 2 << 2 for v in _to255(cv.rgb[i]))
                counts[c] = counts.get(c, 0) + 1
    samples = list(counts.items())
    has_outline = any(any(cv.outline[i] and cv.alpha[i] >= empty_alpha for i in range(cv.w * cv.h))
                      for cv in canvases)
    budget = max_colours - (1 if has_outline else 0)
    centres = _median_cut(samples, budget) if samples else []
    # refine with a few k-means rounds for truer colours
    for _ in range(4):
        sums = [[0, 0, 0, 0] for _ in centres]
        for c, n in samples:
            j = min(range(len(centres)), key=lambda k: _dist2(c, centres[k]))
            s = sums[j]
            s[0] += c[0] * n; s[1] += c[1] * n; s[2] += c[2] * n; s[3] += n
        centres = [(s[0] / s[3], s[1] / s[3], s[2] / s[3]) if s[3] else centres[j] for j, s in enumerate(sums)]
    # merge colours a child could not tell apart
    merged = []
    for c in centres:
        if all(_dist2(c, m) >= min_distance for m in merged):
            merged.append(c)
    centres = merged
    outline_rgb = (0x2A, 0x1F, 0x38)
    palette = list(centres)
    outline_index = None
    if has_outline:
        outline_index = len(palette)
        palette.append(outline_rgb)
    frames = []
    lookup = {}
    for cv in canvases:
        cells = []
        for i in range(cv.w * cv.h):
            if cv.alpha[i] < empty_alpha:
                cells.append(None)
            elif cv.outline[i]:
                cells.append(outline_index)
            else:
                c = _to255(cv.rgb[i])
                j = lookup.get(c)
                if j is None:
                    j = min(range(len(palette)), key=lambda k: _dist2(c, palette[k]))
                    lookup[c] = j
                cells.append(j)
        frames.append(_clean(cells, cv.w, cv.h))
    # The palette bar offers the colours of the first frame; later frames may use only those.
    first = {v for v in frames[0] if v is not None}
    for k in range(1, len(frames)):
        remapped = [v if v is None or v in first else min(first, key=lambda j: _dist2(palette[v], palette[j]))
                    for v in frames[k]]
        frames[k] = _clean(remapped, canvases[k].w, canvases[k].h)
    return _compact(palette, frames)


def _clean(cells, w, h):
    """Replaces every cell that shares its colour with none of its four neighbours."""
    for _ in range(30):
        changed = 0
        cells = list(cells)
        out = cells  # in place, so two neighbouring strays settle instead of swapping
        for y in range(h):
            for x in range(w):
                i = y * w + x
                v = cells[i]
                neigh = []
                if x > 0: neigh.append(cells[i - 1])
                if x < w - 1: neigh.append(cells[i + 1])
                if y > 0: neigh.append(cells[i - w])
                if y < h - 1: neigh.append(cells[i + w])
                if v in neigh:
                    continue
                counts = {}
                for n in neigh:
                    counts[n] = counts.get(n, 0) + 1
                # prefer a coloured neighbour over emptiness unless empty surrounds it
                best = max(counts.items(), key=lambda kv: (kv[1], kv[0] is not None))[0]
                out[i] = best
                changed += 1
        cells = out
        if not changed:
            break
    return cells


def stray_cells(cells, w, h):
    """Count of non-empty cells without a same-coloured four-neighbour."""
    n = 0
    for y in range(h):
        for x in range(w):
            i = y * w + x
            v = cells[i]
            if v is None:
                continue
            if x > 0 and cells[i - 1] == v: continue
            if x < w - 1 and cells[i + 1] == v: continue
            if y > 0 and cells[i - w] == v: continue
            if y < h - 1 and cells[i + w] == v: continue
            n += 1
    return n


def _compact(palette, frames):
    used = sorted({v for f in frames for v in f if v is not None})
    # order colours light to dark so the palette bar reads calmly
    used.sort(key=lambda j: -(0.2126 * palette[j][0] + 0.7152 * palette[j][1] + 0.0722 * palette[j][2]))
    remap = {old: new for new, old in enumerate(used)}
    hexes = ["#%02X%02X%02X" % tuple(int(round(v)) for v in palette[j]) for j in used]
    return hexes, [[None if v is None else remap[v] for v in f] for f in frames]
