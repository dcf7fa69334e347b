#!/usr/bin/env python3
"""Writes src/pdf/fontwidths.cpp: the character widths of the fonts the PDF
writer names without embedding them (Arial, Times New Roman, Courier New,
Symbol), per Windows-1252 code, in thousandths of the em.

Run by hand once; its output is committed. The program never reads a font file.

Sources (Debian packages):
  fonts-liberation2  Liberation Sans/Serif/Mono, metric-compatible with
                     Arial, Times New Roman and Courier New;
  groff-base         devps/S, the published metrics of the standard font Symbol.

Only the Python standard library is used: the TrueType tables 'head', 'hhea',
'hmtx' and 'cmap' (format 4) are read directly.
"""
import struct
import sys
from pathlib import Path

LIBERATION = Path("/usr/share/fonts/truetype/liberation2")
GROFF_SYMBOL = Path("/usr/share/groff/1.22.4/font/devps/S")

# Windows-1252 codes 128..159; None where the code page assigns no character.
CP1252_HIGH = [
    0x20AC, None, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, None, 0x017D, None,
    None, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, None, 0x017E, 0x0178,
]


def unicode_of(code):
    if code == 127:
        return None
    if 128 <= code <= 159:
        return CP1252_HIGH[code - 128]
    return code


class TrueType:
    def __init__(self, path):
        self.data = Path(path).read_bytes()
        count = struct.unpack_from(">H", self.data, 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        self.units_per_em = struct.unpack_from(">H", self.data, self.tables["head"][0] + 18)[0]
        self.advances = self._read_advances()
        self.glyph_of = self._read_cmap()

    def _read_advances(self):
        hhea = self.tables["hhea"][0]
        metrics = struct.unpack_from(">H", self.data, hhea + 34)[0]
        hmtx = self.tables["hmtx"][0]
        return [struct.unpack_from(">H", self.data, hmtx + 4 * i)[0] for i in range(metrics)]

    def _read_cmap(self):
        cmap = self.tables["cmap"][0]
        count = struct.unpack_from(">H", self.data, cmap + 2)[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, cmap + 4 + 8 * i)
            if platform == 3 and encoding == 1:
                return self._format4(cmap + offset)
        sys.exit("no Windows Unicode cmap")

    def _format4(self, at):
        fmt, _, _, seg2 = struct.unpack_from(">HHHH", self.data, at)
        assert fmt == 4
        segs = seg2 // 2
        ends_at = at + 14
        starts_at = ends_at + seg2 + 2
        deltas_at = starts_at + seg2
        ranges_at = deltas_at + seg2
        mapping = {}
        for s in range(segs):
            end = struct.unpack_from(">H", self.data, ends_at + 2 * s)[0]
            start = struct.unpack_from(">H", self.data, starts_at + 2 * s)[0]
            delta = struct.unpack_from(">h", self.data, deltas_at + 2 * s)[0]
            range_offset = struct.unpack_from(">H", self.data, ranges_at + 2 * s)[0]
            for c in range(start, end + 1):
                if c == 0xFFFF:
                    continue
                if range_offset == 0:
                    glyph = (c + delta) & 0xFFFF
                else:
                    where = ranges_at + 2 * s + range_offset + 2 * (c - start)
                    glyph = struct.unpack_from(">H", self.data, where)[0]
                    if glyph:
                        glyph = (glyph + delta) & 0xFFFF
                mapping[c] = glyph
        return mapping

    def width(self, unicode):
        glyph = self.glyph_of.get(unicode, 0)
        advance = self.advances[min(glyph, len(self.advances) - 1)]
        return round(advance * 1000 / self.units_per_em)


def winansi_widths(font_file, unassigned):
    font = TrueType(LIBERATION / font_file)
    widths = []
    for code in range(32, 256):
        u = unicode_of(code)
        widths.append(unassigned if u is None else font.width(u))
    return widths


def symbol_widths():
    by_code = {}
    in_charset = False
    for line in GROFF_SYMBOL.read_text(encoding="latin-1").splitlines():
        if line.startswith("charset"):
            in_charset = True
            continue
        fields = line.split("\t")
        if not in_charset or len(fields) < 4 or fields[1] == '"':
            continue
        by_code.setdefault(int(fields[3]), int(fields[1].split(",")[0]))
    widths = []
    for code in range(30, 256):
        published = (32 <= code <= 126 or 161 <= code <= 254) and code != 240
        widths.append(by_code[code] if published else 600)
    return widths


def c_array(name, widths):
    lines = [f"const std::array<std::int16_t, {len(widths)}> {name} = {{"]
    for i in range(0, len(widths), 16):
        lines.append("    " + ", ".join(str(w) for w in widths[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    out = Path(__file__).resolve().parent.parent / "src/pdf/fontwidths.cpp"
    tables = [
        ("ArialRegular", winansi_widths("LiberationSans-Regular.ttf", 750)),
        ("ArialBold", winansi_widths("LiberationSans-Bold.ttf", 750)),
        ("TimesRegular", winansi_widths("LiberationSerif-Regular.ttf", 778)),
        ("TimesBold", winansi_widths("LiberationSerif-Bold.ttf", 778)),
        ("TimesItalic", winansi_widths("LiberationSerif-Italic.ttf", 778)),
        ("TimesBoldItalic", winansi_widths("LiberationSerif-BoldItalic.ttf", 778)),
        ("Symbol", symbol_widths()),
    ]
    body = "\n\n".join(c_array(name, widths) for name, widths in tables)
    out.write_text(
        "// Written by scripts/gen_font_metrics.py; do not edit by hand.\n"
        "// Advance widths in thousandths of the em: Arial and Times New Roman per\n"
        "// Windows-1252 code from 32 to 255, Symbol per code of its own encoding\n"
        "// from 30 to 255.\n"
        "#include \"pdf/fontwidths.h\"\n\n"
        "namespace pdf::widths {\n\n" + body + "\n\n} // namespace pdf::widths\n",
        encoding="ascii")


if __name__ == "__main__":
    main()
