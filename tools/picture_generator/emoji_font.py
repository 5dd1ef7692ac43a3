"""Reads the colour bitmaps of an emoji font (CBLC/CBDT tables) as RGBA images."""

import struct

import png_codec

DEFAULT_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"


class EmojiFont:
    def __init__(self, path=DEFAULT_FONT):
        with open(path, "rb") as f:
            self.data = f.read()
        self.tables = {}
        num = struct.unpack(">H", self.data[4:6])[0]
        for i in range(num):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode()] = (offset, length)
        self.cmap = self._read_cmap()
        self.locations = self._read_cblc()
        self.cache = {}

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        d = self.data
        count = struct.unpack(">H", d[base + 2:base + 4])[0]
        mapping = {}
        for i in range(count):
            _, _, off = struct.unpack(">HHI", d[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            fmt = struct.unpack(">H", d[sub:sub + 2])[0]
            if fmt == 12:
                ngroups = struct.unpack(">I", d[sub + 12:sub + 16])[0]
                for g in range(ngroups):
                    start, end, gid = struct.unpack(">III", d[sub + 16 + 12 * g:sub + 28 + 12 * g])
                    for cp in range(start, end + 1):
                        mapping[cp] = gid + cp - start
            elif fmt == 4:
                segx2 = struct.unpack(">H", d[sub + 6:sub + 8])[0]
                ends = sub + 14
                starts = ends + segx2 + 2
                deltas = starts + segx2
                ranges = deltas + segx2
                for s in range(segx2 // 2):
                    end = struct.unpack(">H", d[ends + 2 * s:ends + 2 * s + 2])[0]
                    start = struct.unpack(">H", d[starts + 2 * s:starts + 2 * s + 2])[0]
                    delta = struct.unpack(">h", d[deltas + 2 * s:deltas + 2 * s + 2])[0]
                    roff = struct.unpack(">H", d[ranges + 2 * s:ranges + 2 * s + 2])[0]
                    for cp in range(start, end + 1):
                        if cp == 0xFFFF:
                            continue
                        if roff == 0:
                            gid = (cp + delta) & 0xFFFF
                        else:
                            at = ranges + 2 * s + roff + 2 * (cp - start)
                            gid = struct.unpack(">H", d[at:at + 2])[0]
                            if gid:
                                gid = (gid + delta) & 0xFFFF
                        if gid and cp not in mapping:
                            mapping[cp] = gid
        return mapping

    def _read_cblc(self):
        base = self.tables["CBLC"][0]
        cbdt = self.tables["CBDT"][0]
        d = self.data
        nsizes = struct.unpack(">I", d[base + 4:base + 8])[0]
        locations = {}
        for s in range(nsizes):
            rec = base + 8 + 48 * s
            arr_off, _, nsub = struct.unpack(">III", d[rec:rec + 12])
            arr = base + arr_off
            for i in range(nsub):
                first, last, add = struct.unpack(">HHI", d[arr + 8 * i:arr + 8 * i + 8])
                sub = arr + add
                ifmt, imgfmt, img_off = struct.unpack(">HHI", d[sub:sub + 8])
                if ifmt == 1:
                    for g in range(first, last + 1):
                        o0 = struct.unpack(">I", d[sub + 8 + 4 * (g - first):sub + 12 + 4 * (g - first)])[0]
                        o1 = struct.unpack(">I", d[sub + 12 + 4 * (g - first):sub + 16 + 4 * (g - first)])[0]
                        if o1 > o0:
                            locations[g] = (imgfmt, cbdt + img_off + o0)
                elif ifmt == 3:
                    for g in range(first, last + 1):
                        o0 = struct.unpack(">H", d[sub + 8 + 2 * (g - first):sub + 10 + 2 * (g - first)])[0]
                        o1 = struct.unpack(">H", d[sub + 10 + 2 * (g - first):sub + 12 + 2 * (g - first)])[0]
                        if o1 > o0:
                            locations[g] = (imgfmt, cbdt + img_off + o0)
                else:
                    raise ValueError("unsupported index format %d" % ifmt)
        return locations

    def image(self, codepoints):
        """The bitmap of one emoji (a code point or a list of them; only single glyphs)."""
        if isinstance(codepoints, int):
            codepoints = [codepoints]
        cps = [c for c in codepoints if c != 0xFE0F]
        if len(cps) != 1:
            raise ValueError("only single code points are supported")
        gid = self.cmap[cps[0]]
        if gid in self.cache:
            return self.cache[gid]
        fmt, at = self.locations[gid]
        d = self.data
        if fmt == 17:
            length = struct.unpack(">I", d[at + 5:at + 9])[0]
            png = d[at + 9:at + 9 + length]
        elif fmt == 18:
            length = struct.unpack(">I", d[at + 8:at + 12])[0]
            png = d[at + 12:at + 12 + length]
        elif fmt == 19:
            length = struct.unpack(">I", d[at:at + 4])[0]
            png = d[at + 4:at + 4 + length]
        else:
            raise ValueError("unsupported image format %d" % fmt)
        result = png_codec.decode(png)
        self.cache[gid] = result
        return result
