#!/usr/bin/python3
"""Builds the small fonts of the graphics tests.

vtest-vrt2.ttf    vert, vrt2 (a Latin letter), hwid, twid, ruby, nlck
vtest-novrt2.ttf  vert (also the Latin letter), hwid, ruby, nlck; no vrt2, no twid
vtest-bitmap.ttf  as vtest-novrt2.ttf plus a 1-bit strike at 16 pixels for "B"
vtest-broken.ttf  as vtest-novrt2.ttf with its GSUB cut in half and a VORG 1.1

All outlines are rectangles on a 1000-unit em, so advances and ink boxes are
easy to predict: at 100 pixels per em one unit is a tenth of a pixel.
"""
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.DefaultTable import DefaultTable

ASCENT, DESCENT = 880, -120

# name: (code point or None, rectangle x0, y0, x1, y1, horizontal advance, vertical advance)
GLYPHS = {
    ".notdef": (None, (50, 0, 450, 700), 500, 1000),
    "A": (0x41, (100, 0, 500, 700), 600, 1000),
    "A.vrt2": (None, (0, 300, 700, 700), 800, 700),
    "B": (0x42, (100, 0, 300, 700), 600, 1000),
    "g": (0x67, (100, -120, 500, 500), 600, 1000),
    "one": (0x31, (50, 0, 550, 700), 600, 1000),
    "two": (0x32, (50, 0, 550, 700), 600, 1000),
    "three": (0x33, (50, 0, 550, 700), 600, 1000),
    "one.hwid": (None, (50, 0, 450, 700), 500, 1000),
    "two.hwid": (None, (50, 0, 450, 700), 500, 1000),
    "three.hwid": (None, (50, 0, 450, 700), 500, 1000),
    "one.twid": (None, (30, 0, 300, 700), 333, 1000),
    "two.twid": (None, (30, 0, 300, 700), 333, 1000),
    "uni30FC": (0x30FC, (100, 350, 900, 450), 1000, 1000),
    "uni30FC.vert": (None, (450, -20, 550, 780), 1000, 1000),
    "uni30A2": (0x30A2, (100, 0, 900, 800), 1000, 1000),
    "uni30A2.ruby": (None, (100, 0, 900, 800), 1000, 1000),
    "uni30A3": (0x30A3, (300, 0, 700, 500), 1000, 1000),
    "uni30A3.ruby": (None, (300, 0, 700, 500), 1000, 700),
    "uni8FBB": (0x8FBB, (100, 0, 900, 800), 1000, 1000),
    "uni8FBB.nlck": (None, (100, 0, 900, 400), 1000, 1000),
}

FEATURES = {
    "vert": "sub uni30FC by uni30FC.vert;",
    "vert_latin": "sub uni30FC by uni30FC.vert; sub A by A.vrt2;",
    "vrt2": "sub uni30FC by uni30FC.vert; sub A by A.vrt2;",
    "hwid": "sub one by one.hwid; sub two by two.hwid; sub three by three.hwid;",
    "twid": "sub one by one.twid; sub two by two.twid;",
    "ruby": "sub uni30A2 by uni30A2.ruby; sub uni30A3 by uni30A3.ruby;",
    "nlck": "sub uni8FBB by uni8FBB.nlck;",
}


def rect_glyph(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def feature_text(features):
    text = "languagesystem DFLT dflt;\nlanguagesystem kana dflt;\nlanguagesystem hani dflt;\n"
    for tag, key in features:
        text += "feature %s { %s } %s;\n" % (tag, FEATURES[key], tag)
    return text


def bitmap_tables(glyph_id):
    """EBLC/EBDT with one 16-pixel strike holding an 8x4 image for one glyph:
    the top row is fully set, the three rows below only their first pixel."""
    rows = bytes([0xFF, 0x80, 0x80, 0x80])
    # smallGlyphMetrics: height, width, bearingX, bearingY, advance
    image = struct.pack(">BBbbB", 4, 8, 1, 12, 10) + rows
    ebdt = struct.pack(">HH", 2, 0) + image

    line = struct.pack(">bbBbbbbbbbbb", 12, -4, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0)
    index_array_offset = 8 + 48
    subtable = struct.pack(">HHI", 1, 1, 4) + struct.pack(">II", 0, len(image))
    array = struct.pack(">HHI", glyph_id, glyph_id, 8)
    size = struct.pack(">IIII", index_array_offset, len(array) + len(subtable), 1, 0)
    size += line + line + struct.pack(">HHBBBb", glyph_id, glyph_id, 16, 16, 1, 1)
    eblc = struct.pack(">HHI", 2, 0, 1) + size + array + subtable
    return eblc, ebdt


def raw_table(font, tag, data):
    table = DefaultTable(tag)
    table.data = data
    font[tag] = table


def build(path, family, features, bitmap=False, broken=False):
    order = list(GLYPHS)
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({cp: name for name, (cp, *_rest) in GLYPHS.items() if cp is not None})
    fb.setupGlyf({name: rect_glyph(*g[1]) for name, g in GLYPHS.items()})
    fb.setupHorizontalMetrics({name: (g[2], g[1][0]) for name, g in GLYPHS.items()})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    fb.setupVerticalMetrics({name: (g[3], ASCENT - g[1][3]) for name, g in GLYPHS.items()})
    fb.setupVerticalHeader(ascent=500, descent=-500)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, usWinAscent=ASCENT,
                usWinDescent=-DESCENT)
    fb.setupPost(underlinePosition=-100, underlineThickness=50)
    fb.addOpenTypeFeatures(feature_text(features))
    if bitmap:
        eblc, ebdt = bitmap_tables(order.index("B"))
        raw_table(fb.font, "EBLC", eblc)
        raw_table(fb.font, "EBDT", ebdt)
    if broken:
        gsub = fb.font["GSUB"].compile(fb.font)
        raw_table(fb.font, "GSUB", gsub[: len(gsub) // 2])
        raw_table(fb.font, "VORG", struct.pack(">HHhH", 1, 1, ASCENT, 0))
    fb.save(path)


def main():
    out = sys.argv[1]
    common = [("hwid", "hwid"), ("ruby", "ruby"), ("nlck", "nlck")]
    build(out + "/vtest-vrt2.ttf", "VTest Vrt2",
          [("vert", "vert"), ("vrt2", "vrt2"), ("twid", "twid")] + common)
    build(out + "/vtest-novrt2.ttf", "VTest NoVrt2", [("vert", "vert_latin")] + common)
    build(out + "/vtest-bitmap.ttf", "VTest Bitmap", [("vert", "vert_latin")] + common,
          bitmap=True)
    build(out + "/vtest-broken.ttf", "VTest Broken", [("vert", "vert_latin")] + common,
          broken=True)


if __name__ == "__main__":
    main()
