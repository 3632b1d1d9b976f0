#!/usr/bin/python3
"""Draws Tessivo's artwork and writes it beside this script.

    tessivo.png     application icon, 48 x 48, 8-bit palette with per-entry alpha (tRNS)
    tessivo@2x.png  the same, 96 x 96, RGBA, for screens scaled to 200 %
    tessivo.bmp     the same icon on white, 48 x 48, 8 bits per pixel, 256-colour palette
    logo.bmp        About box logo, 113 x 45, 8 bits per pixel, 256-colour palette, uncompressed
    logo@2x.bmp     the same, 226 x 90, for screens scaled to 200 %
    icons/NxN/tessivo.png         the icon for the desktop's icon theme, N = 16 ... 256, RGBA
    icons/scalable/tessivo.svg    the icon's shapes as SVG

Standard library only. Shapes are drawn at SS x SS samples per pixel and averaged down, then the
colours are reduced to a palette of at most 256 entries (median cut when a picture has more).
The letters come from a small stroke font below: each glyph is a set of centre lines drawn with a
round pen. The output is the same on every run, so the committed files can be checked against it.

Usage: /usr/bin/python3 resources/make-art.py [output-folder]
"""

import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis

CLEAR = (0, 0, 0, 0)


def rgba(r, g, b, a=255):
    return (r, g, b, a)


# --- drawing -----------------------------------------------------------------------------------


class _Blend(tuple):
    """A translucent colour, laid over what is already there (source over)."""

    def over(self, below):
        r, g, b, a = self
        br, bg, bb, ba = below
        out = a + ba * (255 - a) / 255
        if out == 0:
            return CLEAR

        def mix(c, bc):
            return round((c * a + bc * ba * (255 - a) / 255) / out)

        return (mix(r, br), mix(g, bg), mix(b, bb), round(out))


class Canvas:
    """An RGBA picture drawn at SS x SS samples per pixel.

    Coordinates are floats in design pixels: the picture is `width` x `height` of them, and
    `scale` output pixels a design pixel (2 for a picture twice as sharp, 16 / 48 for a small
    icon drawn from the 48-pixel design)."""

    def __init__(self, width, height, background=CLEAR, scale=1):
        self.width, self.height = round(width * scale), round(height * scale)
        self.sw, self.sh = self.width * SS, self.height * SS
        self.k = SS * scale  # samples a design pixel along each axis
        self.samples = [background] * (self.sw * self.sh)

    def fill(self, inside, box, colour):
        """Paints `colour` over every sample whose centre satisfies inside(x, y) within box."""
        if colour[3] < 255:
            colour = _Blend(colour)
        x0, y0, x1, y1 = box
        k = self.k
        i0 = max(0, int(math.floor(x0 * k)))
        i1 = min(self.sw, int(math.ceil(x1 * k)) + 1)
        j0 = max(0, int(math.floor(y0 * k)))
        j1 = min(self.sh, int(math.ceil(y1 * k)) + 1)
        for j in range(j0, j1):
            y = (j + 0.5) / k
            row = j * self.sw
            for i in range(i0, i1):
                if inside((i + 0.5) / k, y):
                    if type(colour) is _Blend:
                        self.samples[row + i] = colour.over(self.samples[row + i])
                    else:
                        self.samples[row + i] = colour

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), colour)

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

        self.fill(inside, (x0, y0, x1, y1), colour)

    def segment(self, ax, ay, bx, by, radius, colour):
        """A line from a to b drawn with a round pen of the given radius."""
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        r2 = radius * radius

        def inside(x, y):
            t = 0.0 if length2 == 0 else ((x - ax) * dx + (y - ay) * dy) / length2
            t = min(1.0, max(0.0, t))
            ex, ey = x - (ax + t * dx), y - (ay + t * dy)
            return ex * ex + ey * ey <= r2

        box = (min(ax, bx) - radius, min(ay, by) - radius, max(ax, bx) + radius,
               max(ay, by) + radius)
        self.fill(inside, box, colour)

    def polyline(self, points, radius, colour):
        if len(points) == 1:
            points = points * 2
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            self.segment(ax, ay, bx, by, radius, colour)

    def pixels(self):
        """Averages the samples down to one RGBA value a pixel."""
        out = []
        n = SS * SS
        for py in range(self.height):
            for px in range(self.width):
                r = g = b = a = 0
                for j in range(py * SS, py * SS + SS):
                    row = j * self.sw
                    for i in range(px * SS, px * SS + SS):
                        sr, sg, sb, sa = self.samples[row + i]
                        r += sr * sa
                        g += sg * sa
                        b += sb * sa
                        a += sa
                if a == 0:
                    out.append(CLEAR)
                else:
                    out.append((round(r / a), round(g / a), round(b / a), round(a / n)))
        return out


class SvgCanvas:
    """Takes the same drawing calls as Canvas and keeps them as SVG shapes, in design pixels."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.shapes = []

    @staticmethod
    def _num(v):
        return f"{v:.3f}".rstrip("0").rstrip(".")

    @staticmethod
    def _paint(colour):
        r, g, b, a = colour
        text = f"#{r:02x}{g:02x}{b:02x}"
        return text, ("" if a == 255 else SvgCanvas._num(a / 255))

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        fill, opacity = self._paint(colour)
        n = self._num
        self.shapes.append(
            f'<rect x="{n(x0)}" y="{n(y0)}" width="{n(x1 - x0)}" height="{n(y1 - y0)}" '
            f'rx="{n(radius)}" fill="{fill}"' + (f' fill-opacity="{opacity}"' if opacity else "")
            + "/>")

    def polyline(self, points, radius, colour):
        if len(points) == 1:
            points = points * 2
        stroke, opacity = self._paint(colour)
        n = self._num
        coords = " ".join(f"{n(x)},{n(y)}" for x, y in points)
        self.shapes.append(
            f'<polyline points="{coords}" fill="none" stroke="{stroke}" '
            f'stroke-width="{n(2 * radius)}" stroke-linecap="round" stroke-linejoin="round"'
            + (f' stroke-opacity="{opacity}"' if opacity else "") + "/>")

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">')
        return "\n".join([head] + ["  " + shape for shape in self.shapes] + ["</svg>", ""])


def over(pixels, background):
    """Composes RGBA pixels over an opaque background colour; the result is opaque."""
    br, bg, bb = background[:3]
    out = []
    for r, g, b, a in pixels:
        out.append((round((r * a + br * (255 - a)) / 255), round((g * a + bg * (255 - a)) / 255),
                    round((b * a + bb * (255 - a)) / 255), 255))
    return out


def png_rgba_bytes(width, height, pixels):
    """A truecolour PNG with alpha, 8 bits a channel."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter: none
        for p in pixels[y * width:(y + 1) * width]:
            raw.extend(p)
    return png_file(width, height, 6, raw)


# --- stroke font -------------------------------------------------------------------------------
# Glyph coordinates: x from the glyph's left centre line, y down from the cap line (0) to the
# baseline (1); the x-height is at XH. Each glyph is (advance, [polyline, ...]).

XH = 0.30


def arc(cx, cy, rx, ry, start, end, steps=24):
    """Points on an ellipse; angles in degrees, 0 at the right, 90 at the bottom (y grows down)."""
    pts = []
    for k in range(steps + 1):
        a = math.radians(start + (end - start) * k / steps)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def _glyphs():
    mid = (1 + XH) / 2  # centre of the x-height band
    half = (1 - XH) / 2
    g = {}
    g["A"] = (0.86, [[(0.0, 1.0), (0.43, 0.0), (0.86, 1.0)], [(0.15, 0.66), (0.71, 0.66)]])
    g["T"] = (0.66, [[(0.0, 0.0), (0.66, 0.0)], [(0.33, 0.0), (0.33, 1.0)]])
    g["e"] = (0.62, [[(0.0, mid), (0.62, mid)] + arc(0.31, mid, 0.31, half, 0, -318)])
    top_s = XH + half / 2
    low_s = 1 - half / 2
    g["s"] = (0.52, [arc(0.26, top_s, 0.24, half / 2, -25, -270, 20)
                     + arc(0.26, low_s, 0.26, half / 2, -90, 155, 20)[1:]])
    g["i"] = (0.0, [[(0.0, XH), (0.0, 1.0)], [(0.0, XH - 0.25)]])
    g["v"] = (0.62, [[(0.0, XH), (0.31, 1.0), (0.62, XH)]])
    g["o"] = (0.64, [arc(0.32, mid, 0.32, half, 0, 360, 40)])
    g["_"] = (0.60, [[(0.0, 1.0), (0.6, 1.0)]])
    return g


GLYPHS = _glyphs()


def text_strokes(text, scale, pen, gap):
    """Centre lines of `text` in pixels, the left ink edge at x = 0 and the cap line at y = 0.

    `pen` is the pen radius in pixels, `gap` the space between the inks of two glyphs.
    Returns (polylines, ink width)."""
    lines = []
    x = pen
    for n, ch in enumerate(text):
        advance, strokes = GLYPHS[ch]
        for stroke in strokes:
            lines.append([(x + gx * scale, gy * scale) for gx, gy in stroke])
        x += advance * scale
        if n + 1 < len(text):
            x += 2 * pen + gap
    return lines, x + pen


def draw_strokes(canvas, lines, dx, dy, pen, colour):
    for line in lines:
        canvas.polyline([(x + dx, y + dy) for x, y in line], pen, colour)


# --- palette -----------------------------------------------------------------------------------


def make_palette(pixels, size=256):
    """Returns (palette, indices): at most `size` colours and one index a pixel.

    Pictures with few colours keep them exactly; others are reduced by median cut over the
    channels, each box weighted by how many pixels it holds."""
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    colours = sorted(counts)
    if len(colours) <= size:
        palette = colours
        lookup = {c: n for n, c in enumerate(palette)}
        return palette, [lookup[p] for p in pixels]

    boxes = [colours]
    while len(boxes) < size:
        best, best_score, best_axis = None, 0, 0
        for n, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for axis in range(4):
                values = [c[axis] for c in box]
                spread = max(values) - min(values)
                score = spread * sum(counts[c] for c in box)
                if score > best_score:
                    best, best_score, best_axis = n, score, axis
        if best is None:
            break
        box = sorted(boxes[best], key=lambda c: (c[best_axis], c))
        total = sum(counts[c] for c in box)
        seen, cut = 0, 1
        for k, c in enumerate(box[:-1]):
            seen += counts[c]
            cut = k + 1
            if seen * 2 >= total:
                break
        boxes[best:best + 1] = [box[:cut], box[cut:]]

    palette = []
    lookup = {}
    for box in boxes:
        weight = sum(counts[c] for c in box)
        mean = tuple(round(sum(c[k] * counts[c] for c in box) / weight) for k in range(4))
        for c in box:
            lookup[c] = len(palette)
        palette.append(mean)
    return palette, [lookup[p] for p in pixels]


# --- file formats ------------------------------------------------------------------------------


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_file(width, height, colour_type, raw, chunks=()):
    """A PNG of 8-bit samples: its rows `raw` (each after its filter byte), and `chunks`, a list
    of (kind, data), between the header and the image data."""
    out = b"\x89PNG\r\n\x1a\n"
    out += png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    for kind, data in chunks:
        out += png_chunk(kind, data)
    out += png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += png_chunk(b"IEND", b"")
    return out


def png_bytes(width, height, palette, indices):
    """An 8-bit indexed PNG; a tRNS chunk is added when any palette entry is not opaque."""
    entries = list(palette) + [(0, 0, 0, 255)] * (256 - len(palette))
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter: none
        raw.extend(indices[y * width:(y + 1) * width])
    chunks = [(b"PLTE", b"".join(bytes(e[:3]) for e in entries))]
    alphas = [e[3] for e in entries]
    if any(a != 255 for a in alphas):
        last = max(n for n, a in enumerate(alphas) if a != 255)
        chunks.append((b"tRNS", bytes(alphas[:last + 1])))
    return png_file(width, height, 3, raw, chunks)


def bmp_bytes(width, height, palette, indices):
    """An uncompressed bottom-up BMP, 8 bits per pixel, with a full 256-entry palette."""
    entries = list(palette) + [(0, 0, 0, 255)] * (256 - len(palette))
    stride = (width + 3) & ~3
    image = bytearray()
    for y in range(height - 1, -1, -1):
        image.extend(indices[y * width:(y + 1) * width])
        image.extend(b"\0" * (stride - width))
    colour_table = b"".join(bytes((b, g, r, 0)) for r, g, b, _ in entries)
    offset = 14 + 40 + len(colour_table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(image), 3780, 3780, 256, 0)
    return header + info + colour_table + bytes(image)


# --- the pictures ------------------------------------------------------------------------------

YELLOW = rgba(255, 212, 40)
YELLOW_LIGHT = rgba(255, 234, 120)
ORANGE = rgba(222, 128, 0)
SHADOW = rgba(120, 80, 0, 90)
BLUE = rgba(20, 60, 200)
BLUE_DARK = rgba(10, 30, 120)
RED = rgba(220, 30, 30)
PURPLE = rgba(128, 0, 128)
WHITE = rgba(255, 255, 255)
LIGHT = rgba(255, 255, 225)  # the About box panels' tooltip colour


def draw_icon(c):
    """Draws the icon's 48 x 48 design on a Canvas or an SvgCanvas."""
    # The tile: a soft shadow, an orange rim, the yellow face with a lighter top.
    c.rounded_rect(3, 4, 47, 48, 9, SHADOW)
    c.rounded_rect(1, 1, 46, 46, 9, ORANGE)
    c.rounded_rect(3, 3, 44, 44, 7, YELLOW)
    c.rounded_rect(5, 4.5, 42, 14, 5, YELLOW_LIGHT)
    # A blue capital letter and, beside it on the baseline, the red blank of the missing letter.
    pen, cap, blank, space = 2.6, 22.0, 11.0, 2.5
    lines, ink = text_strokes("A", cap, pen, 0)
    x0 = (47 - (ink + space + blank)) / 2
    y0 = 23.5 - cap / 2
    draw_strokes(c, lines, x0, y0, pen, BLUE)
    r = pen * 0.85
    base = y0 + cap + pen - r
    c.polyline([(x0 + ink + space + r, base), (x0 + ink + space + blank - r, base)], r, RED)


def icon_pixels(scale=1):
    c = Canvas(48, 48, scale=scale)
    draw_icon(c)
    return c.pixels()


TILE_COLOURS = [rgba(230, 40, 40), rgba(245, 140, 0), rgba(245, 200, 0), rgba(40, 170, 60),
                rgba(30, 110, 230), rgba(128, 0, 128)]


def draw_logo(scale=1):
    width, height = 113, 45
    c = Canvas(width, height, LIGHT, scale)
    # The name: purple strokes over a pale blue shadow, as large as fits with a margin.
    pen, gap = 1.7, 1.5
    scale = 25.0 - 2 * pen
    while True:
        lines, ink = text_strokes("Tessivo", scale, pen, gap)
        if ink <= width - 10:
            break
        scale -= 0.25
    x0 = (width - ink) / 2
    y0 = 3.0 + pen
    draw_strokes(c, lines, x0 + 1.2, y0 + 1.2, pen, rgba(150, 170, 240))
    draw_strokes(c, lines, x0, y0, pen, PURPLE)
    # The motif: a row of letter tiles in rainbow colours, one left blank with its "_".
    tile, step = 10.0, 13.0
    row = step * (len(TILE_COLOURS) + 1) - (step - tile)
    tx = (width - row) / 2
    ty = 31.0
    for n in range(len(TILE_COLOURS) + 1):
        x = tx + n * step
        if n == 3:
            c.rounded_rect(x, ty, x + tile, ty + tile, 2, rgba(90, 90, 160))
            c.rounded_rect(x + 1, ty + 1, x + tile - 1, ty + tile - 1, 1.2, WHITE)
            c.polyline([(x + 2.6, ty + 6.6), (x + tile - 2.6, ty + 6.6)], 0.8, BLUE_DARK)
        else:
            colour = TILE_COLOURS[n if n < 3 else n - 1]
            c.rounded_rect(x, ty, x + tile, ty + tile, 2, colour)
            c.rounded_rect(x + 1.5, ty + 1.2, x + tile - 1.5, ty + 3.2, 1, rgba(255, 255, 255, 90))
    return c.pixels()


# The icon in the desktop's icon theme, beside the 48 x 48 one the program carries.
THEME_SIZES = [16, 22, 24, 32, 64, 128, 256]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

    # What the program carries: the window icon and the About box's logo, each also twice as
    # sharp for screens scaled to 200 % (Qt picks a "@2x" picture by itself).
    icon = icon_pixels()
    palette, indices = make_palette(icon)
    write(os.path.join(out, "tessivo.png"), png_bytes(48, 48, palette, indices))
    palette, indices = make_palette(over(icon, WHITE))
    write(os.path.join(out, "tessivo.bmp"), bmp_bytes(48, 48, palette, indices))
    write(os.path.join(out, "tessivo@2x.png"), png_rgba_bytes(96, 96, icon_pixels(2)))

    logo = over(draw_logo(), LIGHT)
    palette, indices = make_palette(logo)
    write(os.path.join(out, "logo.bmp"), bmp_bytes(113, 45, palette, indices))
    logo = over(draw_logo(2), LIGHT)
    palette, indices = make_palette(logo)
    write(os.path.join(out, "logo@2x.bmp"), bmp_bytes(226, 90, palette, indices))

    # The icon theme's pictures.
    for size in THEME_SIZES:
        write(os.path.join(out, "icons", f"{size}x{size}", "tessivo.png"),
              png_rgba_bytes(size, size, icon_pixels(size / 48)))
    svg = SvgCanvas(48, 48)
    draw_icon(svg)
    write(os.path.join(out, "icons", "scalable", "tessivo.svg"), svg.text().encode("ascii"))


if __name__ == "__main__":
    main()
