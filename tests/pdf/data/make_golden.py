#!/usr/bin/env python3
"""Writes the expected PDF files of the writer's tests, and the small BMP
pictures they load, from the file layout rules: every object's lines are
spelled out here by hand; only byte offsets, stream lengths and the
cross-reference table are counted by this script. Run by hand after a
deliberate change of the layout; its output is committed.

The documents match the calls made in goldenfiles_test.cpp."""
import re
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent
CR = b"\r"
DATE = b"D:20240304153012+01'00'"


class Pdf:
    def __init__(self, title=b"\\(senza titolo\\)"):
        self.out = bytearray(b"%PDF-1.4\r\n")
        self.offsets = {}
        self.obj(1, b"<<\r/Title (" + title + b")\r/Author ()\r/Producer ()\r/CreationDate (" + DATE + b")\r>>")
        self.obj(2, b"<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r/Lang (it) \r"
                    b"/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false >>\r>>")
        self.next = 5
        self.kids = b""
        self.pages = 0

    def line(self, text):
        self.out += text + b"\r\n"

    def obj(self, number, *lines):
        self.offsets[number] = len(self.out)
        self.line(str(number).encode() + b" 0 obj")
        for text in lines:
            self.line(text)
        self.line(b"endobj")

    def new(self):
        number = self.next
        self.next += 1
        return number

    def stream_object(self, number, head, content):
        """An object whose stream is written line by line, then its length object."""
        self.offsets[number] = len(self.out)
        self.line(str(number).encode() + b" 0 obj")
        self.line(head + b"\rstream")
        start = len(self.out)
        for text in content:
            self.line(text)
        length = len(self.out) - start
        self.line(b"endstream")
        self.line(b"endobj")
        self.obj(self.new(), str(length).encode())

    def page(self, content):
        self.pages += 1
        p = self.new()
        self.obj(p, b"<<\r/Type /Page\r/Parent 3 0 R\r/Contents %d 0 R\r>>" % (p + 1))
        self.kids += b"%d 0 R " % p
        c = self.new()
        self.stream_object(c, b"<< /Length %d 0 R >>" % (p + 2), content)

    def close(self, resources, box=b"/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r"):
        self.obj(4, resources)
        self.obj(3, b"<<\r/Type /Pages\r/Count " + str(self.pages).encode() + b"\r" + box + b"\r/Kids ["
                 + self.kids + b" ]\r/Resources 4 0 R\r>>")
        highest = self.next - 1 if self.next > 5 else 4
        xref = len(self.out)
        self.line(b"xref")
        self.line(b"0 %d" % (highest + 1))
        self.line(b"0000000000 65535 f")
        for n in range(1, highest + 1):
            self.line(b"%010d 00000 n" % self.offsets[n])
        self.line(b"trailer\r<<\r/Size %d\r/Info 1 0 R\r/Root 2 0 R\r>>" % (highest + 1))
        self.line(b"startxref\r%d" % xref)
        self.line(b"%%EOF\r")
        return bytes(self.out)


def widths_table(name):
    source = (HERE.parent.parent.parent / "src/pdf/fontwidths.cpp").read_text()
    body = re.search(name + r" = \{(.*?)\};", source, re.S).group(1)
    return [int(w) for w in re.findall(r"\d+", body)]


ARIAL_DESCRIPTORS = [
    b"/Flags 32 /FontBBox [-250 -221 1190 1000] /MissingWidth 272 /StemV 80 /StemH 80 /ItalicAngle 0 "
    b"/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 992 /AvgWidth 441",
    b"/Flags 16416 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle 0 "
    b"/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth 479",
    b"/Flags 96 /FontBBox [-250 -212 1134 1000] /MissingWidth 259 /StemV 80 /StemH 80 /ItalicAngle -11 "
    b"/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 945 /AvgWidth 441",
    b"/Flags 16480 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle -11 "
    b"/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth 479",
]
SUFFIX = [b"", b",Bold", b",Italic", b",BoldItalic"]


def arial(pdf, name, style):
    widths = widths_table("ArialBold" if style in (1, 3) else "ArialRegular")
    base = b"Arial" + SUFFIX[style]
    n = pdf.new()
    lines = [b"<< /Type /Font \r/Subtype /TrueType\r/Name /" + name + b"\r/BaseFont /" + base
             + b"\r/FirstChar 32\r/LastChar 255\r/FontDescriptor %d 0 R\r/Encoding /WinAnsiEncoding\r/Widths [" % (n + 1)]
    for i in range(0, 224, 16):
        lines.append(b"".join(b"%d " % w for w in widths[i:i + 16]))
    lines.append(b"] >>")
    pdf.obj(n, *lines)
    d = pdf.new()
    pdf.obj(d, b"<<\r/Type /FontDescriptor\r/FontName /" + base + b"\r" + ARIAL_DESCRIPTORS[style] + b"\r>>")
    return b"/" + name + b" %d 0 R \r" % n


def text(font, size, position, shown):
    return [b"BT", b"/" + font + b" " + size + b" Tf", size + b" TL", position, b"(" + shown + b") Tj", b"ET"]


def empty_pdf():
    return Pdf().close(b"<<\r/ProcSet [/PDF /Text ]\r>>")


def text_pdf():
    pdf = Pdf(b"Listino \\(prova\\)")
    fonts = b"".join(arial(pdf, b"Fnt%d" % (s + 1), s) for s in range(4))
    content = (text(b"Fnt1", b"10", b"56.693 765.354 Td", b"Arial normale")
               + text(b"Fnt2", b"12", b"56.693 737.008 Td", b"Arial grassetto")
               + text(b"Fnt3", b"10", b"56.693 708.661 Td", b"Prezzo: 10 \x80")
               # "Totale" in bold italic at 10 points is 29.45 points wide, so
               # its end at 19 cm (538.583) puts its start at 509.133.
               + text(b"Fnt4", b"10", b"509.133 680.315 Td", b"Totale")
               + text(b"Fnt1", b"10", b"56.693 651.969 Td", b"Riga uno) Tj T*\r (Riga due")
               + text(b"Fnt1", b"10", b"0 1 -1 0 28.346 141.732 Tm", b"Verticale"))
    pdf.page(content)
    return pdf.close(b"<<\r/Font <<\r" + fonts + b">>\r/ProcSet [/PDF /Text ]\r>>")


def drawing_pdf():
    pdf = Pdf()
    content = [
        b"0.5 w", b"1 0 0 RG", b"100 700 m", b"300 700 l", b"S",
        b"[3 2] 0 d", b"100 650 m", b"300 650 l", b"h", b"S", b"[ ] 0 d",
        b"0.878 0.878 0.878 rg", b"n", b"100 500 200 100 re", b"B",
        b"1 g", b"0 G",
        b"n", b"120 300 m", b"280 300 l", b"291 300 300 309 300 320 c", b"300 380 l",
        b"300 391 291 400 280 400 c", b"120 400 l", b"109 400 100 391 100 380 c", b"100 320 l",
        b"100 309 109 300 120 300 c", b"S",
        b"400 150 m", b"427.5 150 450 172.5 450 200 c", b"450 227.5 427.5 250 400 250 c",
        b"372.5 250 350 227.5 350 200 c", b"350 172.5 372.5 150 400 150 c", b"f",
        b"n", b"200 200 m", b"300 200 m", b"300 200 l", b"286.603 250 l", b"250 286.603 l", b"200 300 l", b"S",
        b"1 J", b"2 j", b"10 M", b"10 10 20 20 30 10 c",
    ]
    pdf.page(content)
    return pdf.close(b"<<\r/ProcSet [/PDF /Text ]\r>>")


def bmp(width, height, bits, palette, rows):
    """palette: (b, g, r) entries; rows: stored rows bottom-up, padding included."""
    pixels = b"".join(rows)
    colours = b"".join(bytes([b, g, r, 0]) for b, g, r in palette)
    offset = 54 + len(colours)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + colours + pixels


PAL8 = [(i, 255 - i, i // 2) for i in range(256)]
PAL4 = [(16 * i, 0, 255 - 16 * i) for i in range(16)]
PAL1 = [(0, 0, 0), (255, 255, 255)]
BMPS = {
    "bits24.bmp": bmp(3, 2, 24, [], [bytes([10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0]),
                                     bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0])]),
    "bits8.bmp": bmp(5, 2, 8, PAL8, [bytes([0, 1, 2, 3, 4, 0xEE, 0xEE, 0xEE]),
                                     bytes([250, 251, 252, 253, 254, 0xEE, 0xEE, 0xEE])]),
    "bits4.bmp": bmp(7, 2, 4, PAL4, [bytes([0x01, 0x23, 0x45, 0x60]), bytes([0x89, 0xAB, 0xCD, 0xE0])]),
    "bits1.bmp": bmp(33, 2, 1, PAL1, [bytes([0xAA, 0x55, 0xFF, 0x00, 0x80, 0x11, 0x11, 0x11]),
                                      bytes([0x0F, 0xF0, 0x3C, 0xC3, 0x00, 0x11, 0x11, 0x11])]),
}


def image(pdf, name, width, height, bits, samples, palette):
    n = pdf.new()
    if bits == 24:
        second = b"/BitsPerComponent 8\r/ColorSpace /DeviceRGB\r/Length %d 0 R" % (n + 1)
    else:
        second = b"/BitsPerComponent %d\r/ColorSpace [/Indexed /DeviceRGB %d %d 0 R]\r/Length %d 0 R" % (
            bits, 2 ** bits - 1, n + 2, n + 1)
    pdf.obj(n, b"<<\r/Type /XObject\r/Subtype /Image\r/Name /" + name + b"\r/Width %d\r/Height %d" % (width, height),
            second, b">>\rstream\r\n" + samples + b"\rendstream")
    pdf.obj(pdf.new(), str(len(samples)).encode())
    if bits != 24:
        pdf.obj(pdf.new(), b"<</Length %d >>\rstream\r\n" % len(palette) + palette + b"\rendstream")
    return b"/" + name + b" %d 0 R \r" % n


def images_pdf():
    pdf = Pdf()
    entries = image(pdf, b"1Img", 3, 2, 24, bytes([30, 20, 10, 60, 50, 40, 90, 80, 70, 0, 0, 255, 0, 255, 0, 255, 0, 0]), b"")
    entries += image(pdf, b"2Img", 5, 2, 8, bytes([0, 1, 2, 3, 4, 250, 251, 252, 253, 254]),
                     b"".join(bytes([r, g, b]) for b, g, r in PAL8))
    entries += image(pdf, b"3Img", 7, 2, 4, bytes([0x01, 0x23, 0x45, 0x60, 0x89, 0xAB, 0xCD, 0xE0]),
                     b"".join(bytes([r, g, b]) for b, g, r in PAL4))
    entries += image(pdf, b"4Img", 33, 2, 1, bytes([0xAA, 0x55, 0xFF, 0x00, 0x80, 0x0F, 0xF0, 0x3C, 0xC3, 0x00]),
                     bytes([0, 0, 0, 255, 255, 255]))
    pdf.page([b"q\r113.386  0 0 -56.693 28.346 708.661 cm\r/1Img Do\rQ",
              b"q\r56.693  0 0 -56.693 170.079 708.661 cm\r/4Img Do\rQ"])
    return pdf.close(b"<<\r/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]\r/XObject <<\r" + entries + b"\r>>\r>>")


def objects_pdf():
    pdf = Pdf()
    font = arial(pdf, b"Fnt1", 0)
    form_head = b"<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /%s\r/BBox [0 0 595.2 842]\r" \
                b"/Matrix [1 0 0 1 0 0]\r/Length %d 0 R >>"
    riga = pdf.new()
    pdf.stream_object(riga, form_head % (b"Riga", riga + 1),
                      [b"0.567 w", b"28.346 56.693 m", b"566.929 56.693 l", b"S"])
    for page in (1, 2):
        pdf.page([b"/Riga Do"] + text(b"Fnt1", b"9", b"481.89 28.346 Td", b"pag. %d" % page) + [b"/Footers Do"])
    footers = pdf.new()
    pdf.stream_object(footers, form_head % (b"Footers", footers + 1), text(b"Fnt1", b"9", b"515.906 28.346 Td", b"di 2"))
    return pdf.close(b"<<\r/Font <<\r" + font + b">>\r/ProcSet [/PDF /Text ]\r/XObject <<\r\r/Riga %d 0 R \r/Footers %d 0 R \r>>\r>>"
                     % (riga, footers))


def main():
    for name, data in BMPS.items():
        (HERE / name).write_bytes(data)
    for name, make in [("empty.pdf", empty_pdf), ("text.pdf", text_pdf), ("drawing.pdf", drawing_pdf),
                       ("images.pdf", images_pdf), ("objects.pdf", objects_pdf)]:
        (HERE / name).write_bytes(make())


if __name__ == "__main__":
    main()
