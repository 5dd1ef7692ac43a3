#!/usr/bin/env python3
"""Draws the shipped picture library into a source folder for `tinterra-tool content build`.

    generate.py OUT_DIR [--only ID ...] [--previews DIR]

OUT_DIR gets one folder per batch with the pix files and a "description.json" (picture order
and which easy versions replace their originals). Then:

    tinterra-tool content build OUT_DIR assets/mock-cdn
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pictures  # noqa: E402
import pix_writer  # noqa: E402
import quantize  # noqa: E402
import raster  # noqa: E402

STARTER = "2026-09-01-starter"
STUDIO = "2026-10-23-studio"
EASY = "2026-11-20-easy"
EASY_LATER = "2027-01-08-easy"  # released in the future: shows release by date


def easy_id(pid):
    return pid + "-e32-v1"


def plan():
    """Yields (batch, id, title, category, tags, size, colours, scene, frames, fps, small, replaces)."""
    for (pid, title, cat, tags, size, k, scene, frames, fps, e32) in pictures.LIBRARY:
        batch = STUDIO if pid.startswith("p2026") else STARTER
        yield batch, pid, title, cat, tags, size, k, scene, frames, fps, False, None
    for (pid, title, cat, tags, size, k, scene, frames, fps, e32) in pictures.LIBRARY:
        if e32 is None:
            continue
        number = int(pid.split("-")[-1]) if pid.startswith("p2026") else 0
        batch = EASY_LATER if number >= 41 else EASY
        longer = max(size)
        # Small originals give way to their easy version; bigger ones keep it beside them so
        # the library has every difficulty.
        replaces = pid if longer <= 64 else None
        easy_tags = [t for t in tags if t not in ("medium", "hard")] + ["easy"]
        yield batch, easy_id(pid), title, cat, easy_tags, e32, min(k, 16), scene, frames, fps, True, replaces


def render(size, k, scene, frames, small):
    w, h = size
    canvases = []
    for f in range(frames):
        cv = raster.Canvas(w, h)
        scene(cv, f, small)
        canvases.append(cv)
    palette, cells = quantize.quantize(canvases, k)
    return palette, cells


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--previews")
    args = ap.parse_args()
    batches = {}
    for (batch, pid, title, cat, tags, size, k, scene, frames, fps, small, replaces) in plan():
        entry = {"pix": pid + ".pix"}
        if replaces:
            entry["replacesId"] = replaces
        batches.setdefault(batch, []).append(entry)
        if args.only and pid not in args.only:
            continue
        palette, cells = render(size, k, scene, frames, small)
        w, h = size
        stray = sum(quantize.stray_cells(c, w, h) for c in cells)
        if stray or not 3 <= len(palette) <= 36:
            raise SystemExit("%s: %d stray cells, %d colours" % (pid, stray, len(palette)))
        os.makedirs(os.path.join(args.out, batch), exist_ok=True)
        with open(os.path.join(args.out, batch, pid + ".pix"), "w") as f:
            f.write(pix_writer.pix_text(pid, title, cat, tags, w, h, palette, cells, fps))
        if args.previews:
            os.makedirs(args.previews, exist_ok=True)
            scale = max(1, 256 // max(w, h))
            with open(os.path.join(args.previews, pid + ".png"), "wb") as f:
                f.write(pix_writer.preview_png(w, h, palette, cells[0], scale))
        print("%-22s %3dx%-3d %2d colours %d frame(s)" % (pid, w, h, len(palette), len(cells)), flush=True)
    for batch, entries in batches.items():
        os.makedirs(os.path.join(args.out, batch), exist_ok=True)
        with open(os.path.join(args.out, batch, "description.json"), "w") as f:
            json.dump({"pictures": entries}, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
