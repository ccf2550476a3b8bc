#!/usr/bin/env python3
"""Writes the game's vector icons to assets/icons/<name>.svg.

Usage: make_icons.py [OUTDIR]      (default: assets/icons next to this tools/ folder)

Every icon is drawn here as SVG text, so the look stays consistent: rounded shapes, a dark plum outline,
a light top and a darker bottom, and a small white shine. Icons the UI tints (coin, switch, arrow, the
toggle parts) are drawn in pale colours, because the tint multiplies them; the others are drawn in their
full colours. Files are rewritten only when their text changes.
"""
import math
import os
import sys

OUTLINE = "#3b2f5c"  # the one outline colour of every full-colour icon
SOFT_OUTLINE = "#6a5a70"  # outline of the pale icons the UI tints
NAVY = "#27305a"

# Cube colours, matched to the materials of the views.
CUBE = {
    "pink": ("#ff8cc6", "#ff6bb3", "#e04c95"),
    "yellow": ("#ffe780", "#ffd933", "#e6b400"),
    "blue": ("#7aa5ff", "#4080ff", "#2a5fd6"),
    "red": ("#ff6b6b", "#e63333", "#b81f2a"),
    "purple": ("#b98cf0", "#994dd9", "#7433b0"),
    "green": ("#7fe08c", "#4dcc59", "#2f9e3f"),
    "black": ("#4a4760", "#26252e", "#141319"),
}

# Colour-blind marks: the primaries get the simplest shapes, the mixes the next ones.
MARK_SHAPE = {
    "pink": "circle",
    "yellow": "triangle",
    "blue": "square",
    "red": "diamond",
    "purple": "plus",
    "green": "hexagon",
    "black": "cross",
    "rainbow": "star",
}


def svg(body, width=100, height=100, defs=""):
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n')
    if defs:
        head += f"<defs>\n{defs}</defs>\n"
    return head + body + "</svg>\n"


def vgrad(gid, top, bottom, x1=0, y1=0, x2=0, y2=1):
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>\n')


def rgrad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>\n'


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def points(pts):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)


def star_points(cx, cy, outer, inner, n=5, turn=-90.0):
    pts = []
    for i in range(n * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gear_path(cx, cy, outer, inner, hole, teeth=8):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for da, r in ((-0.30, inner), (-0.17, outer), (0.17, outer), (0.30, inner)):
            pts.append((cx + r * math.cos(a + da * step * 1.6), cy + r * math.sin(a + da * step * 1.6)))
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) + " Z"
    # The hole is drawn the other way round so the even-odd rule leaves it open.
    d += (f" M{fmt(cx + hole)},{fmt(cy)} A{fmt(hole)},{fmt(hole)} 0 1 0 {fmt(cx - hole)},{fmt(cy)}"
          f" A{fmt(hole)},{fmt(hole)} 0 1 0 {fmt(cx + hole)},{fmt(cy)} Z")
    return d


def shape(kind, cx, cy, size, fill, stroke, width, extra=""):
    """One mark shape of about `size` across, centred on (cx, cy)."""
    h = size / 2
    common = f'fill="{fill}" stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round" {extra}'
    if kind == "circle":
        return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(h)}" {common}/>\n'
    if kind == "square":
        s = size * 0.86
        return (f'<rect x="{fmt(cx - s / 2)}" y="{fmt(cy - s / 2)}" width="{fmt(s)}" height="{fmt(s)}" '
                f'rx="{fmt(s * 0.12)}" {common}/>\n')
    if kind == "triangle":
        pts = [(cx, cy - h * 1.05), (cx + h * 1.05, cy + h * 0.8), (cx - h * 1.05, cy + h * 0.8)]
        return f'<polygon points="{points(pts)}" {common}/>\n'
    if kind == "diamond":
        pts = [(cx, cy - h * 1.1), (cx + h * 0.85, cy), (cx, cy + h * 1.1), (cx - h * 0.85, cy)]
        return f'<polygon points="{points(pts)}" {common}/>\n'
    if kind == "plus":
        a, b = h * 0.36, h
        pts = [(cx - a, cy - b), (cx + a, cy - b), (cx + a, cy - a), (cx + b, cy - a), (cx + b, cy + a),
               (cx + a, cy + a), (cx + a, cy + b), (cx - a, cy + b), (cx - a, cy + a), (cx - b, cy + a),
               (cx - b, cy - a), (cx - a, cy - a)]
        return f'<polygon points="{points(pts)}" {common}/>\n'
    if kind == "cross":
        return shape("plus", cx, cy, size, fill, stroke, width, f'transform="rotate(45 {fmt(cx)} {fmt(cy)})"')
    if kind == "hexagon":
        pts = [(cx + h * math.cos(math.radians(30 + 60 * i)), cy + h * math.sin(math.radians(30 + 60 * i)))
               for i in range(6)]
        return f'<polygon points="{points(pts)}" {common}/>\n'
    if kind == "star":
        return f'<polygon points="{points(star_points(cx, cy, h * 1.1, h * 0.48))}" {common}/>\n'
    raise ValueError(kind)


def shine(x, y, w, h, opacity=0.55, rotate=0):
    t = f' transform="rotate({rotate} {fmt(x + w / 2)} {fmt(y + h / 2)})"' if rotate else ""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(min(w, h) / 2)}" '
            f'fill="#ffffff" opacity="{opacity}"{t}/>\n')


# ---------------------------------------------------------------- pieces shared by several icons


def cube_front(gid, colour, x, y, s, mark=True, outline=OUTLINE):
    """A friendly front-facing cube of side s at (x, y): rounded, lit from the top, with its mark."""
    light, _, dark = CUBE[colour]
    defs = vgrad(gid, light, dark)
    body = (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(s)}" height="{fmt(s)}" rx="{fmt(s * 0.2)}" '
            f'fill="url(#{gid})" stroke="{outline}" stroke-width="{fmt(max(2.0, s * 0.07))}"/>\n')
    body += (f'<rect x="{fmt(x + s * 0.1)}" y="{fmt(y + s * 0.08)}" width="{fmt(s * 0.8)}" '
             f'height="{fmt(s * 0.3)}" rx="{fmt(s * 0.14)}" fill="#ffffff" opacity="0.28"/>\n')
    if mark:
        body += shape(MARK_SHAPE[colour], x + s / 2, y + s * 0.56, s * 0.36, "#ffffff", outline,
                      max(1.2, s * 0.045), 'opacity="0.92"')
    return defs, body


def rainbow_cube(gid, x, y, s):
    defs = (f'<linearGradient id="{gid}" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#ff6bb3"/><stop offset="0.25" stop-color="#ffd933"/>'
            '<stop offset="0.5" stop-color="#4dcc59"/><stop offset="0.75" stop-color="#4080ff"/>'
            '<stop offset="1" stop-color="#994dd9"/></linearGradient>\n')
    body = (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(s)}" height="{fmt(s)}" rx="{fmt(s * 0.2)}" '
            f'fill="url(#{gid})" stroke="{OUTLINE}" stroke-width="{fmt(s * 0.07)}"/>\n')
    body += shine(x + s * 0.1, y + s * 0.08, s * 0.8, s * 0.3, 0.3)
    body += shape("star", x + s / 2, y + s * 0.56, s * 0.38, "#ffffff", OUTLINE, s * 0.045, 'opacity="0.92"')
    return defs, body


def skull(cx, cy, s, bone="#f1f2f8", shade="#c9cbd9", eyes="#1d1b2b"):
    """A round, cartoon skull about s across: the dead cube's sign."""
    k = s / 60.0

    def p(x, y):
        return f"{fmt(cx + x * k)},{fmt(cy + y * k)}"

    head = (f'<path d="M{p(-28, 2)} A{fmt(28 * k)},{fmt(27 * k)} 0 1 1 {p(28, 2)} '
            f'C{p(28, 12)} {p(22, 16)} {p(18, 18)} L{p(18, 26)} Q{p(18, 31)} {p(13, 31)} '
            f'L{p(-13, 31)} Q{p(-18, 31)} {p(-18, 26)} L{p(-18, 18)} C{p(-22, 16)} {p(-28, 12)} {p(-28, 2)} Z" '
            f'fill="{bone}"/>\n')
    head += (f'<path d="M{p(-28, 4)} C{p(-26, 14)} {p(-20, 17)} {p(-18, 18)} L{p(-18, 26)} '
             f'Q{p(-18, 31)} {p(-13, 31)} L{p(13, 31)} Q{p(18, 31)} {p(18, 26)} L{p(18, 20)} '
             f'C{p(6, 24)} {p(-14, 22)} {p(-28, 4)} Z" fill="{shade}" opacity="0.7"/>\n')
    w = fmt(5.5 * k)
    for ex in (-11, 11):
        head += (f'<path d="M{p(ex - 6, -6)} L{p(ex + 6, 6)} M{p(ex + 6, -6)} L{p(ex - 6, 6)}" '
                 f'stroke="{eyes}" stroke-width="{w}" stroke-linecap="round" fill="none"/>\n')
    head += f'<polygon points="{p(0, 9)} {p(3.5, 15)} {p(-3.5, 15)}" fill="{eyes}"/>\n'
    head += (f'<path d="M{p(-7, 22)} L{p(-7, 30)} M{p(0, 22)} L{p(0, 30)} M{p(7, 22)} L{p(7, 30)}" '
             f'stroke="{eyes}" stroke-width="{fmt(2.6 * k)}" stroke-linecap="round"/>\n')
    return head


def padlock(body_top="#ffe27a", body_bottom="#f5a623", shackle="#dfe6f5", outline=OUTLINE):
    defs = vgrad("lockBody", body_top, body_bottom)
    body = (f'<path d="M31 48 V33 A19 19 0 0 1 69 33 V48" fill="none" stroke="{outline}" stroke-width="17" '
            'stroke-linecap="round"/>\n')
    body += (f'<path d="M31 48 V33 A19 19 0 0 1 69 33 V48" fill="none" stroke="{shackle}" stroke-width="8" '
             'stroke-linecap="round"/>\n')
    body += (f'<rect x="18" y="42" width="64" height="50" rx="12" fill="url(#lockBody)" stroke="{outline}" '
             'stroke-width="5"/>\n')
    body += shine(25, 48, 36, 8, 0.5)
    body += f'<circle cx="50" cy="64" r="7" fill="{outline}"/>\n'
    body += f'<path d="M46.5 66 L44.5 80 H55.5 L53.5 66 Z" fill="{outline}"/>\n'
    return defs, body


def coin(face_top, face_bottom, rim, mark, outline):
    defs = vgrad("coinFace", face_top, face_bottom)
    body = f'<circle cx="50" cy="50" r="43" fill="url(#coinFace)" stroke="{outline}" stroke-width="5"/>\n'
    body += f'<circle cx="50" cy="50" r="32" fill="none" stroke="{rim}" stroke-width="4.5"/>\n'
    body += (f'<polygon points="{points(star_points(50, 51, 21, 9.5))}" fill="{mark}" stroke="{rim}" '
             'stroke-width="3" stroke-linejoin="round"/>\n')
    body += ('<path d="M24 36 A30 30 0 0 1 44 18" fill="none" stroke="#ffffff" stroke-width="6" '
             'stroke-linecap="round" opacity="0.7"/>\n')
    return defs, body


def rounded_glow(colour, name):
    """A soft rim of light around a tile, brightest just inside its edge."""
    defs = rgrad(f"{name}Fill", [(0, colour, 0.05), (0.75, colour, 0.22), (1, colour, 0.45)], r=0.72)
    body = f'<rect x="1" y="1" width="98" height="98" rx="16" fill="url(#{name}Fill)"/>\n'
    for inset, width, opacity in ((4, 8, 0.35), (6, 5, 0.65), (7.5, 2.5, 1.0)):
        size = 100 - 2 * inset
        body += (f'<rect x="{inset}" y="{inset}" width="{size}" height="{size}" rx="{14 - inset / 2}" '
                 f'fill="none" stroke="{colour}" stroke-width="{width}" opacity="{opacity}"/>\n')
    body += ('<rect x="9" y="9" width="82" height="82" rx="10" fill="none" stroke="#ffffff" '
             'stroke-width="1.5" opacity="0.8"/>\n')
    return svg(body, defs=defs)


def icon_rainbow_face():
    """The rainbow cube's face texture: opaque diagonal hue bands, its star mark in the corner."""
    bands = ["#ff6bb3", "#ff8a4d", "#ffd933", "#4dcc59", "#40b8ff", "#4080ff", "#994dd9"]
    body = ""
    width = 200 / len(bands)
    for i, colour in enumerate(bands):
        x0 = -100 + i * width
        pts = [(x0, 0), (x0 + width, 0), (x0 + width + 100, 100), (x0 + 100, 100)]
        body += f'<polygon points="{points(pts)}" fill="{colour}"/>\n'
    body += '<rect x="0" y="0" width="100" height="100" fill="#ffffff" opacity="0.18"/>\n'
    body += shape("star", 24, 24, 26, "#ffffff", OUTLINE, 3.5, 'opacity="0.95"')
    return svg(body)


def icon_edge_glow(vertical):
    """A soft band of light fading away from the screen edge it lies on (the left, or the bottom)."""
    stops = [(0, "#ffffff", 0.85), (0.35, "#ffffff", 0.4), (1, "#ffffff", 0.0)]
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    x2, y1, y2 = ("0", "1", "0") if vertical else ("1", "0", "0")
    defs = f'<linearGradient id="edge" x1="0" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>\n'
    return svg('<rect x="0" y="0" width="100" height="100" fill="url(#edge)"/>\n', defs=defs)


# ---------------------------------------------------------------- the icons


def icon_lock():
    defs, body = padlock()
    return svg(body, defs=defs)


def icon_coin_tile():
    defs, body = coin("#ffe98a", "#f7b52c", "#e08e12", "#fff3b0", OUTLINE)
    return svg(body, defs=defs)


def icon_coin_ui():
    # Tinted gold by the UI: a pale coin turns gold, its rim and outline deeper gold.
    defs, body = coin("#fffdf2", "#fff0c4", "#e7c777", "#fffef8", SOFT_OUTLINE)
    return svg(body, defs=defs)


def icon_dead():
    body = '<circle cx="50" cy="50" r="46" fill="#000000" opacity="0.25"/>\n'
    body += skull(50, 47, 72)
    return svg(body)


def icon_dots():
    body = ""
    for x in (27, 73):
        body += f'<circle cx="{x}" cy="50" r="19" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>\n'
        body += f'<circle cx="{x - 6}" cy="44" r="5" fill="#ffffff" opacity="0.9"/>\n'
    return svg(body)


def icon_particle():
    defs = rgrad("p", [(0, "#ffffff", 1), (0.45, "#ffffff", 0.85), (1, "#ffffff", 0)])
    return svg('<circle cx="50" cy="50" r="50" fill="url(#p)"/>\n', defs=defs)


def icon_smoke():
    # A puff of three soft lobes; white, so the particle's colour tints it.
    defs = rgrad("puff", [(0, "#ffffff", 0.95), (0.6, "#ffffff", 0.7), (1, "#ffffff", 0)])
    body = ""
    for cx, cy, r in ((38, 56, 30), (62, 52, 28), (50, 36, 26)):
        body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#puff)"/>\n'
    return svg(body, defs=defs)


def icon_splinter():
    # A chip of wood for the pieces a broken wooden tile throws; pale, as the wood material tints particles.
    body = ('<polygon points="14,60 40,30 86,22 74,48 30,80" fill="#fff3e4" stroke="#7a6455" stroke-width="5" '
            'stroke-linejoin="round"/>\n')
    body += '<path d="M26 62 L74 32 M34 68 L70 44" stroke="#cdb49c" stroke-width="3" stroke-linecap="round"/>\n'
    return svg(body)


def icon_spark():
    defs = rgrad("spark", [(0, "#ffffff", 1), (0.5, "#ffffff", 0.5), (1, "#ffffff", 0)])
    body = '<circle cx="50" cy="50" r="30" fill="url(#spark)"/>\n'
    body += f'<polygon points="{points(star_points(50, 50, 48, 9, 4, -90))}" fill="#ffffff"/>\n'
    return svg(body, defs=defs)


def icon_shadow():
    """A soft dark square for under a lifted block: rounded layers that darken towards the middle."""
    body = ""
    for i in range(7):
        inset = 2 + i * 5
        size = 100 - 2 * inset
        body += (f'<rect x="{inset}" y="{inset}" width="{size}" height="{size}" rx="{22 - i * 2}" '
                 f'fill="#000000" opacity="0.11"/>\n')
    return svg(body)


def icon_wood():
    defs = vgrad("woodBase", "#c08a55", "#a06a3a", 0, 0, 1, 0)
    body = '<rect width="100" height="100" fill="url(#woodBase)"/>\n'
    # Grain: gently wavy lines, each with its own phase, plus one knot the lines bend around.
    rnd = 0
    for i, y in enumerate(range(6, 100, 9)):
        rnd = (rnd * 1103515245 + 12345 + i) & 0x7FFFFFFF
        phase = (rnd % 628) / 100.0
        pts = []
        for x in range(0, 101, 5):
            bend = 4.0 * math.exp(-(((x - 64) / 14.0) ** 2 + ((y - 58) / 16.0) ** 2))
            pts.append((x, y + 1.6 * math.sin(x / 13.0 + phase) + (bend if y > 58 else -bend)))
        colour = "#7d4f28" if i % 2 == 0 else "#8f5d31"
        width = 1.8 if i % 3 else 2.6
        body += (f'<polyline points="{points(pts)}" fill="none" stroke="{colour}" stroke-width="{width}" '
                 'stroke-linecap="round" opacity="0.75"/>\n')
        if i % 2:
            light = [(x, yy - 3.2) for x, yy in pts]
            body += (f'<polyline points="{points(light)}" fill="none" stroke="#d9a66e" stroke-width="1.4" '
                     'opacity="0.55"/>\n')
    body += '<ellipse cx="64" cy="58" rx="6.5" ry="4.2" fill="#6e4322" stroke="#8f5d31" stroke-width="2"/>\n'
    body += '<ellipse cx="64" cy="58" rx="2.6" ry="1.6" fill="#4f2f17"/>\n'
    # A darker frame reads as the edge of a plank.
    body += ('<rect x="2" y="2" width="96" height="96" fill="none" stroke="#6b4120" stroke-width="4" '
             'opacity="0.55"/>\n')
    return svg(body, defs=defs)


def icon_mark(colour):
    """A cube-face texture: clear but for the colour's shape in the face's upper-left corner."""
    kind = MARK_SHAPE[colour]
    body = shape(kind, 24, 24, 24, "#ffffff", OUTLINE, 3.5, 'opacity="0.9"')
    return svg(body)


def icon_hammer():
    # Full colour: the booster buttons repaint their icon white (or grey when unusable) over a light button.
    defs = vgrad("hHead", "#f4f6fb", "#98a2bf") + vgrad("hHandle", "#f2b872", "#b8733a", 0, 0, 1, 0)
    g = '<g transform="rotate(-40 50 50)">\n'
    g += (f'<rect x="44" y="34" width="12" height="60" rx="6" fill="url(#hHandle)" stroke="{OUTLINE}" '
          'stroke-width="4.5"/>\n')
    g += (f'<rect x="18" y="12" width="64" height="28" rx="9" fill="url(#hHead)" stroke="{OUTLINE}" '
          'stroke-width="5"/>\n')
    g += (f'<rect x="12" y="15" width="10" height="22" rx="4" fill="#c9cfe0" stroke="{OUTLINE}" '
          'stroke-width="4.5"/>\n')
    g += '<rect x="44" y="76" width="12" height="16" rx="5" fill="#e04c95"/>\n'
    g += shine(26, 17, 40, 6, 0.9)
    g += "</g>\n"
    return svg(g, defs=defs)


def icon_brush():
    defs = vgrad("bHandle", "#ff9ccc", "#e04c95", 0, 0, 1, 0)
    defs += ('<linearGradient id="bTip" x1="0" y1="0" x2="1" y2="0">'
             '<stop offset="0" stop-color="#ff6bb3"/><stop offset="0.33" stop-color="#ffd933"/>'
             '<stop offset="0.66" stop-color="#4dcc59"/><stop offset="1" stop-color="#4080ff"/>'
             '</linearGradient>\n')
    g = '<g transform="rotate(40 50 50)">\n'
    g += (f'<rect x="43" y="4" width="14" height="46" rx="7" fill="url(#bHandle)" stroke="{OUTLINE}" '
          'stroke-width="4.5"/>\n')
    g += (f'<rect x="38" y="46" width="24" height="14" rx="3" fill="#dfe3ee" stroke="{OUTLINE}" '
          'stroke-width="4.5"/>\n')
    g += (f'<path d="M38 60 H62 C64 74 58 88 50 96 C42 88 36 74 38 60 Z" fill="url(#bTip)" '
          f'stroke="{OUTLINE}" stroke-width="4.5" stroke-linejoin="round"/>\n')
    g += shine(46, 9, 4, 30, 0.7)
    g += "</g>\n"
    return svg(g, defs=defs)


def icon_switch():
    # Two arrows chasing each other round a circle: the two offered blocks swap places.
    def arrow(rotate):
        d = "M20 50 A30 30 0 0 1 72 29"
        return (f'<g transform="rotate({rotate} 50 50)">'
                f'<path d="{d}" fill="none" stroke="{SOFT_OUTLINE}" stroke-width="17" stroke-linecap="round"/>'
                f'<polygon points="62,14 88,22 72,44" fill="{SOFT_OUTLINE}" stroke="{SOFT_OUTLINE}" '
                'stroke-width="7" stroke-linejoin="round"/>'
                f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
                '<polygon points="64,19 81,24 71,38" fill="#ffffff" stroke="#ffffff" stroke-width="3" '
                'stroke-linejoin="round"/></g>\n')

    return svg(arrow(0) + arrow(180))


def icon_palette():
    body = (f'<path d="M50 10 C78 10 94 30 92 52 C90 70 74 70 68 66 C61 62 56 68 60 76 C64 86 56 92 46 90 '
            f'C24 88 8 72 8 50 C8 28 26 10 50 10 Z" fill="#fff1d6" stroke="{OUTLINE}" stroke-width="5" '
            'stroke-linejoin="round"/>\n')
    body += f'<circle cx="40" cy="70" r="7" fill="#ffffff" stroke="{OUTLINE}" stroke-width="4"/>\n'
    blobs = [(30, 34, "pink"), (50, 24, "yellow"), (71, 34, "blue"), (24, 54, "red"), (76, 52, "green"),
             (56, 48, "purple")]
    for x, y, c in blobs:
        body += f'<circle cx="{x}" cy="{y}" r="8.5" fill="{CUBE[c][1]}" stroke="{OUTLINE}" stroke-width="3"/>\n'
        body += f'<circle cx="{x - 3}" cy="{y - 3}" r="2.5" fill="#ffffff" opacity="0.7"/>\n'
    return svg(body)


def icon_arrow():
    # Points down at the booster button it hovers over.
    pts = [(36, 8), (64, 8), (64, 48), (84, 48), (50, 92), (16, 48), (36, 48)]
    body = (f'<polygon points="{points(pts)}" fill="#fffbea" stroke="{SOFT_OUTLINE}" stroke-width="6" '
            'stroke-linejoin="round"/>\n')
    body += shine(41, 13, 6, 30, 0.9)
    return svg(body)


def icon_hand():
    # The fingertip sits near the upper left, where the tutorial hand's point is.
    defs = vgrad("skin", "#ffe3c8", "#ffc79c")
    g = '<g transform="rotate(-25 50 50)">\n'
    g += (f'<rect x="39" y="6" width="17" height="54" rx="8.5" fill="url(#skin)" stroke="{OUTLINE}" '
          'stroke-width="4.5"/>\n')
    for i, x in enumerate((55, 66)):
        g += (f'<rect x="{x}" y="{44 + i * 2}" width="14" height="24" rx="7" fill="url(#skin)" '
              f'stroke="{OUTLINE}" stroke-width="4.5"/>\n')
    g += (f'<path d="M33 50 C33 46 37 44 40 46 L40 58 H78 V72 C78 82 70 88 60 88 H46 C36 88 30 80 30 70 Z" '
          f'fill="url(#skin)" stroke="{OUTLINE}" stroke-width="4.5" stroke-linejoin="round"/>\n')
    g += (f'<path d="M40 62 C32 60 24 62 25 68 C26 73 34 72 42 72" fill="url(#skin)" stroke="{OUTLINE}" '
          'stroke-width="4.5" stroke-linejoin="round" stroke-linecap="round"/>\n')
    g += (f'<rect x="38" y="86" width="34" height="12" rx="4" fill="#9fc0ff" stroke="{OUTLINE}" '
          'stroke-width="4.5"/>\n')
    g += shine(43, 11, 4.5, 22, 0.7)
    g += "</g>\n"
    return svg(g, defs=defs)


def icon_black_block():
    defs, body = cube_front("bb", "black", 10, 10, 80, mark=False)
    body += skull(50, 54, 46, eyes="#26252e")
    return svg(body, defs=defs)


def icon_round_button(glyph):
    """A light disc with a navy glyph: read as a button however the UI tints it."""
    defs = vgrad("disc", "#ffffff", "#d9def0")
    body = f'<circle cx="50" cy="50" r="46" fill="url(#disc)" stroke="{NAVY}" stroke-width="3"/>\n'
    return svg(body + glyph, defs=defs)


def icon_settings():
    glyph = f'<path d="{gear_path(50, 50, 33, 24, 10, 8)}" fill="{NAVY}" fill-rule="evenodd"/>\n'
    return icon_round_button(glyph)


def icon_restart():
    glyph = ('<path d="M70 34 A25 25 0 1 0 75 56" fill="none" stroke="' + NAVY + '" stroke-width="10" '
             'stroke-linecap="round"/>\n')
    glyph += f'<polygon points="58,28 80,18 80,42" fill="{NAVY}" stroke="{NAVY}" stroke-width="4" ' \
             'stroke-linejoin="round"/>\n'
    return icon_round_button(glyph)


def icon_switch_track():
    defs = vgrad("track", "#d9dceb", "#ffffff")
    body = (f'<rect x="3" y="3" width="214" height="94" rx="47" fill="url(#track)" stroke="{SOFT_OUTLINE}" '
            'stroke-width="4"/>\n')
    body += ('<rect x="14" y="12" width="192" height="16" rx="8" fill="#9aa0b8" opacity="0.35"/>\n')
    return svg(body, 220, 100, defs)


def icon_switch_knob(on):
    defs = vgrad("knob", "#ffffff", "#e3e6f2")
    body = f'<circle cx="50" cy="50" r="45" fill="url(#knob)" stroke="{SOFT_OUTLINE}" stroke-width="4"/>\n'
    body += '<ellipse cx="40" cy="30" rx="18" ry="9" fill="#ffffff" opacity="0.9"/>\n'
    if not on:
        body += '<circle cx="50" cy="50" r="30" fill="#000000" opacity="0.06"/>\n'
    return svg(body, defs=defs)


def icon_sound(on):
    body = (f'<path d="M14 38 H30 L52 18 V82 L30 62 H14 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5" '
            'stroke-linejoin="round"/>\n')
    if on:
        for r in (14, 26):
            body += (f'<path d="M{60} {50 - r} A{r} {r} 0 0 1 {60} {50 + r}" fill="none" stroke="{OUTLINE}" '
                     'stroke-width="6" stroke-linecap="round" transform="translate(2 0)"/>\n')
    else:
        body += (f'<path d="M64 36 L88 64 M88 36 L64 64" stroke="#e63333" stroke-width="8" '
                 'stroke-linecap="round"/>\n')
    return svg(body)


def icon_vibration(on):
    body = (f'<rect x="34" y="14" width="32" height="72" rx="8" fill="#ffffff" stroke="{OUTLINE}" '
            'stroke-width="5"/>\n')
    body += '<rect x="40" y="22" width="20" height="46" rx="3" fill="#9fc0ff"/>\n'
    body += f'<circle cx="50" cy="77" r="3.5" fill="{OUTLINE}"/>\n'
    if on:
        for side in (-1, 1):
            x = 50 + side * 28
            body += (f'<path d="M{x} 32 l{side * 6} 6 l{-side * 6} 6 l{side * 6} 6 l{-side * 6} 6 l{side * 6} 6" '
                     f'fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round" '
                     'stroke-linejoin="round"/>\n')
    else:
        body += ('<path d="M20 84 L80 16" stroke="#e63333" stroke-width="8" stroke-linecap="round"/>\n')
    return svg(body)


def icon_star():
    defs = vgrad("star", "#fff08a", "#ffb020")
    body = (f'<polygon points="{points(star_points(50, 53, 46, 21))}" fill="url(#star)" stroke="{OUTLINE}" '
            'stroke-width="5" stroke-linejoin="round"/>\n')
    body += shine(38, 30, 8, 18, 0.7, -30)
    return svg(body, defs=defs)


def icon_badge():
    defs = vgrad("badge", "#ff9ccc", "#f0509a")
    body = ('<path d="M34 60 L24 94 L38 88 L46 98 L52 66 Z M66 60 L76 94 L62 88 L54 98 L48 66 Z" '
            f'fill="#4080ff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n')
    body += f'<circle cx="50" cy="42" r="36" fill="url(#badge)" stroke="{OUTLINE}" stroke-width="5"/>\n'
    body += (f'<polygon points="{points(star_points(50, 44, 20, 9))}" fill="#fff6c0" stroke="{OUTLINE}" '
             'stroke-width="3" stroke-linejoin="round"/>\n')
    body += ('<path d="M26 30 A28 28 0 0 1 40 12" fill="none" stroke="#ffffff" stroke-width="5" '
             'stroke-linecap="round" opacity="0.7"/>\n')
    return svg(body, defs=defs)


def icon_upgrade(emblem):
    """An upgrade button card (230x170, tinted by the UI) with a faint emblem behind its two text lines."""
    defs = vgrad("card", "#ffffff", "#e8eaf2")
    body = (f'<rect x="3" y="3" width="224" height="164" rx="26" fill="url(#card)" stroke="#c3c7d6" '
            'stroke-width="4"/>\n')
    body += '<rect x="14" y="10" width="202" height="30" rx="15" fill="#ffffff" opacity="0.9"/>\n'
    tone = 'fill="none" stroke="#d3d6e2" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"'
    if emblem == "range":
        body += "".join(f'<circle cx="115" cy="88" r="{r}" {tone}/>' for r in (18, 40, 62)) + "\n"
    elif emblem == "damage":
        body += f'<polygon points="126,22 84,96 112,96 100,150 148,70 118,70" {tone}/>\n'
    elif emblem == "fire_rate":
        body += "".join(f'<polyline points="{x},40 {x + 34},85 {x},130" {tone}/>' for x in (70, 112)) + "\n"
    elif emblem == "income":
        body += "".join(f'<ellipse cx="115" cy="{y}" rx="44" ry="13" {tone}/>' for y in (126, 100, 74, 48)) + "\n"
    return svg(body, 230, 170, defs)


def icon_tutorial_placement():
    defs, body = "", ""
    for gx in range(3):
        for gy in range(2):
            body += (f'<rect x="{8 + gx * 29}" y="{60 + gy * 19}" width="26" height="16" rx="4" fill="#d1d6e6" '
                     f'stroke="{OUTLINE}" stroke-width="2.5"/>\n')
    d, b = cube_front("tp", "pink", 35, 8, 30)
    defs += d
    body += b
    body += ('<path d="M50 42 V54 M44 49 L50 55 L56 49" fill="none" stroke="#ffffff" stroke-width="4" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n')
    body += (f'<rect x="37" y="60" width="26" height="16" rx="4" fill="none" stroke="#ffd933" '
             'stroke-width="3.5"/>\n')
    return svg(body, defs=defs)


def sign(kind, cx, cy):
    w = 'stroke="#ffffff" stroke-width="5" stroke-linecap="round"'
    if kind == "+":
        return f'<path d="M{cx - 6} {cy} H{cx + 6} M{cx} {cy - 6} V{cy + 6}" {w}/>\n'
    return f'<path d="M{cx - 6} {cy - 3.5} H{cx + 6} M{cx - 6} {cy + 3.5} H{cx + 6}" {w}/>\n'


def icon_tutorial_mix(a, b, result):
    # Two cubes above, the cube they make below.
    defs, body = "", ""
    for i, (colour, x, y) in enumerate(((a, 6, 6), (b, 58, 6), (result, 32, 60))):
        d, bb = cube_front(f"m{i}", colour, x, y, 36)
        defs += d
        body += bb
    body += sign("+", 50, 24)
    body += ('<path d="M43 47 L50 54 L57 47" fill="none" stroke="#ffffff" stroke-width="5" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(body, defs=defs)


def icon_tutorial_colorsum():
    defs, body = "", ""
    for i, x in enumerate((6, 36, 66)):
        d, b = cube_front(f"c{i}", "red", x, 44, 28)
        defs += d
        body += b
    body += (f'<polygon points="{points(star_points(50, 22, 16, 7, 8))}" fill="#ffe27a" stroke="{OUTLINE}" '
             'stroke-width="3" stroke-linejoin="round"/>\n')
    for x, y in ((20, 26), (80, 26), (12, 40), (88, 40)):
        body += f'<circle cx="{x}" cy="{y}" r="3.5" fill="#ffd933" stroke="{OUTLINE}" stroke-width="1.5"/>\n'
    return svg(body, defs=defs)


def icons():
    out = {
        # Scene sprites on cubes and tiles, and the default particle.
        "Lock": icon_lock(),
        "Coin": icon_coin_tile(),
        "Glow": rounded_glow("#fff2a0", "glow"),
        "GlowRed": rounded_glow("#ff4d4d", "glowRed"),
        "DeadIcon": icon_dead(),
        "DotsIcon": icon_dots(),
        "Particle": icon_particle(),
        "wood_grain": icon_wood(),
        "particle_smoke": icon_smoke(),
        "particle_splinter": icon_splinter(),
        "particle_spark": icon_spark(),
        "shadow_soft": icon_shadow(),
        "rainbow_face": icon_rainbow_face(),
        # The interface.
        "ui_edge_glow": icon_edge_glow(False),
        "ui_edge_glow_up": icon_edge_glow(True),
        "ui_coin": icon_coin_ui(),
        "ui_hammer": icon_hammer(),
        "ui_brush": icon_brush(),
        "ui_switch": icon_switch(),
        "ui_palette": icon_palette(),
        "ui_lock": icon_lock(),
        "ui_arrow": icon_arrow(),
        "ui_hand": icon_hand(),
        "ui_black_block": icon_black_block(),
        "ui_settings": icon_settings(),
        "ui_restart": icon_restart(),
        "ui_switch_track": icon_switch_track(),
        "ui_switch_on": icon_switch_knob(True),
        "ui_switch_off": icon_switch_knob(False),
        "ui_sound_on": icon_sound(True),
        "ui_sound_off": icon_sound(False),
        "ui_vibration_on": icon_vibration(True),
        "ui_vibration_off": icon_vibration(False),
        "ui_star": icon_star(),
        "ui_badge": icon_badge(),
        "ui_tutorial_placement": icon_tutorial_placement(),
        "ui_tutorial_merge": icon_tutorial_mix("pink", "yellow", "red"),
        "ui_tutorial_merge2": icon_tutorial_mix("pink", "blue", "purple"),
        "ui_tutorial_colorsum": icon_tutorial_colorsum(),
    }
    for emblem in ("range", "damage", "fire_rate", "income"):
        out[f"ui_upgrade_{emblem}"] = icon_upgrade(emblem)
    for colour in MARK_SHAPE:
        out[f"mark_{colour}"] = icon_mark(colour)
    for colour in CUBE:
        defs, body = cube_front("cube", colour, 8, 8, 84)
        out[f"ui_cube_{colour}"] = svg(body, defs=defs)
    defs, body = rainbow_cube("cube", 8, 8, 84)
    out["ui_cube_rainbow"] = svg(body, defs=defs)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "assets", "icons"))
    os.makedirs(outdir, exist_ok=True)
    written = 0
    for name, text in sorted(icons().items()):
        path = os.path.join(outdir, name + ".svg")
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        written += 1
    print(f"{written} icon(s) written to {outdir}")


if __name__ == "__main__":
    main()
