#!/usr/bin/python3
"""Writes kenten.otf, the emphasis-mark font of the reader.

The nine marks are drawn here from circles, triangles and bars on a
1000-unit em (ascender 880, descender -120); every mark is centred in the em
box so that it can be placed beside a character like any full-width glyph.
The reader sets the font at half the body size, so each mark fills most of
its em (about nine tenths) and comes out half as large as the character it
stands beside; rings and bars are drawn thick enough to stay a full pixel at
the small sizes of a page.

usage: make_kenten.py OUTPUT.otf
"""
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen

EM = 1000
ASCENT, DESCENT = 880, -120
CX, CY = 500, (ASCENT + DESCENT) // 2
KAPPA = 0.5522847498
# Outer radius and line width of the rings; the sesame drop's scale (its
# outline below is 520 units tall at scale 1).
RING, RING_WIDTH = 440, 120
SESAME = 1.7


def circle(pen, cx, cy, r, hole=False):
    """A circle of four cubic arcs; holes run the other way round."""
    k = r * KAPPA
    if not hole:  # counter-clockwise
        pts = [(cx + r, cy), (cx, cy + r), (cx - r, cy), (cx, cy - r)]
        ctl = [((cx + r, cy + k), (cx + k, cy + r)), ((cx - k, cy + r), (cx - r, cy + k)),
               ((cx - r, cy - k), (cx - k, cy - r)), ((cx + k, cy - r), (cx + r, cy - k))]
    else:  # clockwise
        pts = [(cx + r, cy), (cx, cy - r), (cx - r, cy), (cx, cy + r)]
        ctl = [((cx + r, cy - k), (cx + k, cy - r)), ((cx - k, cy - r), (cx - r, cy - k)),
               ((cx - r, cy + k), (cx - k, cy + r)), ((cx + k, cy + r), (cx + r, cy + k))]
    pen.moveTo(pts[0])
    for i in range(4):
        pen.curveTo(ctl[i][0], ctl[i][1], pts[(i + 1) % 4])
    pen.closePath()


def polygon(pen, points, hole=False):
    pts = list(reversed(points)) if hole else points
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def rotated(points, angle, cx=CX, cy=CY):
    c, s = math.cos(angle), math.sin(angle)
    return [(round(cx + (x - cx) * c - (y - cy) * s), round(cy + (x - cx) * s + (y - cy) * c))
            for x, y in points]


def sesame_outline(scale):
    """The sesame (goma) dot: a drop leaning to the right, pointed at the top,
    as a list of cubic segments around its centre."""
    def p(x, y):
        return (round(CX + x * scale), round(CY + y * scale))
    return [p(60, 260), [(p(-40, 150), p(-150, 20), p(-150, -90)), (p(-150, -200), p(-70, -260), p(10, -260)),
                         (p(110, -260), p(170, -180), p(170, -80)), (p(170, 60), p(110, 170), p(60, 260))]]


def sesame(pen, hole=False, scale=1.0):
    start, segments = sesame_outline(scale)
    if not hole:
        pen.moveTo(start)
        for c1, c2, end in segments:
            pen.curveTo(c1, c2, end)
        pen.closePath()
        return
    # The same drop run backwards.
    points = [start] + [seg[2] for seg in segments]
    pen.moveTo(points[-1])
    for i in range(len(segments) - 1, -1, -1):
        c1, c2, _ = segments[i]
        pen.curveTo(c2, c1, points[i])
    pen.closePath()


def triangle(scale):
    """An upward triangle 900 wide and 780 tall centred in the em box, scaled
    by `scale` about its incentre, so that a smaller one cut out of it leaves
    edges of even width."""
    base, height = 900, 780
    side = math.hypot(base / 2, height)
    inradius = base * height / (base + 2 * side)
    iy = CY - height / 2 + inradius
    points = [(CX - base / 2, CY - height / 2), (CX + base / 2, CY - height / 2), (CX, CY + height / 2)]
    return [(round(CX + (x - CX) * scale), round(iy + (y - iy) * scale)) for x, y in points]


def draw_mark(pen, kind):
    if kind == "sesame":
        sesame(pen, scale=SESAME)
    elif kind == "white_sesame":
        sesame(pen, scale=SESAME)
        sesame(pen, hole=True, scale=SESAME * 0.55)
    elif kind == "fisheye":
        circle(pen, CX, CY, RING)
        circle(pen, CX, CY, RING - RING_WIDTH, hole=True)
        circle(pen, CX, CY, 220)
    elif kind == "middle_dot":
        circle(pen, CX, CY, 400)
    elif kind == "white_circle":
        circle(pen, CX, CY, RING)
        circle(pen, CX, CY, RING - RING_WIDTH, hole=True)
    elif kind == "black_triangle":
        polygon(pen, triangle(1.0))
    elif kind == "white_triangle":
        polygon(pen, triangle(1.0))
        # Inner triangle about the same centre, its edges about 130 in.
        polygon(pen, triangle(0.5), hole=True)
    elif kind == "bullseye":
        circle(pen, CX, CY, RING)
        circle(pen, CX, CY, RING - RING_WIDTH, hole=True)
        circle(pen, CX, CY, 220)
        circle(pen, CX, CY, 110, hole=True)
    elif kind == "multiplication":
        bar = [(CX - 460, CY - 65), (CX + 460, CY - 65), (CX + 460, CY + 65), (CX - 460, CY + 65)]
        polygon(pen, rotated(bar, math.pi / 4))
        polygon(pen, rotated(bar, -math.pi / 4))


MARKS = [
    (0xFE45, "uniFE45", "sesame"),
    (0xFE46, "uniFE46", "white_sesame"),
    (0x25C9, "uni25C9", "fisheye"),
    (0x30FB, "uni30FB", "middle_dot"),
    (0x25CB, "uni25CB", "white_circle"),
    (0x25B2, "uni25B2", "black_triangle"),
    (0x25B3, "uni25B3", "white_triangle"),
    (0x25CE, "uni25CE", "bullseye"),
    (0x00D7, "multiply", "multiplication"),
]


def main():
    out = sys.argv[1]
    order = [".notdef"] + [name for _, name, _ in MARKS]
    fb = FontBuilder(EM, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({cp: name for cp, name, _ in MARKS})
    charstrings = {}
    pen = T2CharStringPen(EM, None)
    polygon(pen, [(100, 0), (900, 0), (900, 760), (100, 760)])
    polygon(pen, [(150, 50), (850, 50), (850, 710), (150, 710)], hole=True)
    charstrings[".notdef"] = pen.getCharString()
    for _, name, kind in MARKS:
        pen = T2CharStringPen(EM, None)
        draw_mark(pen, kind)
        charstrings[name] = pen.getCharString()
    names = {"familyName": "Yomite Kenten", "styleName": "Regular",
             "psName": "YomiteKenten-Regular", "fullName": "Yomite Kenten Regular",
             "version": "Version 1.0"}
    fb.setupCFF(names["psName"], {"FullName": names["fullName"]}, charstrings, {})
    fb.setupHorizontalMetrics({name: (EM, 0) for name in order})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    fb.setupNameTable(names)
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, usWinAscent=ASCENT,
                usWinDescent=-DESCENT)
    fb.setupPost()
    fb.save(out)


if __name__ == "__main__":
    main()
