"""Minimal PNG reading and writing with the standard library (8-bit RGBA out)."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(data):
    """Returns (width, height, pixels) with pixels a list of (r, g, b, a) tuples, row-major."""
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG")
    pos = 8
    idat = b""
    palette, trns = [], b""
    width = height = depth = ctype = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace:
                raise ValueError("interlaced PNG not supported")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    bpp = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows = []
    prev = bytearray(stride)
    p = 0
    for _ in range(height):
        f = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                upleft = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], upleft)) & 255
        rows.append(line)
        prev = line
    pixels = []
    for line in rows:
        if ctype == 3:
            per = 8 // depth
            mask = (1 << depth) - 1
            for x in range(width):
                byte = line[x // per]
                idx = (byte >> ((per - 1 - x % per) * depth)) & mask
                r, g, b = palette[idx]
                a = trns[idx] if idx < len(trns) else 255
                pixels.append((r, g, b, a))
        elif ctype == 6:
            for x in range(width):
                pixels.append(tuple(line[4 * x:4 * x + 4]))
        elif ctype == 2:
            for x in range(width):
                pixels.append(tuple(line[3 * x:3 * x + 3]) + (255,))
        elif ctype == 4:
            for x in range(width):
                v, a = line[2 * x], line[2 * x + 1]
                pixels.append((v, v, v, a))
        else:
            for x in range(width):
                v = line[x]
                pixels.append((v, v, v, 255))
    return width, height, pixels


def encode(width, height, pixels):
    """RGBA pixels (tuples) to PNG bytes."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for px in pixels[y * width:(y + 1) * width]:
            raw.extend(px)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
