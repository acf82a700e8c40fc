#!/usr/bin/env python3
"""Draws the program's icons and bitmaps and writes them as .ico and .bmp files.

Usage: make_resources.py OUTPUT_FOLDER
       make_resources.py --themes PROGRAM_FOLDER

The second form lays out the program's own themes in a program folder: om-theme.dat, their
stationery pictures, a short sound and the thumbnails.

Everything is drawn here from a few shapes and a tiny pixel font, so the pictures need no
outside tools or fonts. Icons carry a 16 x 16 and a 32 x 32 image (32-bit with alpha);
bitmaps are 24-bit.
"""
import os
import struct
import sys

# ---------------------------------------------------------------- pixel font (5 x 7 and 3 x 5)

FONT5X7 = {
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '3': ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    '4': ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    '5': ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    '6': ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    '7': ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    '8': ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    '9': ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    '.': ["00000", "00000", "00000", "00000", "00000", "00000", "00100"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'i': ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    '?': ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    ' ': ["00000"] * 7,
}

FONT3X5 = {
    '0': ["111", "101", "101", "101", "111"],
    '1': ["010", "110", "010", "010", "111"],
    '2': ["111", "001", "111", "100", "111"],
    '3': ["111", "001", "111", "001", "111"],
    '4': ["101", "101", "111", "001", "001"],
    '5': ["111", "100", "111", "001", "111"],
    '6': ["111", "100", "111", "101", "111"],
    '7': ["111", "001", "010", "010", "010"],
    '8': ["111", "101", "111", "101", "111"],
    '9': ["111", "101", "111", "001", "111"],
}

# ---------------------------------------------------------------- colours (red, green, blue)

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
DARK = (40, 48, 64)
NAVY = (30, 60, 130)
BLUE = (50, 110, 210)
SKY = (150, 195, 245)
PALE = (225, 235, 250)
RED = (205, 40, 40)
GREEN = (40, 160, 60)
YELLOW = (245, 200, 40)
ORANGE = (240, 140, 30)
BROWN = (150, 95, 50)
TAN = (215, 170, 120)
GREY = (150, 150, 150)
LIGHT = (225, 225, 225)
PAPER = (250, 248, 235)


class Canvas:
    """RGBA pixels, top row first; (0, 0, 0, 0) is transparent."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        if len(fill) == 3:
            fill = fill + (255,)
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour + (255,) if len(colour) == 3 else colour

    def rect(self, x0, y0, x1, y1, colour):
        """Filled rectangle, both corners included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour, thickness=1):
        for t in range(thickness):
            self.rect(x0 + t, y0 + t, x1 - t, y0 + t, colour)
            self.rect(x0 + t, y1 - t, x1 - t, y1 - t, colour)
            self.rect(x0 + t, y0 + t, x0 + t, y1 - t, colour)
            self.rect(x1 - t, y0 + t, x1 - t, y1 - t, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def ring(self, cx, cy, r, width, colour):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if r - width <= d <= r:
                    self.set(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, thickness=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0), 1)) + 1
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            half = thickness / 2
            self.rect(int(round(x - half + 0.01)), int(round(y - half + 0.01)),
                      int(round(x + half - 1 + 0.01)), int(round(y + half - 1 + 0.01)), colour)

    def polygon(self, points, colour):
        """Filled polygon by the even-odd rule, sampled at pixel centres."""
        for y in range(self.height):
            py = y + 0.5
            crossings = []
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay <= py < by) or (by <= py < ay):
                    crossings.append(ax + (py - ay) * (bx - ax) / (by - ay))
            crossings.sort()
            for a, b in zip(crossings[0::2], crossings[1::2]):
                for x in range(self.width):
                    if a <= x + 0.5 < b:
                        self.set(x, y, colour)

    def text(self, x, y, text, colour, scale=1, font=FONT5X7):
        for ch in text:
            glyph = font[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == '1':
                        self.rect(x + gx * scale, y + gy * scale,
                                  x + gx * scale + scale - 1, y + gy * scale + scale - 1, colour)
            x += (len(glyph[0]) + 1) * scale

    @staticmethod
    def text_width(text, scale=1, font=FONT5X7):
        return sum((len(font[ch][0]) + 1) * scale for ch in text) - scale

    def half(self):
        """A canvas of half the size, each pixel the alpha-weighted mean of four."""
        out = Canvas(self.width // 2, self.height // 2)
        for y in range(out.height):
            for x in range(out.width):
                quad = [self.pixels[2 * y + dy][2 * x + dx] for dy in (0, 1) for dx in (0, 1)]
                alpha = sum(p[3] for p in quad)
                if alpha == 0:
                    continue
                rgb = tuple(sum(p[i] * p[3] for p in quad) // alpha for i in range(3))
                out.pixels[y][x] = rgb + (alpha // 4,)
        return out


# ---------------------------------------------------------------- file writers

def bmp_bytes(canvas, background=WHITE):
    """A 24-bit bottom-up BMP; transparent pixels become the background colour."""
    row_size = (canvas.width * 3 + 3) & ~3
    data = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray()
        for r, g, b, a in canvas.pixels[y]:
            mix = [(c * a + bg * (255 - a)) // 255 for c, bg in zip((r, g, b), background)]
            row += bytes((mix[2], mix[1], mix[0]))
        row += b'\0' * (row_size - len(row))
        data += row
    header = struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return file_header + header + bytes(data)


def icon_image(canvas):
    """One ICO image: 32-bit BGRA rows bottom-up, then the 1-bit AND mask."""
    w, h = canvas.width, canvas.height
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for y in range(h - 1, -1, -1):
        for r, g, b, a in canvas.pixels[y]:
            colour += bytes((b, g, r, a))
    mask_row = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_row)
        for x, p in enumerate(canvas.pixels[y]):
            if p[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(colour) + bytes(mask)


def ico_bytes(images):
    entries, blobs = bytearray(), bytearray()
    offset = 6 + 16 * len(images)
    for canvas in images:
        blob = icon_image(canvas)
        entries += struct.pack('<BBBBHHII', canvas.width % 256, canvas.height % 256, 0, 0, 1, 32, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return struct.pack('<HHH', 0, 1, len(images)) + bytes(entries) + bytes(blobs)


# ---------------------------------------------------------------- icon drawings (32 x 32)

def envelope(c, x0, y0, x1, y1, body=WHITE, edge=NAVY):
    c.rect(x0, y0, x1, y1, body)
    c.frame(x0, y0, x1, y1, edge)
    mx = (x0 + x1) / 2
    my = y0 + (y1 - y0) * 0.55
    c.line(x0, y0, mx, my, edge)
    c.line(x1, y0, mx, my, edge)


def tray(c, colour):
    c.polygon([(3, 19), (29, 19), (29, 29), (3, 29)], colour)
    c.rect(9, 19, 22, 23, WHITE)
    c.frame(3, 19, 28, 28, DARK)


def arrow_down(c, colour):
    c.rect(13, 2, 18, 10, colour)
    c.polygon([(7, 10), (25, 10), (16, 19)], colour)


def arrow_up(c, colour):
    c.polygon([(7, 11), (25, 11), (16, 2)], colour)
    c.rect(13, 11, 18, 19, colour)


def page(c, x0=6, y0=2, x1=25, y1=29, body=PAPER):
    c.rect(x0, y0, x1, y1, body)
    c.frame(x0, y0, x1, y1, GREY)


def text_lines(c, x0, x1, ys, colour=GREY):
    for y in ys:
        c.rect(x0, y, x1, y + 1, colour)


def draw_program(c):
    c.rect(1, 5, 30, 26, BLUE)
    envelope(c, 3, 7, 28, 24, WHITE, NAVY)
    c.text(16 - Canvas.text_width("OM") // 2, 15, "OM", RED)


def draw_inbox(c):
    tray(c, SKY)
    arrow_down(c, GREEN)


def draw_outbox(c):
    tray(c, SKY)
    arrow_up(c, ORANGE)


def draw_sent(c):
    envelope(c, 2, 8, 25, 25)
    c.line(18, 22, 22, 27, GREEN, 3)
    c.line(22, 27, 30, 14, GREEN, 3)


def draw_log(c):
    page(c)
    text_lines(c, 10, 21, range(8, 27, 4), NAVY)


def draw_info(c):
    c.disc(16, 16, 14, BLUE)
    c.rect(14, 7, 17, 10, WHITE)
    c.rect(14, 13, 17, 24, WHITE)


def draw_view(c):
    page(c, 3, 2, 21, 27)
    text_lines(c, 6, 17, (6, 10, 14), NAVY)
    c.ring(19, 18, 7, 3, NAVY)
    c.disc(19, 18, 4, SKY)
    c.line(24, 23, 29, 28, NAVY, 3)


def draw_reply(c):
    c.polygon([(2, 14), (13, 4), (13, 10), (27, 10), (29, 26), (23, 17), (13, 17), (13, 24)], BLUE)


def draw_forward(c):
    c.polygon([(30, 14), (19, 4), (19, 10), (5, 10), (3, 26), (9, 17), (19, 17), (19, 24)], GREEN)


def draw_new_message(c):
    envelope(c, 2, 9, 25, 27)
    c.rect(23, 2, 26, 13, ORANGE)
    c.rect(19, 6, 30, 9, ORANGE)


def draw_stationery(c):
    page(c, 5, 2, 26, 29, PALE)
    c.frame(8, 5, 23, 26, SKY, 2)
    c.disc(16, 12, 3, RED)
    c.disc(12, 19, 2, YELLOW)
    c.disc(20, 20, 2, GREEN)


def draw_address_book(c):
    c.rect(5, 2, 26, 29, BROWN)
    c.rect(8, 4, 26, 27, PAPER)
    c.rect(5, 2, 8, 29, (110, 65, 30))
    c.disc(17, 11, 4, NAVY)
    c.polygon([(10, 24), (24, 24), (22, 17), (12, 17)], NAVY)


def draw_preferences(c):
    c.disc(16, 16, 12, GREY)
    for dx, dy in ((0, -13), (0, 13), (-13, 0), (13, 0), (-9, -9), (9, 9), (-9, 9), (9, -9)):
        c.disc(16 + dx, 16 + dy, 3, GREY)
    c.disc(16, 16, 5, WHITE)


def draw_accounts(c):
    c.rect(4, 3, 21, 28, LIGHT)
    c.frame(4, 3, 21, 28, DARK)
    for y in (7, 13, 19):
        c.rect(7, y, 18, y + 3, GREY)
        c.rect(16, y + 1, 17, y + 2, GREEN)
    c.disc(24, 21, 6, BLUE)
    c.disc(24, 19, 2.5, WHITE)
    c.polygon([(20, 26), (28, 26), (26, 22), (22, 22)], WHITE)


def draw_run(c):
    c.disc(16, 16, 14, GREEN)
    c.polygon([(12, 8), (24, 16), (12, 24)], WHITE)


def draw_watch(c):
    c.disc(16, 16, 14, NAVY)
    c.disc(16, 16, 11, WHITE)
    c.line(16, 16, 16, 8, DARK, 2)
    c.line(16, 16, 22, 19, RED, 2)
    c.disc(16, 16, 1.5, DARK)


def draw_colors(c):
    c.disc(16, 16, 14, TAN)
    c.disc(22, 22, 4, (0, 0, 0, 0))
    for (x, y), colour in zip(((10, 10), (17, 7), (23, 12), (9, 18)), (RED, YELLOW, GREEN, BLUE)):
        c.disc(x, y, 3, colour)


def draw_font(c):
    """A large letter on a page: choose a font."""
    page(c, 4, 2, 27, 29)
    c.text(16 - Canvas.text_width("A", 3) // 2, 7, "A", NAVY, 3)


def draw_color_chart(c):
    """Nine colour samples in a frame: the colour chart."""
    c.rect(2, 2, 29, 29, WHITE)
    c.frame(2, 2, 29, 29, DARK)
    colours = (RED, ORANGE, YELLOW, GREEN, SKY, BLUE, NAVY, PINK, BROWN)
    for i, colour in enumerate(colours):
        x, y = 4 + (i % 3) * 8, 4 + (i // 3) * 8
        c.rect(x, y, x + 6, y + 6, colour)


def draw_notes(c):
    c.rect(5, 4, 26, 29, YELLOW)
    c.rect(5, 2, 26, 5, ORANGE)
    text_lines(c, 8, 23, range(10, 27, 4), BROWN)


def view_frame(c):
    c.rect(3, 3, 28, 28, WHITE)
    c.frame(3, 3, 28, 28, DARK)


def draw_view_split(c):
    view_frame(c)
    c.rect(5, 5, 26, 15, SKY)
    c.rect(5, 17, 26, 26, (170, 225, 170))


def draw_view_unknown(c):
    view_frame(c)
    c.rect(5, 5, 26, 26, SKY)


def draw_view_known(c):
    view_frame(c)
    c.rect(5, 5, 26, 26, (170, 225, 170))


def draw_view_all(c):
    view_frame(c)
    for y in range(6, 26, 5):
        c.rect(6, y, 25, y + 2, GREY)


def magnifier(c):
    c.ring(13, 13, 10, 3, NAVY)
    c.disc(13, 13, 7, PALE)
    c.line(20, 20, 28, 28, NAVY, 4)


def draw_zoom_in(c):
    magnifier(c)
    c.rect(8, 12, 18, 14, NAVY)
    c.rect(12, 8, 14, 18, NAVY)


def draw_zoom_out(c):
    magnifier(c)
    c.rect(8, 12, 18, 14, NAVY)


def draw_exit(c):
    c.rect(6, 3, 19, 29, BROWN)
    c.frame(6, 3, 19, 29, DARK)
    c.disc(16, 17, 1.5, YELLOW)
    c.polygon([(20, 13), (25, 13), (25, 9), (31, 16), (25, 23), (25, 19), (20, 19)], RED)


def draw_help(c):
    c.disc(16, 16, 14, BLUE)
    c.ring(16, 16, 14, 1.5, NAVY)
    c.text(16 - Canvas.text_width("?", 3) // 2, 6, "?", WHITE, 3)


def draw_move_up(c):
    c.polygon([(4, 20), (28, 20), (16, 6)], NAVY)
    c.rect(12, 20, 19, 27, NAVY)


def draw_move_down(c):
    c.rect(12, 4, 19, 11, NAVY)
    c.polygon([(4, 11), (28, 11), (16, 25)], NAVY)


def draw_jump(c):
    """A folder with an arrow into it: jump to a much-used folder."""
    c.rect(3, 10, 28, 27, YELLOW)
    c.rect(3, 7, 13, 10, YELLOW)
    c.frame(3, 10, 28, 27, DARK)
    c.polygon([(8, 18), (18, 18), (18, 13), (26, 20), (18, 27), (18, 22), (8, 22)], NAVY)


def draw_extract(c):
    """A page with a picture leaving it: extract the parts of a message."""
    page(c, 3, 2, 20, 27)
    c.rect(14, 14, 29, 29, SKY)
    c.frame(14, 14, 29, 29, NAVY)
    c.polygon([(15, 28), (20, 20), (24, 25), (26, 22), (28, 28)], GREEN)


def draw_plus(c):
    c.rect(13, 5, 18, 26, NAVY)
    c.rect(5, 13, 26, 18, NAVY)


def draw_minus(c):
    c.rect(5, 13, 26, 18, NAVY)


ICONS = {
    1024: draw_program,
    163: draw_minus,
    164: draw_plus,
    103: draw_colors,
    104: draw_font,
    123: draw_color_chart,
    105: draw_view_split,
    106: draw_view_unknown,
    107: draw_view_known,
    108: draw_view_all,
    112: draw_zoom_in,
    113: draw_zoom_out,
    114: draw_info,
    125: draw_exit,
    161: draw_stationery,
    176: draw_new_message,
    177: draw_view,
    178: draw_reply,
    179: draw_forward,
    180: draw_address_book,
    181: draw_preferences,
    182: draw_accounts,
    183: draw_watch,
    184: draw_run,
    185: draw_notes,
    186: draw_inbox,
    187: draw_outbox,
    188: draw_sent,
    189: draw_log,
    122: draw_help,
    129: draw_move_up,
    130: draw_move_down,
    128: draw_jump,
    109: draw_extract,
}


def calendar_page(size, day):
    """A calendar leaf with a red top band and the day of the month, drawn at its own size."""
    c = Canvas(size, size)
    text = str(day)
    if size == 16:
        c.rect(0, 1, 15, 15, WHITE)
        c.frame(0, 1, 15, 15, DARK)
        c.rect(1, 2, 14, 4, RED)
        w = Canvas.text_width(text, 1, FONT3X5)
        c.text(8 - (w + 1) // 2, 7, text, DARK, 1, FONT3X5)
    else:
        c.rect(1, 2, 30, 30, WHITE)
        c.frame(1, 2, 30, 30, DARK)
        c.rect(2, 3, 29, 8, RED)
        c.rect(7, 0, 8, 5, DARK)
        c.rect(23, 0, 24, 5, DARK)
        scale = 2 if len(text) == 1 else 1
        w = Canvas.text_width(text, scale)
        c.text(16 - (w + 1) // 2, 12 if scale == 2 else 15, text, DARK, scale)
    return c


# ---------------------------------------------------------------- bitmaps

def star_bitmap():
    c = Canvas(10, 10, WHITE)
    c.polygon([(5, 0), (6.3, 3.6), (10, 3.7), (7.1, 6), (8.1, 9.8), (5, 7.6),
               (1.9, 9.8), (2.9, 6), (0, 3.7), (3.7, 3.6)], YELLOW)
    return c


def lamp_bitmap(colour):
    """The connection strip: a bar shaded from light at the top to the colour at the bottom."""
    c = Canvas(64, 10)
    for y in range(10):
        k = y / 9
        shade = tuple(int(255 * (1 - k) * 0.5 + ch * (0.5 + 0.5 * k)) for ch in colour)
        c.rect(0, y, 63, y, shade)
    return c


def background_bitmap(width, height, title):
    """Under the accounts list: a soft blue gradient, an envelope and the program's name."""
    c = Canvas(width, height)
    for y in range(height):
        k = y / (height - 1)
        c.rect(0, y, width - 1, y, tuple(int(a + (b - a) * k) for a, b in zip(PALE, SKY)))
    ew, eh = width // 3, height // 3
    ex, ey = (width - ew) // 2, height // 6
    envelope(c, ex, ey, ex + ew, ey + eh, WHITE, NAVY)
    scale = 2 if width >= 2 * Canvas.text_width(title) + 20 else 1
    tw = Canvas.text_width(title, scale)
    c.text((width - tw) // 2, ey + eh + max(6, height // 10), title, NAVY, scale)
    return c


def dog_bitmap():
    """A friendly dog's face, shown instead of the sender's photo."""
    c = Canvas(90, 90, PALE)
    c.polygon([(14, 20), (30, 14), (34, 50), (20, 62), (10, 44)], BROWN)   # left ear
    c.polygon([(76, 20), (60, 14), (56, 50), (70, 62), (80, 44)], BROWN)   # right ear
    c.disc(45, 44, 26, TAN)                                                  # head
    c.disc(45, 62, 15, (240, 215, 180))                                      # muzzle
    c.disc(35, 38, 4, DARK)
    c.disc(55, 38, 4, DARK)
    c.disc(36, 37, 1.2, WHITE)
    c.disc(56, 37, 1.2, WHITE)
    c.polygon([(38, 52), (52, 52), (45, 59)], DARK)                          # nose
    c.line(45, 59, 45, 64, DARK)
    c.line(45, 64, 39, 68, DARK)
    c.line(45, 64, 51, 68, DARK)
    c.disc(45, 72, 3, (230, 90, 100))                                        # tongue
    return c


def flag_bitmap(colour):
    """A small flag on a pole: the mark the user gives a message in the header lists."""
    c = Canvas(13, 13, WHITE)
    c.rect(2, 1, 2, 12, DARK)
    c.polygon([(3, 1), (11, 1), (9, 3.5), (11, 6), (3, 6)], colour)
    return c


def priority_bitmap(high, strong):
    """An arrow up (high priority) or down (low); the stronger priority has two."""
    c = Canvas(13, 13, WHITE)
    colour = RED if high else BLUE
    xs = [1, 7] if strong else [4]
    for x in xs:
        if high:
            c.polygon([(x, 6), (x + 2.5, 1), (x + 5, 6)], colour)
            c.rect(x + 2, 6, x + 3, 11, colour)
        else:
            c.rect(x + 2, 1, x + 3, 6, colour)
            c.polygon([(x, 6), (x + 5, 6), (x + 2.5, 11)], colour)
    return c


PINK = (235, 120, 190)


def no_flag_bitmap():
    """A bare pole with a cross: take the flag away."""
    c = Canvas(13, 13, WHITE)
    c.rect(2, 1, 2, 12, DARK)
    c.line(5, 2, 11, 8, RED, 2)
    c.line(11, 2, 5, 8, RED, 2)
    return c


def tick_bitmap():
    """The replied mark."""
    c = Canvas(13, 13, WHITE)
    c.line(2, 7, 5, 10, GREEN, 2)
    c.line(5, 10, 11, 2, GREEN, 2)
    return c


def open_bitmap(new):
    """The open button of a list row: a closed envelope for a new message, an open one after."""
    c = Canvas(16, 13, WHITE)
    if new:
        envelope(c, 1, 2, 14, 11, YELLOW, NAVY)
    else:
        c.polygon([(1, 5), (7.5, 0), (14, 5)], PALE)
        envelope(c, 1, 5, 14, 12, WHITE, GREY)
    return c


def small_button_bitmap():
    """The open button of the outbox and sent lists."""
    c = Canvas(16, 13, WHITE)
    c.rect(2, 2, 13, 10, LIGHT)
    c.frame(2, 2, 13, 10, DARK)
    c.polygon([(6, 4), (10, 6), (6, 8)], NAVY)
    return c


def progress_bar_bitmap(tenths):
    """The progress bar: a sunken trough filled from the left, one step per ten per cent."""
    c = Canvas(150, 16, WHITE)
    c.rect(0, 0, 149, 15, LIGHT)
    fill = round(148 * tenths / 10)
    for y in range(1, 15):
        k = abs(y - 7.5) / 7.5
        shade = tuple(int(ch + (255 - ch) * 0.45 * (1 - k)) for ch in GREEN)
        if fill > 0:
            c.rect(1, y, fill, y, shade)
    for x in range(15, 149, 15):
        c.rect(x, 1, x, 14, GREY if x > fill else WHITE)
    c.frame(0, 0, 149, 15, DARK)
    return c


def watch_state_bitmap(text, lamp):
    """The mail watch's status picture: a lamp and what the watch is doing."""
    c = Canvas(120, 16, PALE)
    c.frame(0, 0, 119, 15, NAVY)
    c.disc(9, 7.5, 4.5, lamp)
    c.text(20, 4, text, NAVY)
    return c


BITMAPS = {
    "checking.bmp": lambda: watch_state_bitmap("CHECKING...", GREEN),
    "pause.bmp": lambda: watch_state_bitmap("PAUSE", ORANGE),
    "star.bmp": star_bitmap,
    "prihi1.bmp": lambda: priority_bitmap(True, True),
    "prihi2.bmp": lambda: priority_bitmap(True, False),
    "prilo4.bmp": lambda: priority_bitmap(False, False),
    "prilo5.bmp": lambda: priority_bitmap(False, True),
    "flagred.bmp": lambda: flag_bitmap(RED),
    "flaggreen.bmp": lambda: flag_bitmap(GREEN),
    "flagblue.bmp": lambda: flag_bitmap(BLUE),
    "flagyellow.bmp": lambda: flag_bitmap(YELLOW),
    "flagpink.bmp": lambda: flag_bitmap(PINK),
    "flagblack.bmp": lambda: flag_bitmap(BLACK),
    "flagnone.bmp": no_flag_bitmap,
    "tick.bmp": tick_bitmap,
    "open.bmp": lambda: open_bitmap(False),
    "opennow.bmp": lambda: open_bitmap(True),
    "buttons.bmp": small_button_bitmap,
    "green.bmp": lambda: lamp_bitmap(GREEN),
    "red.bmp": lambda: lamp_bitmap(RED),
    "ombg.bmp": lambda: background_bitmap(240, 160, "OSTRA MAIL"),
    "ombg2.bmp": lambda: background_bitmap(240, 80, "OSTRA MAIL"),
    "dog.bmp": dog_bitmap,
}


# ---------------------------------------------------------------- the preview window's buttons (32 x 32)

def cross(c):
    c.line(19, 19, 29, 29, RED, 3)
    c.line(29, 19, 19, 29, RED, 3)


def draw_done_flag(c):
    c.rect(7, 3, 9, 29, DARK)
    c.polygon([(10, 3), (27, 3), (22, 9), (27, 15), (10, 15)], GREEN)


def draw_bin(c):
    c.rect(7, 9, 24, 29, GREY)
    c.frame(7, 9, 24, 29, DARK)
    c.rect(5, 6, 26, 8, DARK)
    c.rect(13, 3, 18, 5, DARK)
    for x in (11, 15, 19):
        c.rect(x, 12, x + 1, 26, DARK)


def draw_disk(c):
    c.rect(4, 4, 27, 27, NAVY)
    c.rect(9, 4, 22, 12, LIGHT)
    c.rect(18, 6, 20, 10, NAVY)
    c.rect(8, 17, 23, 27, WHITE)


def draw_printer(c):
    c.rect(9, 3, 22, 12, WHITE)
    c.frame(9, 3, 22, 12, GREY)
    c.rect(3, 12, 28, 23, GREY)
    c.frame(3, 12, 28, 23, DARK)
    c.rect(9, 19, 22, 29, WHITE)
    c.frame(9, 19, 22, 29, GREY)
    c.disc(24, 15, 1.5, GREEN)


def draw_folder(c):
    c.rect(3, 7, 13, 10, ORANGE)
    c.rect(3, 10, 28, 26, YELLOW)
    c.frame(3, 10, 28, 26, BROWN)


def draw_font(c):
    c.text(16 - Canvas.text_width("A", 3) // 2, 6, "A", NAVY, 3)


def button_bitmap(draw):
    c = Canvas(32, 32)
    draw(c)
    return c


PREVIEW_BUTTONS = {
    "flag.bmp": draw_done_flag,
    "browser3.bmp": draw_view,
    "oe.bmp": lambda c: envelope(c, 3, 8, 28, 24),
    "source3.bmp": lambda c: (page(c), text_lines(c, 9, 22, range(8, 27, 5), NAVY)),
    "back2.bmp": draw_move_up,
    "fward2.bmp": draw_move_down,
    "backdel2.bmp": lambda c: (draw_move_up(c), cross(c)),
    "fwarddel2.bmp": lambda c: (draw_move_down(c), cross(c)),
    "bin.bmp": draw_bin,
    "reply3.bmp": draw_reply,
    "attach2.bmp": draw_forward,
    "savedisk2.bmp": draw_disk,
    "printer.bmp": draw_printer,
    "explorer.bmp": draw_folder,
    "font2.bmp": draw_font,
    "notepad.bmp": draw_notes,
}
for _name, _draw in PREVIEW_BUTTONS.items():
    BITMAPS[_name] = (lambda d: lambda: button_bitmap(d))(_draw)

for _tenths in range(11):
    BITMAPS["bar%03d.bmp" % (10 * _tenths)] = (lambda t: lambda: progress_bar_bitmap(t))(_tenths)

# ---------------------------------------------------------------- the program's own themes

# Where the shipped theme file says its files lie; the program moves every path under
# "\om_data\" onto its own folder when it loads a theme.
SHIPPED_FOLDER = "C:\\Program Files\\Ostra Mail VOVU\\"


def colorref(rgb):
    r, g, b = rgb
    return r | (g << 8) | (b << 16)


import math


def sea_tile():
    """Waves: light bands with darker crests, tiling both ways."""
    c = Canvas(96, 96, (214, 236, 250))
    for band in range(4):
        y0 = band * 24
        for x in range(96):
            crest = y0 + 12 + round(4 * math.sin(2 * math.pi * x / 48))
            c.rect(x, crest, x, crest + 1, (120, 180, 225))
            c.set(x, crest + 3, (170, 210, 240))
    return c


def autumn_tile():
    """Paper with scattered leaves."""
    c = Canvas(120, 120, PAPER)
    for (x, y, colour) in [(18, 20, ORANGE), (80, 34, BROWN), (44, 76, RED), (100, 96, ORANGE), (12, 104, YELLOW)]:
        c.disc(x, y, 7, colour)
        c.line(x - 6, y + 6, x + 6, y - 6, BROWN)
    return c


def night_tile():
    """A dark sky with stars."""
    c = Canvas(80, 80, (16, 24, 56))
    for (x, y, r) in [(10, 12, 1), (50, 8, 2), (70, 40, 1), (28, 52, 2), (60, 70, 1), (6, 70, 1)]:
        c.disc(x, y, r, (250, 240, 180))
    return c


SHIPPED_THEMES = [
    # name, category, stationery file, tile, text colour, background, border width, font, style, sound
    ("Sea Breeze", "Nature", "sea breeze.bmp", sea_tile, NAVY, (214, 236, 250), "6", "Verdana", 0, True),
    ("Autumn Paper", "Seasons", "autumn paper.bmp", autumn_tile, BROWN, PAPER, "0", "Georgia", 2, False),
    ("Night Sky", "Nature", "night sky.bmp", night_tile, (250, 240, 180), (16, 24, 56), "3", "Arial", 1, False),
]


def theme_line(name, category, stationery, text, background, border, face, style, sound):
    q = lambda t: '"%s"' % t
    data = SHIPPED_FOLDER + "om_Data\\"
    fields = [
        q(name), q(category), q(data + "OM_Stationery\\" + stationery), q("3"), q("0"), q("0"),
        q("60"), q("60"), q("20"), q("0"), q(face), str(colorref(text)), str(colorref(background)),
        q(face), str(colorref(text)), str(colorref(background)), q(""), q("2"), q(""), q("1"),
        q(data + "OM_Sounds\\chime.wav" if sound else ""), q("1"), q(data + "OM_MailMe"), q(""), q(""),
        "0", "0", q("1"), "0", "0", "0", str(colorref(text)), str(colorref(background)),
        str(colorref(text)), "12", str(style), "11", "2", q(border), q("L"), q("0"), "0", q(""),
    ]
    assert len(fields) == 43
    return ",".join(fields)


def chime_wav():
    """Half a second of a fading two-note chime, 8 kHz 8-bit mono."""
    rate, samples = 8000, 4000
    data = bytes(int(128 + 90 * math.exp(-4 * i / samples) *
                     math.sin(2 * math.pi * (880 if i < samples // 2 else 660) * i / rate)) for i in range(samples))
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8) + b"data" + struct.pack("<I", len(data)) + data)


def thumbnail(tile, text_colour, label):
    """A small page of the theme: its stationery, a few text lines and the name's initials."""
    c = Canvas(64, 48, WHITE)
    for y in range(48):
        for x in range(64):
            c.set(x, y, tile.pixels[y % tile.height][x % tile.width][:3])
    for y in (30, 36, 42):
        c.rect(8, y, 50, y + 1, text_colour)
    c.text(8, 8, label, text_colour, 2)
    return c


def write_themes(folder):
    def put(relative, data):
        path = os.path.join(folder, *relative.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)

    lines = []
    for name, category, stationery, draw, text, background, border, face, style, sound in SHIPPED_THEMES:
        tile = draw()
        put("OM_Data/OM_Stationery/" + stationery, bmp_bytes(tile))
        put("OM_Data/OM_System/ThemePics/%s.bmp" % name, bmp_bytes(thumbnail(tile, text, {"Night Sky": "M"}.get(name, name[0]))))
        lines.append(theme_line(name, category, stationery, text, background, border, face, style, sound))
    blank = Canvas(8, 8, WHITE)
    put("OM_Data/OM_System/ThemePics/Default.bmp", bmp_bytes(thumbnail(blank, NAVY, "O")))
    put("OM_Data/OM_System/ThemePics/Plain Text.bmp", bmp_bytes(thumbnail(blank, BLACK, "T")))
    put("OM_Data/OM_Sounds/chime.wav", chime_wav())
    put("om-theme.dat", "".join(line + "\r\n" for line in lines).encode("latin-1"))


# The browser view's small buttons: green arrows to move, red arrows to delete and move, the bin.
def arrow_left(c, colour):
    c.polygon([(11, 7), (11, 25), (2, 16)], colour)
    c.rect(11, 13, 19, 18, colour)


def arrow_right(c, colour):
    c.polygon([(20, 7), (20, 25), (29, 16)], colour)
    c.rect(12, 13, 20, 18, colour)


ICONS.update({
    116: lambda c: arrow_up(c, RED),
    117: lambda c: arrow_down(c, RED),
    118: lambda c: arrow_up(c, GREEN),
    119: lambda c: arrow_down(c, GREEN),
    120: lambda c: arrow_left(c, GREEN),
    121: lambda c: arrow_right(c, GREEN),
    124: draw_bin,
})


# ---------------------------------------------------------------- smileys (animated GIF89a)

def lzw_bytes(indices, min_code_size):
    """GIF's variable-length LZW of a list of colour indices, as the data sub-blocks."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    table = {(i,): i for i in range(clear)}
    next_code, width = end + 1, min_code_size + 1
    bits, nbits, out = 0, 0, bytearray()

    def put(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    put(clear)
    run = ()
    for index in indices:
        longer = run + (index,)
        if longer in table:
            run = longer
            continue
        put(table[run])
        if next_code < 4096:
            table[longer] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            put(clear)
            table = {(i,): i for i in range(clear)}
            next_code, width = end + 1, min_code_size + 1
        run = (index,)
    if run:
        put(table[run])
    put(end)
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks) + b"\x00"


def gif_bytes(frames, delay):
    """An animated GIF89a that loops forever: every frame whole, transparent where the canvas is."""
    width, height = frames[0].width, frames[0].height
    colours = sorted({p[:3] for f in frames for row in f.pixels for p in row if p[3] >= 128})
    size_bits = max(1, (len(colours)).bit_length())
    assert len(colours) < 256
    palette = [(0, 0, 0)] + colours + [(0, 0, 0)] * ((1 << size_bits) - 1 - len(colours))
    index = {c: i + 1 for i, c in enumerate(colours)}
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (size_bits - 1), 0, 0))
    for c in palette:
        out += bytes(c)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop count 0: endless
    for f in frames:
        out += b"\x21\xF9\x04" + struct.pack("<BHB", 0x09, delay, 0) + b"\x00"  # restore to background, index 0 clear
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        pixels = [index[p[:3]] if p[3] >= 128 else 0 for row in f.pixels for p in row]
        min_code = max(2, size_bits)
        out += bytes([min_code]) + lzw_bytes(pixels, min_code)
    return bytes(out + b"\x3B")


FACE = (250, 205, 40)
FACE_EDGE = (190, 120, 20)
FEATURE = (70, 40, 20)
TEAR = (90, 160, 240)
LIPS = (215, 50, 60)


def face(c, cx=16, cy=16, r=14.5):
    c.disc(cx, cy, r, FACE_EDGE)
    c.disc(cx, cy, r - 1.2, FACE)


def eyes(c, cx=16, cy=16, left_open=True, right_open=True):
    for x, opened in ((cx - 5, left_open), (cx + 5, right_open)):
        if opened:
            c.rect(int(x) - 1, cy - 7, int(x), cy - 3, FEATURE)
        else:
            c.rect(int(x) - 2, cy - 4, int(x) + 1, cy - 4, FEATURE)


def smile(c, cx, cy, depth, colour=FEATURE):
    for x in range(-7, 8):
        y = depth * (1 - (x / 7.5) ** 2)
        c.rect(cx + x, int(round(cy + y)), cx + x, int(round(cy + y)) + 1, colour)


def smiley_laugh(i):
    c = Canvas(32, 32)
    face(c)
    eyes(c)
    opening = [2, 3, 4, 5, 5, 4, 3, 2][i]
    c.polygon([(9, 19), (23, 19), (20, 19 + opening + 2), (12, 19 + opening + 2)], FEATURE)
    c.rect(12, 19, 20, 20, (255, 255, 255))
    return c


def smiley_sad(i):
    c = Canvas(32, 32)
    face(c, cy=16 + [0, 1, 1, 1, 0][i])
    eyes(c, cy=16 + [0, 1, 1, 1, 0][i])
    smile(c, 16, 25 + [0, 1, 1, 1, 0][i], -3)
    return c


def smiley_cry(i):
    c = Canvas(32, 32)
    face(c)
    eyes(c)
    smile(c, 16, 26, -3)
    for x, start in ((11, 0), (21, 11)):
        y = 13 + (i + start) % 22 * 17 // 22
        c.disc(x, y, 1.6, TEAR)
    return c


def smiley_kiss(i):
    c = Canvas(40, 40)
    face(c, 18, 20, 16.5)
    eyes(c, 18, 20)
    c.disc(18, 29, 2.6, LIPS)
    c.disc(18, 29, 1.0, FEATURE)
    heart = 2 + i // 2
    hx, hy = 28 + i // 2, 22 - i * 2
    c.disc(hx - heart / 2, hy, heart / 2 + 0.5, LIPS)
    c.disc(hx + heart / 2, hy, heart / 2 + 0.5, LIPS)
    c.polygon([(hx - heart - 0.5, hy + 0.5), (hx + heart + 0.5, hy + 0.5), (hx, hy + heart + 2)], LIPS)
    return c


def smiley_oh(i):
    c = Canvas(32, 32)
    face(c)
    eyes(c)
    r = 1.5 + 3 * (1 - abs(i - 7) / 7)
    c.disc(16, 23, r + 1, FEATURE)
    c.disc(16, 23, max(r - 0.5, 0.5), (120, 30, 30))
    return c


def smiley_think(i):
    c = Canvas(37, 32)
    face(c, 15, 17, 13.5)
    eyes(c, 15, 17)
    c.rect(9, 25, 20, 26, FEATURE)
    for k, (x, y, r) in enumerate(((28, 11, 1.2), (31, 7, 1.8), (34, 3, 2.4))):
        if i > k * 2:
            c.disc(x, y, r, (255, 255, 255))
            c.ring(x, y, r + 0.7, 0.7, FEATURE)
    return c


def smiley_tongue(i):
    c = Canvas(32, 32)
    face(c)
    eyes(c)
    c.rect(9, 21, 23, 22, FEATURE)
    length = [0, 1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6, 5, 4, 3, 2, 1, 0, 0][i]
    if length:
        c.rect(13, 22, 19, 22 + length, LIPS)
        c.disc(16, 22 + length, 3, LIPS)
    return c


def smiley_wink(i):
    c = Canvas(32, 32)
    face(c)
    eyes(c, right_open=(i == 0))
    smile(c, 16, 20, 4)
    return c


# name: drawing, frames, tenths of a second... in hundredths per frame
SMILEYS = {
    "cry": (smiley_cry, 22, 8),
    "kiss": (smiley_kiss, 9, 15),
    "laugh": (smiley_laugh, 8, 10),
    "oh": (smiley_oh, 15, 8),
    "sad": (smiley_sad, 5, 30),
    "think": (smiley_think, 8, 30),
    "tongue": (smiley_tongue, 19, 8),
    "wink": (smiley_wink, 2, 80),
}


def smiley_gif(name):
    draw, count, delay = SMILEYS[name]
    return gif_bytes([draw(i) for i in range(count)], delay)


def smiley_source(pictures):
    """The C++ source that holds the pictures' bytes (send/smiley_pictures.h declares them)."""
    lines = ["// Drawn by resources/make_resources.py at build time; do not edit.",
             '#include "send/smiley_pictures.h"', "", "namespace {"]
    for name, data in pictures:
        lines.append("const unsigned char k%s[%d] = {" % (name.capitalize(), len(data)))
        for i in range(0, len(data), 20):
            lines.append("    " + ",".join(str(b) for b in data[i:i + 20]) + ",")
        lines.append("};")
    lines += ["}  // namespace", "", "const BuiltInPicture BuiltInSmileyPictures[SmileyPictureCount] = {"]
    lines += ["    {k%s, sizeof k%s}," % (name.capitalize(), name.capitalize()) for name, _ in pictures]
    lines += ["};", ""]
    return "\n".join(lines).encode("ascii")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--themes":
        write_themes(sys.argv[2])
        return
    if len(sys.argv) != 2:
        sys.exit("usage: make_resources.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)

    def write(name, data):
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)

    for number, draw in ICONS.items():
        big = Canvas(32, 32)
        draw(big)
        write("icon%d.ico" % number, ico_bytes([big.half(), big]))
    for day in range(1, 32):
        write("icon%d.ico" % (300 + day), ico_bytes([calendar_page(16, day), calendar_page(32, day)]))
    for name, make in BITMAPS.items():
        write(name, bmp_bytes(make()))
    pictures = [(name, smiley_gif(name)) for name in SMILEYS]
    for name, data in pictures:
        write("om-smiley%s.gif" % name, data)
    write("smiley_pictures_data.cpp", smiley_source(pictures))


if __name__ == '__main__':
    main()
