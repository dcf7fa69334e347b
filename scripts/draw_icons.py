#!/usr/bin/env python3
"""Draws the program's icon set and the payment-state pictures.

Every icon is a list of simple shapes in a unit square, rendered with
supersampling at each size it is needed in, so the same drawing serves the
16, 24 and 32 pixel classes. The result goes into resources/icons/:
<size>x<depth>/<number>.png for the icons (keyed "#<number>" by the program),
menu/<key>.png for the 32 pixel icons of the main window's menus,
CUSTOM/<id>.gif for the twelve payment-state pictures, the picture of the
information page, ../pictures/frmInfoSetup.png, and the program's own icon,
../pictures/lorvo.png. The main window draws the picture of its client area
itself (mainwindow/MDIForm1.cpp).

Only the Python standard library is used: run it again after changing a
drawing and commit what it writes.
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'icons')
SS = 4  # samples per pixel along each axis

# ---------------------------------------------------------------- shapes ---
# A shape is a function (x, y) -> bool over the unit square.

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def ring(cx, cy, r, w):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def polygon(*pts):
    def inside(x, y):
        hit = False
        n = len(pts)
        for i in range(n):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside

def segment(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9
    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside

def polyline(points, w):
    parts = [segment(*points[i], *points[i + 1], w) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)

def arc(cx, cy, r, a0, a1, w):
    """Degrees, counter-clockwise from three o'clock, y growing downwards."""
    steps = 24
    pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
            cy - r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
    return polyline(pts, w)

def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)

def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)

# ---------------------------------------------------------------- colours ---
BLACK = (40, 40, 40)
GREY = (128, 128, 128)
LIGHT = (220, 220, 220)
WHITE = (255, 255, 255)
PAPER = (250, 250, 245)
RED = (200, 30, 30)
GREEN = (30, 150, 50)
BLUE = (40, 90, 190)
SKY = (120, 170, 230)
YELLOW = (245, 200, 40)
GOLD = (200, 150, 20)
BROWN = (150, 100, 50)
PURPLE = (128, 0, 128)
ORANGE = (235, 130, 30)

# ----------------------------------------------------------------- motifs ---

def page(x0=0.18, y0=0.08, x1=0.78, y1=0.92):
    fold = 0.18
    body = polygon((x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1))
    edge = polyline([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1), (x0, y0)], 0.06)
    corner = polyline([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], 0.05)
    return [(body, PAPER), (edge, GREY), (corner, GREY)]

def lines(x0, x1, ys, colour=GREY):
    return [(segment(x0, y, x1, y, 0.06), colour) for y in ys]

def text_page():
    return page() + lines(0.3, 0.66, (0.38, 0.52, 0.66, 0.8))

def star(cx, cy, r, colour=YELLOW):
    pts = []
    for i in range(10):
        a = math.radians(90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    return [(polygon(*pts), colour)]

def cross(cx, cy, s, colour=RED, w=0.14):
    return [(segment(cx - s, cy - s, cx + s, cy + s, w), colour), (segment(cx - s, cy + s, cx + s, cy - s, w), colour)]

def plus(cx, cy, s, colour=GREEN, w=0.16):
    return [(segment(cx - s, cy, cx + s, cy, w), colour), (segment(cx, cy - s, cx, cy + s, w), colour)]

def check(cx, cy, s, colour=GREEN, w=0.14):
    return [(polyline([(cx - s, cy), (cx - s * 0.3, cy + s * 0.7), (cx + s, cy - s * 0.8)], w), colour)]

def pencil(x0=0.2, y0=0.8, x1=0.8, y1=0.2):
    return [(segment(x0 + 0.08, y0 - 0.08, x1, y1, 0.16), ORANGE),
            (polygon((x0, y0), (x0 + 0.03, y0 - 0.16), (x0 + 0.16, y0 - 0.03)), BLACK),
            (segment(x1 - 0.05, y1 + 0.05, x1, y1, 0.17), RED)]

def folder(colour=YELLOW):
    back = polygon((0.08, 0.25), (0.38, 0.25), (0.45, 0.33), (0.9, 0.33), (0.9, 0.85), (0.08, 0.85))
    front = polygon((0.08, 0.85), (0.2, 0.45), (0.98, 0.45), (0.9, 0.85))
    return [(back, GOLD), (front, colour)]

def printer():
    return [(rect(0.28, 0.1, 0.72, 0.4), PAPER), (rect(0.1, 0.38, 0.9, 0.72), GREY),
            (rect(0.28, 0.6, 0.72, 0.9), PAPER), (segment(0.35, 0.72, 0.65, 0.72, 0.05), GREY),
            (segment(0.35, 0.82, 0.6, 0.82, 0.05), GREY), (circle(0.8, 0.48, 0.04), GREEN)]

def floppy():
    return [(rect(0.1, 0.1, 0.9, 0.9), BLUE), (rect(0.28, 0.1, 0.72, 0.4), LIGHT),
            (rect(0.58, 0.14, 0.67, 0.34), BLUE), (rect(0.22, 0.55, 0.78, 0.9), WHITE)]

def undo():
    return [(arc(0.55, 0.55, 0.3, 180, -90, 0.14), BLUE),
            (polygon((0.1, 0.55), (0.4, 0.55), (0.25, 0.3)), BLUE)]

def magnifier(colour=BLUE):
    return [(circle(0.4, 0.4, 0.24), (225, 240, 255)), (ring(0.4, 0.4, 0.27, 0.08), colour),
            (segment(0.6, 0.6, 0.88, 0.88, 0.16), BLACK)]

def funnel(colour=SKY):
    return [(polygon((0.08, 0.12), (0.92, 0.12), (0.58, 0.5), (0.58, 0.88), (0.42, 0.78), (0.42, 0.5)), colour),
            (polyline([(0.08, 0.12), (0.92, 0.12), (0.58, 0.5), (0.58, 0.88), (0.42, 0.78), (0.42, 0.5), (0.08, 0.12)], 0.05), BLUE)]

def box(colour=BROWN):
    return [(polygon((0.15, 0.35), (0.5, 0.2), (0.85, 0.35), (0.85, 0.8), (0.5, 0.95), (0.15, 0.8)), colour),
            (polyline([(0.15, 0.35), (0.5, 0.5), (0.85, 0.35)], 0.05), BLACK),
            (segment(0.5, 0.5, 0.5, 0.95, 0.05), BLACK)]

def person(cx, cy, s, colour=BLUE):
    return [(circle(cx, cy - 0.2 * s, 0.16 * s), (240, 200, 160)),
            (polygon((cx - 0.3 * s, cy + 0.45 * s), (cx - 0.22 * s, cy + 0.05 * s), (cx + 0.22 * s, cy + 0.05 * s),
                     (cx + 0.3 * s, cy + 0.45 * s)), colour)]

def book(colour=GREEN):
    return [(rect(0.18, 0.08, 0.82, 0.92), colour), (rect(0.26, 0.08, 0.82, 0.86), PAPER),
            (rect(0.18, 0.08, 0.3, 0.92), colour)] + lines(0.4, 0.72, (0.3, 0.45, 0.6))

def calendar():
    return [(rect(0.1, 0.15, 0.9, 0.9), WHITE), (rect(0.1, 0.15, 0.9, 0.35), RED),
            (polyline([(0.1, 0.15), (0.9, 0.15), (0.9, 0.9), (0.1, 0.9), (0.1, 0.15)], 0.05), GREY)] + \
        [(rect(0.2 + 0.2 * c, 0.45 + 0.15 * r, 0.3 + 0.2 * c, 0.55 + 0.15 * r), GREY) for r in range(3) for c in range(3)]

def coins():
    return [(circle(0.4, 0.6, 0.28), GOLD), (circle(0.4, 0.6, 0.22), YELLOW),
            (circle(0.62, 0.4, 0.28), GOLD), (circle(0.62, 0.4, 0.22), YELLOW),
            (segment(0.62, 0.26, 0.62, 0.54, 0.08), GOLD)]

def arrow(x0, y, x1, colour=GREEN, w=0.14, length=0.18, spread=0.16):
    head = length if x1 > x0 else -length
    return [(segment(x0, y, x1 - head * 0.5, y, w), colour),
            (polygon((x1, y), (x1 - head, y - spread), (x1 - head, y + spread)), colour)]

def table_grid():
    shapes = [(rect(0.08, 0.15, 0.92, 0.88), WHITE), (rect(0.08, 0.15, 0.92, 0.32), SKY)]
    for x in (0.08, 0.36, 0.64, 0.92):
        shapes.append((segment(x, 0.15, x, 0.88, 0.05), BLUE))
    for y in (0.15, 0.32, 0.6, 0.88):
        shapes.append((segment(0.08, y, 0.92, y, 0.05), BLUE))
    return shapes

def door():
    return [(rect(0.15, 0.08, 0.6, 0.92), BROWN), (circle(0.5, 0.5, 0.04), YELLOW)] + arrow(0.45, 0.5, 0.95, RED)

def refresh():
    return [(arc(0.5, 0.5, 0.3, 30, 170, 0.12), GREEN), (polygon((0.1, 0.5), (0.3, 0.5), (0.2, 0.32)), GREEN),
            (arc(0.5, 0.5, 0.3, 210, 350, 0.12), GREEN), (polygon((0.9, 0.5), (0.7, 0.5), (0.8, 0.68)), GREEN)]

def chain():
    return [(ring(0.35, 0.6, 0.2, 0.08), GREY), (ring(0.65, 0.4, 0.2, 0.08), BLUE)]

def calculator():
    return [(rect(0.2, 0.08, 0.8, 0.92), GREY), (rect(0.28, 0.15, 0.72, 0.35), (200, 230, 200))] + \
        [(rect(0.28 + 0.16 * c, 0.45 + 0.15 * r, 0.38 + 0.16 * c, 0.55 + 0.15 * r), WHITE) for r in range(3) for c in range(3)]

def padlock():
    return [(arc(0.5, 0.42, 0.2, 0, 180, 0.1), GREY), (rect(0.22, 0.42, 0.78, 0.88), GOLD),
            (circle(0.5, 0.6, 0.06), BLACK), (rect(0.47, 0.6, 0.53, 0.75), BLACK)]

def pause():
    return [(circle(0.5, 0.5, 0.4), ORANGE), (rect(0.36, 0.3, 0.45, 0.7), WHITE), (rect(0.55, 0.3, 0.64, 0.7), WHITE)]

def warning(cx=0.5, cy=0.5, s=1.0):
    def p(x, y):
        return (cx + (x - 0.5) * s, cy + (y - 0.5) * s)
    return [(polygon(p(0.5, 0.08), p(0.95, 0.9), p(0.05, 0.9)), YELLOW),
            (polyline([p(0.5, 0.08), p(0.95, 0.9), p(0.05, 0.9), p(0.5, 0.08)], 0.06 * s), GOLD),
            (segment(*p(0.5, 0.35), *p(0.5, 0.62), 0.1 * s), BLACK), (circle(*p(0.5, 0.76), 0.055 * s), BLACK)]

def coin(cx=0.5, cy=0.5, s=1.0):
    return [(circle(cx, cy, 0.42 * s), GOLD), (circle(cx, cy, 0.34 * s), YELLOW),
            (arc(cx, cy - 0.09 * s, 0.1 * s, 0, 270, 0.07 * s), GOLD),
            (arc(cx, cy + 0.09 * s, 0.1 * s, 180, -90, 0.07 * s), GOLD),
            (segment(cx, cy - 0.3 * s, cx, cy + 0.3 * s, 0.06 * s), GOLD)]

def half_coin():
    return coin() + [(minus(circle(0.5, 0.5, 0.42), rect(0.0, 0.0, 0.5, 1.0)), (230, 230, 230))]

def small(shapes, dx, dy, s):
    """Moves a drawing of the unit square into a corner, scaled by s."""
    def moved(f):
        return lambda x, y: f((x - dx) / s, (y - dy) / s)
    return [(moved(f), c) for f, c in shapes]

def doc_with(extra):
    return text_page() + extra

# The icons by number, each with the class it belongs to: the number alone
# names an icon, so every number lives in exactly one class.
ICONS = {
    # main toolbar and the New/Open chooser, 32 pixels
    1: ('32x4', lambda: person(0.35, 0.5, 1.0, BLUE) + person(0.68, 0.55, 0.9, PURPLE)),
    2: ('32x4', lambda: box()),
    4: ('32x4', lambda: box() + small([(circle(0.5, 0.5, 0.4), RED)] + lines(0.3, 0.7, (0.5,), WHITE), 0.55, 0.0, 0.45)),
    18: ('32x4', lambda: text_page() + cross(0.68, 0.7, 0.18)),
    20: ('32x4', lambda: page() + lines(0.3, 0.66, (0.35, 0.5)) + pencil(0.35, 0.85, 0.85, 0.35)),
    24: ('32x4', lambda: doc_with(arrow(0.95, 0.75, 0.45, BLUE))),
    26: ('32x4', lambda: doc_with(arrow(0.45, 0.75, 0.97, GREEN))),
    31: ('32x4', lambda: magnifier()),
    34: ('32x4', lambda: page() + lines(0.3, 0.66, (0.35, 0.5)) + pencil(0.35, 0.85, 0.85, 0.35)),
    41: ('32x4', lambda: page() + star(0.72, 0.25, 0.22)),
    50: ('32x4', lambda: folder()),
    52: ('32x4', lambda: coins()),
    61: ('32x4', lambda: printer()),
    73: ('32x4', lambda: book()),
    75: ('32x4', lambda: floppy()),
    79: ('32x4', lambda: calendar() + small(coin(), 0.5, 0.5, 0.5)),
    84: ('32x4', lambda: table_grid()),
    87: ('32x4', lambda: undo()),
    89: ('32x4', lambda: funnel() + cross(0.75, 0.75, 0.15)),
    90: ('32x4', lambda: door()),
    # the registry entry editor's address tree
    17: ('32x4', lambda: person(0.5, 0.5, 1.3, BLUE)),
    33: ('32x4', lambda: person(0.5, 0.5, 1.3, PURPLE)),
    59: ('32x4', lambda: book(BLUE)),
    # the document register's marks
    22: ('32x4', lambda: padlock()),
    36: ('32x4', lambda: coin() + small(check(0.5, 0.5, 0.35), 0.45, 0.45, 0.55)),
    38: ('32x4', lambda: half_coin()),
    # the New/Open chooser's pages
    43: ('32x16', lambda: doc_with(star(0.72, 0.25, 0.2))),
    45: ('32x16', lambda: folder(SKY)),
    47: ('32x16', lambda: table_grid() + star(0.8, 0.2, 0.18)),
    49: ('32x16', lambda: coins() + star(0.2, 0.2, 0.18)),
    # the document window's status bar, 24 pixels
    91: ('24x16', lambda: half_coin()),
    92: ('24x16', lambda: chain()),
    94: ('24x16', lambda: coin() + cross(0.75, 0.75, 0.15)),
    95: ('24x16', lambda: coin() + small(check(0.5, 0.5, 0.35), 0.45, 0.45, 0.55)),
    # list windows and the other small toolbars, 16 pixels
    13: ('16x4', lambda: calculator()),
    15: ('16x4', lambda: chain()),
    19: ('16x4', lambda: cross(0.5, 0.5, 0.3, RED, 0.2)),
    29: ('16x4', lambda: funnel()),
    30: ('16x4', lambda: magnifier()),
    35: ('16x4', lambda: pencil(0.12, 0.88, 0.85, 0.15)),
    40: ('16x4', lambda: page(0.15, 0.05, 0.8, 0.95) + star(0.7, 0.3, 0.28)),
    53: ('16x4', lambda: coins()),
    55: ('16x4', lambda: plus(0.5, 0.5, 0.34)),
    56: ('16x4', lambda: warning()),
    60: ('16x4', lambda: arrow(0.9, 0.5, 0.08, BLUE, 0.2, 0.42, 0.36)),
    63: ('16x4', lambda: pause()),
    71: ('16x4', lambda: refresh()),
    74: ('16x4', lambda: book()),
    83: ('16x4', lambda: arrow(0.1, 0.5, 0.92, BLUE, 0.2, 0.42, 0.36)),
    93: ('16x4', lambda: pencil(0.12, 0.88, 0.85, 0.15)),
}

# The main window's menu icons, by key, all 32 pixels.
MENU_ICONS = {
    'anagrafica': lambda: person(0.35, 0.5, 1.0, BLUE) + person(0.68, 0.55, 0.9, PURPLE),
    'art100': lambda: box(),
    'articoli': lambda: box() + small([(circle(0.5, 0.5, 0.4), RED)] + lines(0.3, 0.7, (0.5,), WHITE), 0.55, 0.0, 0.45),
    'calcola': lambda: calculator(),
    'collega': lambda: chain(),
    'elimina': lambda: text_page() + cross(0.68, 0.7, 0.18),
    'descrlib': lambda: page() + lines(0.3, 0.66, (0.35, 0.5)) + pencil(0.35, 0.85, 0.85, 0.35),
    'doce': lambda: doc_with(arrow(0.95, 0.75, 0.45, BLUE)),
    'docu': lambda: doc_with(arrow(0.45, 0.75, 0.97, GREEN)),
    'filtro': lambda: funnel(),
    'trova': lambda: magnifier(),
    'modifica': lambda: text_page() + pencil(0.35, 0.85, 0.85, 0.35),
    'nuovo': lambda: page() + star(0.72, 0.25, 0.22),
    'apri': lambda: folder(),
    'pagamenti': lambda: coins(),
    'incolla': lambda: page() + plus(0.62, 0.62, 0.3),
    'stampa': lambda: printer(),
    'ricarica': lambda: refresh(),
    'rubrica': lambda: book(),
    'salva': lambda: floppy(),
    'scadenzario': lambda: calendar() + small(coin(), 0.5, 0.5, 0.5),
    'tabelle': lambda: table_grid(),
    'annullafiltro': lambda: funnel() + cross(0.75, 0.75, 0.15),
    'uscita': lambda: door(),
}

# The picture of the information page (the welcome and tip pages), as large
# as its place on the page: a band of the page's lavender darkening to the
# buttons' colour, with a fanned stack of documents, the top one an invoice,
# a pencil and two coins on its left, where the page has no text.
INFO_PAGE_SIZE = (393, 276)
INFO_MOTIF = (6, 56, 152)   # left, top and side of the drawing's square
THIN = 0.014

def turned(points, cx, cy, degrees):
    a = math.radians(degrees)
    return [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a), cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a))
            for x, y in points]

def sheet(x0, y0, x1, y1, degrees=0, colour=(240, 236, 247)):
    corners = turned([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], (x0 + x1) / 2, (y0 + y1) / 2, degrees)
    return [(polygon(*corners), colour), (polyline(corners + [corners[0]], THIN), GREY)]

def invoice():
    x0, y0, x1, y1 = 0.2, 0.06, 0.74, 0.82
    fold = 0.1
    outline = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1), (x0, y0)]
    shapes = [(polygon(*outline[:-1]), PAPER), (polyline(outline, THIN), GREY),
              (polyline([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], THIN), GREY)]
    shapes += [(rect(x0 + 0.05, y0 + 0.05, x0 + 0.27, y0 + 0.1), PURPLE)]
    shapes += [(segment(x0 + 0.05, y, x0 + w, y, 0.018), GREY) for y, w in ((0.25, 0.3), (0.29, 0.24), (0.33, 0.27))]
    top, head, bottom = 0.42, 0.47, 0.66
    shapes += [(rect(x0 + 0.05, top, x1 - 0.05, head), (200, 185, 225))]
    for y in (top, head, 0.52, 0.57, 0.62, bottom):
        shapes.append((segment(x0 + 0.05, y, x1 - 0.05, y, 0.008), GREY))
    for x in (x0 + 0.05, x0 + 0.3, x0 + 0.39, x1 - 0.05):
        shapes.append((segment(x, top, x, bottom, 0.008), GREY))
    shapes += [(segment(x0 + 0.07, y, x0 + 0.24, y, 0.012), BLACK) for y in (0.495, 0.545, 0.595)]
    shapes += [(rect(x1 - 0.2, 0.7, x1 - 0.05, 0.75), PURPLE)]
    return shapes

def slim_pencil(x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy * 0.035, ux * 0.035
    tip = (x0, y0)
    wood = (x0 + ux * 0.07, y0 + uy * 0.07)
    end = (x1, y1)
    return [(polygon((wood[0] + nx, wood[1] + ny), (end[0] + nx, end[1] + ny), (end[0] - nx, end[1] - ny),
                     (wood[0] - nx, wood[1] - ny)), ORANGE),
            (polygon(tip, (wood[0] + nx, wood[1] + ny), (wood[0] - nx, wood[1] - ny)), (235, 205, 160)),
            (circle(tip[0] + ux * 0.015, tip[1] + uy * 0.015, 0.012), BLACK),
            (polygon((end[0] - ux * 0.05 + nx, end[1] - uy * 0.05 + ny), (end[0] + nx, end[1] + ny),
                     (end[0] - nx, end[1] - ny), (end[0] - ux * 0.05 - nx, end[1] - uy * 0.05 - ny)), RED)]

def plain_coin(cx, cy, r):
    return [(circle(cx, cy, r), GOLD), (circle(cx, cy, r * 0.8), YELLOW), (ring(cx, cy, r * 0.6, 0.012), GOLD)]

def info_page_motif():
    shapes = sheet(0.16, 0.12, 0.7, 0.9, -12) + sheet(0.19, 0.09, 0.73, 0.87, -5)
    shapes += invoice()
    shapes += slim_pencil(0.6, 0.74, 0.92, 0.4)
    shapes += plain_coin(0.16, 0.84, 0.1) + plain_coin(0.3, 0.88, 0.1)
    return shapes

def info_page():
    width, height = INFO_PAGE_SIZE
    top, bottom = (206, 199, 231), (179, 162, 202)
    left, upper, side = INFO_MOTIF
    motif = render(info_page_motif(), side)
    rows = []
    for py in range(height):
        t = py / (height - 1)
        band = [top[k] + (bottom[k] - top[k]) * t for k in range(3)]
        row = []
        for px in range(width):
            colour = band
            mx, my = px - left, py - upper
            if 0 <= mx < side and 0 <= my < side:
                r, g, b, a = motif[my][mx]
                if a:
                    colour = [band[k] + (c - band[k]) * a / 255 for k, c in enumerate((r, g, b))]
            row.append((round(colour[0]), round(colour[1]), round(colour[2]), 255))
        rows.append(row)
    return rows

# ----------------------------------------------------------------- raster ---

def render(shapes, width, height=None, crisp=False):
    """RGBA rows; later shapes cover earlier ones."""
    height = height or width
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / width
                    y = (py + (sy + 0.5) / SS) / height
                    colour = None
                    for shape, c in shapes:
                        if shape(x, y):
                            colour = c
                    if colour:
                        acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 1
            n = SS * SS
            if acc[3] == 0 or (crisp and acc[3] * 2 < n):
                row.append((0, 0, 0, 0))
            else:
                k = acc[3]
                alpha = 255 if crisp else round(255 * k / n)
                row.append((round(acc[0] / k), round(acc[1] / k), round(acc[2] / k), alpha))
        rows.append(row)
    return rows

def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b''.join(b'\x00' + bytes(v for p in row for v in p) for row in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(png_chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        f.write(png_chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(png_chunk(b'IEND', b''))

def lzw_gif_data(indices, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF); bits >>= 8; nbits -= 8
    table = {(i,): i for i in range(clear)}
    size, next_code = min_code_size + 1, end + 1
    emit(clear, size)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current], size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code - 1 == (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {(i,): i for i in range(clear)}
            size, next_code = min_code_size + 1, end + 1
        current = (index,)
    if current:
        emit(table[current], size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)

def write_gif(path, rows):
    """A crisp picture with transparency: palette index 0 is transparent."""
    height, width = len(rows), len(rows[0])
    palette = [(0, 0, 0)]
    indices = []
    for row in rows:
        for r, g, b, a in row:
            if a == 0:
                indices.append(0)
                continue
            if (r, g, b) not in palette:
                palette.append((r, g, b))
            indices.append(palette.index((r, g, b)))
    bits = max(2, math.ceil(math.log2(len(palette))))
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    data = lzw_gif_data(indices, bits)
    with open(path, 'wb') as f:
        f.write(b'GIF89a' + struct.pack('<HHBBB', width, height, 0x80 | (bits - 1), 0, 0))
        f.write(bytes(v for c in palette for v in c))
        f.write(b'\x21\xf9\x04\x01\x00\x00\x00\x00')   # transparency: index 0
        f.write(b'\x2c' + struct.pack('<HHHHB', 0, 0, width, height, 0))
        f.write(bytes([bits]))
        for i in range(0, len(data), 255):
            part = data[i:i + 255]
            f.write(bytes([len(part)]) + part)
        f.write(b'\x00\x3b')

# ------------------------------------------------- payment-state pictures ---

def question_mark():
    return [(arc(0.5, 0.33, 0.2, 160, -90, 0.13), RED), (segment(0.5, 0.53, 0.5, 0.66, 0.13), RED),
            (circle(0.5, 0.85, 0.08), RED)]

def no_entry():
    return [(circle(0.5, 0.5, 0.42), RED), (rect(0.22, 0.42, 0.78, 0.58), WHITE)]

SLOTS = {'question': question_mark, 'noentry': no_entry, 'coin': coin, 'triangle': warning}

PAYMENT_PICTURES = {
    97: (None, None, 'coin'), 98: (None, None, 'triangle'),
    99: ('question', None, None), 100: ('question', None, 'coin'), 101: ('question', None, 'triangle'),
    102: (None, 'noentry', None), 103: (None, 'noentry', 'coin'), 104: (None, 'noentry', 'triangle'),
    105: ('question', 'noentry', None), 106: ('question', 'noentry', 'coin'), 107: ('question', 'noentry', 'triangle'),
}

def payment_picture(slots):
    shapes = []
    for i, name in enumerate(slots):
        if name:
            shapes += small(SLOTS[name](), i / 3.0, 1 / 3.0, 1 / 3.0)
    return shapes

def main():
    for number, (cls, draw) in sorted(ICONS.items()):
        size = int(cls.split('x')[0])
        folder_path = os.path.join(OUT, cls)
        os.makedirs(folder_path, exist_ok=True)
        write_png(os.path.join(folder_path, '%d.png' % number), render(draw(), size))
    menu = os.path.join(OUT, 'menu')
    os.makedirs(menu, exist_ok=True)
    for key, draw in sorted(MENU_ICONS.items()):
        write_png(os.path.join(menu, key + '.png'), render(draw(), 32))
    scenery = os.path.join(OUT, '..', 'pictures')
    os.makedirs(scenery, exist_ok=True)
    write_png(os.path.join(scenery, 'frmInfoSetup.png'), info_page())
    write_png(os.path.join(scenery, 'lorvo.png'), render(info_page_motif(), 64))
    pictures = os.path.join(OUT, 'CUSTOM')
    os.makedirs(pictures, exist_ok=True)
    write_gif(os.path.join(pictures, '96.gif'), render([], 48, 32, crisp=True))
    for pid, slots in sorted(PAYMENT_PICTURES.items()):
        write_gif(os.path.join(pictures, '%d.gif' % pid), render(payment_picture(slots), 48, 48, crisp=True))

if __name__ == '__main__':
    sys.exit(main())
