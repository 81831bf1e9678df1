#!/usr/bin/env python3
"""Draws Orvanta's skin pictures and writes its four window layouts.

Run from anywhere:

    python3 tools/make_artwork.py            # writes into this repository
    python3 tools/make_artwork.py --root DIR # writes into DIR/resources/...

Outputs: resources/skin/*.png, resources/skin/bg.bmp, the layout files
resources/skin/*.xml, the application icon resources/icon/orvanta.ico, and
resources/SkinNames.h: the control names and window sizes the code and the tests
take from the layouts, so that no other file spells them.

This script is the one source of all of these: change the skin here and run it
again, never by hand in its outputs (tools/check_artwork.py --compare, which
./test.sh runs, fails when an output differs from what this script makes).

Needs Debian's python3-pil and python3-numpy, the WenQuanYi Micro Hei font
(fonts-wqy-microhei) for the Chinese captions and Linux Libertine
(fonts-linuxlibertine) for the logo lettering.

Every run gives the same bytes: the noise comes from fixed seeds and no
picture carries a timestamp. tools/check_artwork.py checks the results.
"""

import os
import struct
import sys

try:
    import numpy as np
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    # A python3 from pyenv or a venv does not see Debian's packages; the
    # system interpreter does.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
LOGO_FONT = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RB.otf"

# ---------------------------------------------------------------------------
# Small raster toolkit. Canvases are float32 arrays (h, w, 4) holding
# premultiplied RGBA in 0..1; masks are float32 arrays (h, w) in 0..1.
# ---------------------------------------------------------------------------


def hexrgb(s):
    s = s.lstrip("#")
    return np.array([int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4)], dtype=np.float32)


def clamp01(a):
    return np.clip(a, 0.0, 1.0)


def smoothstep(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


# The scale a picture is drawn at: 1 for the shipped pictures, 2 for their @2x
# variants (main() draws every picture at both). Every function below takes its
# coordinates, sizes, radii and blurs at 100 % and draws at S, so the same shapes
# come out sharp at either size; only the pixel-exact details (hairlines, corner
# tables, single-pixel lights) say how they grow.
S = 1


def canvas(w, h):
    return np.zeros((h * S, w * S, 4), dtype=np.float32)


def full(w, h):
    return np.ones((h * S, w * S), np.float32)


def zeros(w, h):
    return np.zeros((h * S, w * S), np.float32)


def grid(w, h):
    """(yy, xx): the centre of every pixel drawn, in 100 % coordinates."""
    yy, xx = np.mgrid[0:h * S, 0:w * S].astype(np.float32)
    if S != 1:
        yy = (yy + 0.5) / S - 0.5
        xx = (xx + 0.5) / S - 0.5
    return yy, xx


def axis(n):
    """The 100 % coordinate of every column drawn along a row n long."""
    x = np.arange(n * S, dtype=np.float32)
    return x if S == 1 else (x + 0.5) / S - 0.5


def size_of(cv):
    """A canvas's size at 100 %."""
    return cv.shape[1] // S, cv.shape[0] // S


def layer(rgb, alpha):
    """A premultiplied layer from a colour (3-vector or (h, w, 3) array) and a mask."""
    alpha = clamp01(np.asarray(alpha, dtype=np.float32))
    rgb = np.asarray(rgb, dtype=np.float32)
    if rgb.ndim == 1:
        rgb = np.broadcast_to(rgb, alpha.shape + (3,))
    out = np.empty(alpha.shape + (4,), dtype=np.float32)
    out[..., :3] = clamp01(rgb) * alpha[..., None]
    out[..., 3] = alpha
    return out


def over(dst, src):
    """Source-over in place: dst = src + dst * (1 - src.alpha)."""
    dst *= (1.0 - src[..., 3:4])
    dst += src
    return dst


def paint(dst, rgb, alpha):
    return over(dst, layer(rgb, alpha))


def add_light(dst, rgb, amount):
    """Additive light on the colour channels where the canvas is covered."""
    rgb = np.asarray(rgb, dtype=np.float32)
    dst[..., :3] = np.minimum(dst[..., :3] + rgb * amount[..., None] * dst[..., 3:4], dst[..., 3:4])
    return dst


def gradient(stops, t):
    """Colour ramp: stops is a list of (position, '#rrggbb'); t any array in 0..1."""
    t = clamp01(np.asarray(t, dtype=np.float32))
    pos = np.array([p for p, _ in stops], dtype=np.float32)
    cols = np.stack([hexrgb(c) for _, c in stops])
    out = np.empty(t.shape + (3,), dtype=np.float32)
    for ch in range(3):
        out[..., ch] = np.interp(t, pos, cols[:, ch])
    return out


def box_blur_axis(a, r, axis):
    if r <= 0:
        return a
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="edge")
    c = np.cumsum(p, axis=axis, dtype=np.float64)
    n = a.shape[axis]
    hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return ((hi - lo) / (2 * r + 1)).astype(np.float32)


def blur(a, sigma):
    """Gaussian-like blur from three box passes; works on masks and canvases."""
    sigma = sigma * S
    if sigma <= 0:
        return a.astype(np.float32)
    r = max(1, int(round((np.sqrt(12.0 * sigma * sigma / 3.0 + 1.0) - 1.0) / 2.0)))
    out = a.astype(np.float32)
    for _ in range(3):
        out = box_blur_axis(out, r, 0)
        out = box_blur_axis(out, r, 1)
    return out


def shift(a, dx, dy):
    """Moves a mask or canvas by whole pixels, filling with zeros."""
    dx, dy = int(dx * S), int(dy * S)
    out = np.zeros_like(a)
    h, w = a.shape[:2]
    xs0, xs1 = max(0, -dx), min(w, w - dx)
    ys0, ys1 = max(0, -dy), min(h, h - dy)
    if xs0 < xs1 and ys0 < ys1:
        out[ys0 + dy:ys1 + dy, xs0 + dx:xs1 + dx] = a[ys0:ys1, xs0:xs1]
    return out


def shape(w, h, draw_fn, ss=4):
    """Anti-aliased mask: draw_fn(draw, s) draws in white on an ss-times canvas."""
    img = Image.new("L", (w * S * ss, h * S * ss), 0)
    draw_fn(ImageDraw.Draw(img), ss * S)
    img = img.resize((w * S, h * S), Image.BOX)
    return np.asarray(img, dtype=np.float32) / 255.0


def rrect(w, h, box, radius, ss=4):
    x0, y0, x1, y1 = box
    return shape(w, h, lambda d, s: d.rounded_rectangle(
        [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=radius * s, fill=255), ss)


def polygon(w, h, pts, ss=4):
    return shape(w, h, lambda d, s: d.polygon([(x * s, y * s) for x, y in pts], fill=255), ss)


def ellipse(w, h, cx, cy, rx, ry, ss=4):
    return shape(w, h, lambda d, s: d.ellipse(
        [(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s], fill=255), ss)


def _resize(a, w, h):
    return np.asarray(Image.fromarray(a.astype(np.float32), "F").resize((w, h), Image.BICUBIC), dtype=np.float32)


def resize_f(a, w, h):
    """A drawn array brought to the size a w x h picture is drawn at."""
    return _resize(a, w * S, h * S)


def fbm(w, h, seed, cell=64.0, octaves=5, gain=0.5):
    """Fractal value noise in 0..1, reproducible from its seed."""
    rng = np.random.default_rng(seed)
    W, H = w * S, h * S
    total = np.zeros((H, W), dtype=np.float32)
    amp, norm, c = 1.0, 0.0, float(cell)
    for _ in range(octaves):
        gw, gh = int(w / c) + 3, int(h / c) + 3
        cells = rng.random((gh, gw), dtype=np.float32)
        big = _resize(cells, int(round(gw * c * S)), int(round(gh * c * S)))
        ox = int(rng.integers(0, max(1, big.shape[1] - W)))
        oy = int(rng.integers(0, max(1, big.shape[0] - H)))
        total += amp * big[oy:oy + H, ox:ox + W]
        norm += amp
        amp *= gain
        c = max(c / 2.0, 1.0)
    total /= norm
    lo, hi = float(total.min()), float(total.max())
    return (total - lo) / max(hi - lo, 1e-6)


def fbm1d(n, seed, cell=64.0, octaves=6, gain=0.55):
    return fbm(n, 4, seed, cell, octaves, gain)[S]


def bevel(mask, radius, strength=6.0, light=(-0.55, -0.7, 0.45)):
    """Lambert shading of the mask seen as a blurred height field; flat areas give 0."""
    hgt = blur(mask, radius)
    gy, gx = np.gradient(hgt)
    gy, gx = gy * S, gx * S  # slopes per 100 % pixel
    nx, ny, nz = -gx * strength * radius, -gy * strength * radius, np.ones_like(hgt)
    inv = 1.0 / np.sqrt(nx * nx + ny * ny + nz * nz)
    lx, ly, lz = light
    ln = 1.0 / np.sqrt(lx * lx + ly * ly + lz * lz)
    d = (nx * lx + ny * ly + nz * lz) * inv * ln
    return d - lz * ln


def to_rgba8(cv):
    """Premultiplied float canvas to straight 8-bit RGBA (no opaque magenta)."""
    a = clamp01(cv[..., 3])
    rgb = np.where(a[..., None] > 1e-6, cv[..., :3] / np.maximum(a[..., None], 1e-6), 0.0)
    out = np.empty(cv.shape, dtype=np.uint8)
    out[..., :3] = np.round(clamp01(rgb) * 255.0).astype(np.uint8)
    out[..., 3] = np.round(a * 255.0).astype(np.uint8)
    out[out[..., 3] == 0, :3] = 0
    # The skin masks 0xFFFF00FF out of the backgrounds; keep every picture clear of it.
    magenta = (out[..., 0] == 255) & (out[..., 1] == 0) & (out[..., 2] == 255) & (out[..., 3] == 255)
    out[magenta, 2] = 254
    return out


def save_png(path, cv_or_u8):
    arr = cv_or_u8 if cv_or_u8.dtype == np.uint8 else to_rgba8(cv_or_u8)
    Image.fromarray(arr, "RGBA").save(path, format="PNG", optimize=False, compress_level=9)


def save_photo(path, cv):
    """A large painted picture as a photograph: its colour a JPEG at `path` (".jpg"),
    its alpha a grey PNG beside it ("-alpha.png"), at a third of one PNG's size.
    Under the see-through parts the colour carries on from the nearest painted
    pixels, so the JPEG's blur across an edge keeps the edge's colour instead of
    darkening it."""
    a = clamp01(cv[..., 3])
    prem = cv[..., :3]
    colour = np.where(a[..., None] > 1e-6, prem / np.maximum(a[..., None], 1e-6), 0.0)
    filled = a > 1e-6
    for sigma in (2.0, 6.0, 18.0, 54.0, 160.0):  # in pixels as drawn
        weight = blur(a, sigma / S)
        spread = blur(prem, sigma / S) / np.maximum(weight[..., None], 1e-6)
        newly = ~filled & (weight > 1e-4)
        colour[newly] = spread[newly]
        filled |= newly
    rgb = np.round(clamp01(colour) * 255.0).astype(np.uint8)
    Image.fromarray(rgb, "RGB").save(path, format="JPEG", quality=90, subsampling=0, optimize=True)
    alpha = np.round(a * 255.0).astype(np.uint8)
    Image.fromarray(alpha, "L").save(path[:-4] + "-alpha.png", format="PNG", optimize=False, compress_level=9)


# ---------------------------------------------------------------------------
# Text
# ---------------------------------------------------------------------------

_font_cache = {}


def font(path, size, index=0):
    """The font at `size` pixels (100 %), as drawn at S."""
    key = (path, size * S, index)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(path, size * S, index=index)
    return _font_cache[key]


def _text_mask_at(w, h, x, y, text, fnt, stroke=0):
    """Text drawn with its origin at pixel (x, y) of the picture as drawn."""
    img = Image.new("L", (w * S, h * S), 0)
    ImageDraw.Draw(img).text((x, y), text, font=fnt, fill=255, stroke_width=stroke * S, stroke_fill=255)
    return np.asarray(img, dtype=np.float32) / 255.0


def text_mask(w, h, x, y, text, fnt, stroke=0):
    return _text_mask_at(w, h, x * S, y * S, text, fnt, stroke)


def centered_text_mask(w, h, text, fnt, dx=0, dy=0, box=None):
    """Caption mask with its ink centred in box (x0, y0, x1, y1), default the whole face."""
    x0, y0, x1, y1 = box or (0, 0, w, h)
    l, t, r, b = fnt.getbbox(text)
    x = ((x0 + x1) * S - (r - l)) // 2 - l + dx * S
    y = ((y0 + y1) * S - (b - t)) // 2 - t + dy * S
    return _text_mask_at(w, h, x, y, text, fnt)


# ---------------------------------------------------------------------------
# Colours of the client
# ---------------------------------------------------------------------------

GOLD_RAMP = [(0.0, "#3a2408"), (0.22, "#7a5218"), (0.45, "#b98a34"), (0.68, "#e6c068"),
             (0.86, "#f8e2a0"), (1.0, "#fffbe8")]


def gold(t):
    return gradient(GOLD_RAMP, t)


def metal_ring(w, h, outer, inner, bevel_r=1.6, base=0.58, strength=0.55):
    """Gold ring between two masks, lit from the upper left. Returns (rgb, alpha)."""
    ring = clamp01(outer - inner)
    shade = bevel(ring, bevel_r)
    yy = grid(w, h)[0] / max(h - 1, 1)
    t = base + strength * shade * 1.6 + 0.12 * (0.5 - yy)
    return gold(t), ring


# ---------------------------------------------------------------------------
# The login window background, 1158 x 730
# ---------------------------------------------------------------------------

LOGIN_W, LOGIN_H = 1158, 730
WEB_RECT = (570, 275, 1052, 640)          # where the login page sits over the picture
MIN_RECT = (933, 218, 980, 268)           # the login window's minimize button
CLOSE_RECT = (981, 218, 1041, 268)        # and its close button
FRAME_RECT = (554, 202, 1068, 656)        # the gold frame around the page and buttons


def ridge_mask(w, h, ridge):
    """Mask of everything below a ridge line y = ridge[x], with a soft one-pixel edge."""
    yy = grid(w, h)[0]
    # one drawn pixel of softness at any scale
    return clamp01((yy - ridge[None, :]) * S + 0.5)


def mountain_layer(cv, ridge, seed, top_col, low_col, lit_col, snow_col, haze, snow_depth, depth_fade):
    w, h = size_of(cv)
    yy, xx = grid(w, h)
    m = ridge_mask(w, h, ridge)
    below = yy - ridge[None, :]
    # Facets: the slope of a smoothed ridge, carried down the face with a wobble,
    # decides which side of a peak faces the moon.
    sm = blur(np.tile(ridge, (3, 1)), 9.0)[1]
    slope = np.gradient(sm) * S
    warp = (fbm(w, h, seed, cell=24, octaves=4) - 0.5) * 28.0
    xi = np.clip(np.round((xx + warp - below * 0.45 + 0.5) * S - 0.5), 0, w * S - 1).astype(np.int32)
    lit = smoothstep(0.05, -0.35, slope[xi])
    t = clamp01(below / depth_fade)
    col = gradient([(0.0, top_col), (1.0, low_col)], t)
    col = col * (0.72 + 0.28 * lit[..., None])
    col = col * (1.0 - 0.4 * lit[..., None]) + hexrgb(lit_col) * 0.4 * lit[..., None]
    tex = fbm(w, h, seed + 1, cell=10, octaves=3)
    col *= (0.9 + 0.2 * tex)[..., None]
    snow = smoothstep(snow_depth * (0.6 + 0.8 * tex) + 1e-3, 0.0, below) * (0.35 + 0.65 * lit)
    col = col * (1 - snow[..., None]) + hexrgb(snow_col) * snow[..., None]
    hz = clamp01(haze * (0.5 + t))
    col = col * (1 - hz[..., None]) + hexrgb("#5d7fae") * hz[..., None]
    paint(cv, col, m)
    return m


def make_ridge(w, seed, base, amp, peaks, cell=48.0):
    n = fbm1d(w, seed, cell=cell, octaves=6)
    ridge = base - amp * (n - 0.5)
    x = axis(w)
    for px, py, spread in peaks:
        peak = py + np.abs(x - px) * spread + (n - 0.5) * amp * 0.5
        ridge = np.minimum(ridge, peak)
    return ridge.astype(np.float32)


def castle_mask(w, h):
    """Silhouette of the citadel on its cliff, and its lit windows."""
    def draw(d, s):
        def poly(pts):
            d.polygon([(x * s, y * s) for x, y in pts], fill=255)

        def rect(x0, y0, x1, y1):
            d.rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=255)

        def tower(cx, wd, top, roof, flare=3, needle=0):
            rect(cx - wd / 2, top, cx + wd / 2, 470)
            poly([(cx - wd / 2 - flare, top + 2), (cx + wd / 2 + flare, top + 2), (cx, roof)])
            rect(cx - wd / 2 - flare, top, cx + wd / 2 + flare, top + 5)
            if needle:
                rect(cx - 1, roof - needle, cx + 1, roof + 4)

        def battlement(x0, x1, y, merlon=7):
            rect(x0, y, x1, 480)
            x = x0
            while x + merlon <= x1:
                rect(x, y - 6, x + merlon - 2, y)
                x += merlon + 3

        # the rock under the castle
        poly([(95, 560), (130, 470), (165, 452), (205, 440), (300, 432), (420, 436), (470, 450),
              (505, 478), (532, 520), (548, 560)])
        battlement(175, 470, 392)
        battlement(228, 420, 338, 6)
        tower(208, 26, 318, 268, needle=10)
        tower(440, 26, 322, 276, needle=8)
        tower(262, 30, 250, 196, needle=12)
        tower(386, 34, 236, 172, needle=14)
        rect(282, 292, 366, 340)
        poly([(276, 296), (372, 296), (324, 248)])
        tower(324, 44, 150, 62, flare=4, needle=26)
        # flags
        poly([(324, 36), (346, 42), (324, 47)])
        poly([(386, 158), (402, 163), (386, 167)])

    sil = shape(w, h, draw)
    rng = np.random.default_rng(7)
    win = zeros(w, h)
    for cx, x0, x1, y0, y1 in ((324, 308, 340, 170, 290), (262, 252, 272, 262, 320), (386, 374, 398, 250, 320),
                               (208, 201, 215, 326, 380), (440, 433, 447, 330, 380), (324, 290, 360, 306, 334)):
        for _ in range(3 if x1 - x0 < 20 else 5):
            x = int(rng.integers(x0, x1 - 2))
            y = int(rng.integers(y0, y1 - 4))
            win[y * S:(y + 4) * S, x * S:(x + 2) * S] = 1.0
    for x in range(186, 466, 14):
        if rng.random() < 0.55:
            win[404 * S:408 * S, x * S:(x + 2) * S] = 1.0
    return sil, win * sil


def star_field(w, h, seed, count, region):
    rng = np.random.default_rng(seed)
    x0, y0, x1, y1 = region
    core = zeros(w, h)
    for _ in range(count):
        x = int(rng.integers(x0, x1))
        y = int(rng.integers(y0, y1))
        star = core[y * S:(y + 1) * S, x * S:(x + 1) * S]
        np.maximum(star, float(rng.random()) ** 2.2, out=star)
    halo = blur(core, 1.2) * 6.0
    return clamp01(core * 0.9 + halo)


def sparkle(w, h, cx, cy, size, thick=1.2):
    yy, xx = grid(w, h)
    dx, dy = np.abs(xx - cx), np.abs(yy - cy)
    ray_h = np.exp(-(dy / thick) ** 2) * clamp01(1 - dx / size)
    ray_v = np.exp(-(dx / thick) ** 2) * clamp01(1 - dy / size)
    glow = np.exp(-((dx * dx + dy * dy) / (size * 0.18) ** 2))
    return clamp01(ray_h + ray_v + glow)


def logo_mask(w, h, cx, base_y, letter_px=92, cap_px=124):
    """Mask of 'ORVANTA' with a large initial, centred on cx, standing on base_y."""
    f_cap = font(LOGO_FONT, cap_px)
    f_rest = font(LOGO_FONT, letter_px)
    # laid out in the pixels drawn: the fonts are S times as large
    track = int(letter_px * 0.06) * S
    parts = [("O", f_cap)] + [(ch, f_rest) for ch in "RVANTA"]
    widths = [f.getbbox(ch)[2] - f.getbbox(ch)[0] for ch, f in parts]
    kern = {"AT": -int(letter_px * 0.07) * S, "TA": -int(letter_px * 0.07) * S, "VA": -int(letter_px * 0.1) * S,
            "RV": -int(letter_px * 0.06) * S}
    total = sum(widths) + track * (len(parts) - 1)
    pairs = ["".join(p[0] for p in parts[i:i + 2]) for i in range(len(parts) - 1)]
    total += sum(kern.get(p, 0) for p in pairs)
    x = cx * S - total / 2.0
    img = Image.new("L", (w * S, h * S), 0)
    d = ImageDraw.Draw(img)
    for i, ((ch, f), wd) in enumerate(zip(parts, widths)):
        l = f.getbbox(ch)[0]
        asc = f.getmetrics()[0]
        d.text((int(round(x - l)), base_y * S - asc), ch, font=f, fill=255)
        x += wd + track + (kern.get(pairs[i], 0) if i < len(pairs) else 0)
    mask = np.asarray(img, dtype=np.float32) / 255.0
    return mask


def draw_logo(cv, cx, base_y):
    w, h = size_of(cv)
    m = logo_mask(w, h, cx, base_y)
    ys = np.nonzero(m.max(axis=1) > 0.5)[0]
    xs = np.nonzero(m.max(axis=0) > 0.5)[0]
    top, bot = float(ys[0]) / S, float(ys[-1]) / S
    left, right = int(xs[0]) / S, int(xs[-1]) / S
    # outline, shadow and a warm aura so it reads on the dark rocks
    outline = clamp01(blur(m, 1.6) * 3.2)
    paint(cv, hexrgb("#000000"), shift(blur(outline, 5.0), 0, 7) * 0.75)
    paint(cv, hexrgb("#ffb84a"), blur(outline, 16.0) * 0.45)
    paint(cv, hexrgb("#1a0f04"), outline)
    yy = grid(w, h)[0]
    t = clamp01((yy - top) / max(bot - top, 1.0))
    base = gradient([(0.0, "#fffbe6"), (0.3, "#f6d27a"), (0.5, "#b07a22"), (0.56, "#8a5a16"),
                     (0.75, "#e2ae48"), (1.0, "#fff0b0")], t)
    shade = bevel(m, 2.2, strength=5.0)
    base = base * (1.0 + 0.9 * np.minimum(shade, 0.0))[..., None]
    base = base + np.maximum(shade, 0.0)[..., None] * 1.3
    paint(cv, base, m)
    # a thin bright edge on the upper side of every stroke
    edge = clamp01(m - shift(m, 0, 2)) * 0.5
    add_light(cv, hexrgb("#fff6d8"), edge)
    # ornament under the word: a tapering rule with a diamond in the middle
    ow = (right - left) * 0.5
    oy = bot + 18

    def orn(d, s):
        d.polygon([((cx - ow) * s, oy * s), (cx * s, (oy - 2.2) * s), ((cx + ow) * s, oy * s), (cx * s, (oy + 2.2) * s)], fill=255)
        d.polygon([((cx - 10) * s, oy * s), (cx * s, (oy - 10) * s), ((cx + 10) * s, oy * s), (cx * s, (oy + 10) * s)], fill=255)

    om = shape(w, h, orn)
    paint(cv, hexrgb("#000000"), shift(blur(om, 2.0), 0, 3) * 0.7)
    col, _ = metal_ring(w, h, om, np.zeros_like(om), bevel_r=1.2)
    paint(cv, col, om)
    gem = ellipse(w, h, cx, oy, 4.2, 4.2)
    paint(cv, gradient([(0, "#9fd6ff"), (1, "#1b4fa8")], clamp01((yy - (oy - 4)) / 8)), gem)
    for sx, sy, sz in ((left + (right - left) * 0.06, top + 8, 22), (right - 6, top + 30, 16), (cx, oy, 26)):
        add_light(cv, hexrgb("#fff8e0"), sparkle(w, h, sx, sy, sz) * 0.9)
    return m


def emblem(size, ss=8):
    """The client's emblem: a gold ring on a deep blue gem shield, size x size."""
    s = size / 48.0

    def pts(scale_in=0.0):
        base = [(24, 2.5), (41.5, 8.5), (43.0, 24.0), (36.5, 37.5), (24, 45.5), (11.5, 37.5), (5.0, 24.0), (6.5, 8.5)]
        return [((24 + (x - 24) * (1 - scale_in)) * s, (24 + (y - 24) * (1 - scale_in)) * s) for x, y in base]

    def smooth_shape(poly_pts, rounding):
        m = polygon(size, size, poly_pts, ss)
        return clamp01((blur(m, rounding * s) - 0.5) * 3.0 + 0.5)

    outer = smooth_shape(pts(), 1.2)
    inner = smooth_shape(pts(0.13), 1.0)
    yy, xx = grid(size, size)
    cx = cy = 24 * s
    cv = canvas(size, size)
    col, ring = metal_ring(size, size, outer, inner, bevel_r=1.1 * s, base=0.62, strength=0.6)
    paint(cv, col, outer)
    r = np.sqrt((xx - cx + 5 * s) ** 2 + (yy - cy + 7 * s) ** 2) / (26 * s)
    gem = gradient([(0.0, "#6fb6ff"), (0.35, "#2a6fd6"), (0.75, "#103a8c"), (1.0, "#081c4a")], r)
    # facets: a darker lower half and a diagonal split
    facet = (yy > cy + (xx - cx) * 0.35).astype(np.float32)
    gem *= (1.0 - 0.18 * facet)[..., None]
    paint(cv, gem, inner)
    d = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2)
    ro, ri = 11.5 * s, 6.6 * s
    ring_o = clamp01(ro + 0.5 - d)
    ring_i = clamp01(ri + 0.5 - d)
    paint(cv, hexrgb("#000000"), shift(blur(ring_o, 1.0 * s), 0, max(1, int(round(s)))) * 0.6)
    col, ring = metal_ring(size, size, ring_o, ring_i, bevel_r=1.3 * s, base=0.6, strength=0.7)
    paint(cv, col, ring)
    # highlight on the gem's upper left
    hl = clamp01(1.0 - np.sqrt((xx - 16 * s) ** 2 / (7 * s) ** 2 + (yy - 13 * s) ** 2 / (4 * s) ** 2)) * inner
    add_light(cv, hexrgb("#cfe8ff"), hl * 0.55)
    add_light(cv, hexrgb("#fffbe8"), sparkle(size, size, 31 * s, 15 * s, 6 * s, thick=0.6 * s) * 0.8 * outer)
    return cv


def frame_layers(cv):
    w, h = size_of(cv)
    fx0, fy0, fx1, fy1 = FRAME_RECT
    wx0, wy0, wx1, wy1 = WEB_RECT
    yy, xx = grid(w, h)
    outer = rrect(w, h, FRAME_RECT, 12)
    # crest on top of the frame, centred over the page
    ccx = (fx0 + fx1) / 2.0
    crest = polygon(w, h, [(ccx - 70, fy0 + 2), (ccx - 30, fy0 - 6), (ccx, fy0 - 20), (ccx + 30, fy0 - 6), (ccx + 70, fy0 + 2)])
    body = clamp01(outer + crest)
    paint(cv, hexrgb("#000000"), shift(blur(body, 12.0), 0, 8) * 0.7)
    tex = fbm(w, h, 41, cell=6, octaves=3)
    t = clamp01((yy - fy0) / (fy1 - fy0))
    col = gradient([(0.0, "#223a6a"), (0.12, "#15254a"), (1.0, "#0b1430")], t)
    col *= (0.94 + 0.1 * tex)[..., None]
    paint(cv, col, body)
    # header band sheen
    sheen = clamp01(1.0 - np.abs(yy - (fy0 + 14)) / 22.0) * outer * (yy < wy0 - 4)
    add_light(cv, hexrgb("#5d86c8"), sheen * 0.18)
    # outer gold rim with crest edge
    rim_in = rrect(w, h, (fx0 + 5, fy0 + 5, fx1 - 5, fy1 - 5), 8)
    crest_in = polygon(w, h, [(ccx - 58, fy0 + 6), (ccx - 27, fy0 - 1), (ccx, fy0 - 13), (ccx + 27, fy0 - 1), (ccx + 58, fy0 + 6)])
    rcol, ring = metal_ring(w, h, body, clamp01(rim_in + crest_in), bevel_r=1.6)
    paint(cv, rcol, ring)
    # a dark line just inside the gold so the rim stands out
    dark_in = clamp01(rim_in - rrect(w, h, (fx0 + 6, fy0 + 6, fx1 - 6, fy1 - 6), 7))
    paint(cv, hexrgb("#04070e"), dark_in * 0.8)
    # the opening for the page: gold bead, then a dark inset
    op_out = rrect(w, h, (wx0 - 4, wy0 - 4, wx1 + 4, wy1 + 4), 5)
    op_in = rrect(w, h, (wx0 - 1, wy0 - 1, wx1 + 1, wy1 + 1), 2)
    paint(cv, hexrgb("#000000"), clamp01(blur(op_out, 3.0) * 1.4) * 0.55)
    rcol, ring = metal_ring(w, h, op_out, op_in, bevel_r=1.2, base=0.55)
    paint(cv, rcol, ring)
    web = op_in
    wt = clamp01((yy - wy0) / (wy1 - wy0))
    paint(cv, gradient([(0.0, "#0d1832"), (1.0, "#070d1e")], wt), web)
    # inner shadow along the opening's top and left
    inner_sh = clamp01(web - shift(blur(web, 4.0), 3, 4)) * web
    paint(cv, hexrgb("#000000"), inner_sh * 0.6)
    # header: the emblem and a filigree rule that fades towards the buttons
    em = emblem(40)
    ex, ey = wx0 + 2, (fy0 + wy0) // 2 - 20 - 2
    sub = cv[ey * S:(ey + 40) * S, ex * S:(ex + 40) * S]
    over(sub, em)
    fy = (fy0 + wy0) // 2 - 2
    rule_x0, rule_x1 = ex + 50, MIN_RECT[0] - 22
    fade = clamp01(1.0 - (xx - rule_x0) / (rule_x1 - rule_x0)) * (xx >= rule_x0) * (xx <= rule_x1)
    rule = clamp01(1.0 - np.abs(yy - fy) / 1.0) * fade
    paint(cv, hexrgb("#000000"), shift(rule, 0, 1) * 0.6)
    paint(cv, gold(0.62 + 0.25 * fade), rule)
    for i, dx in enumerate((0, 16, 30)):
        dm = polygon(w, h, [(rule_x0 + 8 + dx, fy - 4 + i), (rule_x0 + 12 + dx - i, fy), (rule_x0 + 8 + dx, fy + 4 - i), (rule_x0 + 4 + dx + i, fy)])
        paint(cv, gold(0.75 - 0.1 * i), dm * (1.0 - i * 0.2))
    # the caption next to the emblem
    cap_f = font(LOGO_FONT, 22)
    cm = text_mask(w, h, ex + 52, fy - 30, "ORVANTA", cap_f)
    cm_sp = text_mask(w, h, ex + 52, fy - 30, "ORVANTA", cap_f, stroke=1)
    paint(cv, hexrgb("#000000"), shift(blur(cm_sp, 1.0), 0, 2) * 0.8)
    paint(cv, gradient([(0.0, "#fff2c0"), (1.0, "#c9953a")], clamp01((yy - (fy - 26)) / 18.0)), cm)
    # corner studs
    for sx, sy in ((fx0 + 3, fy0 + 3), (fx1 - 4, fy0 + 3), (fx0 + 3, fy1 - 4), (fx1 - 4, fy1 - 4)):
        stud = polygon(w, h, [(sx, sy - 9), (sx + 9, sy), (sx, sy + 9), (sx - 9, sy)])
        paint(cv, hexrgb("#000000"), shift(blur(stud, 2.0), 1, 2) * 0.6)
        scol, _ = metal_ring(w, h, stud, np.zeros_like(stud), bevel_r=1.5, base=0.62)
        paint(cv, scol, stud)
    gem = ellipse(w, h, ccx, fy0 - 4, 6.5, 6.5)
    paint(cv, hexrgb("#000000"), shift(blur(gem, 1.5), 0, 2) * 0.5)
    paint(cv, gradient([(0, "#a8dcff"), (0.5, "#2f7ae0"), (1, "#0c2c70")], clamp01((yy - (fy0 - 11)) / 13.0)), gem)
    add_light(cv, hexrgb("#ffffff"), ellipse(w, h, ccx - 2, fy0 - 7, 2.0, 1.6) * 0.8)
    return body


def make_login_bg():
    w, h = LOGIN_W, LOGIN_H
    yy, xx = grid(w, h)
    scene = canvas(w, h)

    # sky
    t = clamp01((yy - 30.0) / 560.0)
    sky = gradient([(0.0, "#050920"), (0.3, "#0d1a44"), (0.58, "#1b3870"), (0.78, "#2d5f92"), (1.0, "#4b86ad")], t)
    moon_x, moon_y, moon_r = 482.0, 236.0, 46.0
    dm = np.sqrt((xx - moon_x) ** 2 + (yy - moon_y) ** 2)
    sky += hexrgb("#6f95d6") * (np.exp(-dm / 150.0) * 0.35)[..., None]
    neb = fbm(w, h, 11, cell=160, octaves=5)
    neb2 = fbm(w, h, 12, cell=90, octaves=4)
    band = np.exp(-((yy - 140 - 0.12 * xx) / 120.0) ** 2)
    sky += hexrgb("#5b3f9a") * (smoothstep(0.45, 0.9, neb) * band * 0.22)[..., None]
    sky += hexrgb("#2aa0b8") * (smoothstep(0.5, 0.95, neb2) * band * 0.14)[..., None]
    paint(scene, sky, full(w, h))
    stars = star_field(w, h, 3, 420, (0, 0, w, 420)) * smoothstep(430, 200, yy)
    add_light(scene, hexrgb("#dfe9ff"), stars)
    # the moon with its glow and a few soft maria
    add_light(scene, hexrgb("#9dbcf0"), np.exp(-np.maximum(dm - moon_r, 0) / 34.0) * 0.26)
    disc = clamp01(moon_r + 0.5 - dm)
    mt = fbm(w, h, 21, cell=22, octaves=4)
    mcol = gradient([(0, "#fffbe9"), (1, "#d9d2b8")], clamp01((dm / moon_r) ** 2))
    mcol *= (1.0 - 0.1 * smoothstep(0.45, 0.85, mt))[..., None]
    mcol *= (1.0 - 0.18 * smoothstep(0.55, 1.0, np.sqrt((xx - moon_x - 16) ** 2 + (yy - moon_y + 14) ** 2) / moon_r))[..., None]
    paint(scene, mcol, disc)
    add_light(scene, hexrgb("#cfe0ff"), np.exp(-((dm - moon_r - 6) / 5.0) ** 2) * 0.12)

    # far peaks, some of which rise above the panel's top edge
    far = make_ridge(w, 31, 300.0, 70.0, [(742, 58, 0.95), (838, 104, 1.15), (972, 86, 0.9), (1090, 150, 1.0),
                                          (560, 176, 1.2), (20, 200, 1.1)], cell=40)
    far_m = mountain_layer(scene, far, 32, "#5d7299", "#24375c", "#b8cbe8", "#e2ebf8", 0.15, 20.0, 200.0)
    mid = make_ridge(w, 33, 420.0, 60.0, [(640, 300, 0.8), (905, 330, 0.7), (1030, 300, 0.9)], cell=36)
    mountain_layer(scene, mid, 34, "#2f4470", "#121d3a", "#6f8cc0", "#a9bfe0", 0.2, 8.0, 160.0)
    # mist in the valley
    mist = fbm(w, h, 51, cell=120, octaves=5)
    mband = np.exp(-((yy - 470) / 55.0) ** 2)
    paint(scene, hexrgb("#a9c4e6"), smoothstep(0.3, 0.8, mist) * mband * 0.55)

    # the citadel: silhouette, rim light from the moon, lit windows
    sil, win = castle_mask(w, h)
    ct = clamp01((yy - 40) / 480.0)
    paint(scene, gradient([(0, "#1b2748"), (1, "#070b18")], ct), sil)
    rim = clamp01(sil - shift(sil, -2, 0)) * sil
    rim_top = clamp01(sil - shift(sil, 0, 2)) * sil
    add_light(scene, hexrgb("#7ea3dc"), rim * 0.9 * smoothstep(560, 120, yy) + rim_top * 0.35)
    rock = sil * smoothstep(428, 446, yy) * (1.0 - smoothstep(0.0, 1.0, win))
    rtex = resize_f(fbm(w // 4, h, 81, cell=8, octaves=4), w, h)
    add_light(scene, hexrgb("#4a6494"), rock * smoothstep(0.5, 0.95, rtex) * smoothstep(600, 440, yy) * 0.22)
    paint(scene, hexrgb("#ffc766"), blur(win, 3.0) * 1.6 * 0.6)
    paint(scene, hexrgb("#ffe7a8"), win)

    # near hills and the rocks the logo stands on
    near = make_ridge(w, 35, 560.0, 70.0, [(1140, 520, 0.6), (30, 520, 0.5)], cell=30)
    mountain_layer(scene, near, 36, "#162240", "#060a16", "#2d4470", "#3a5280", 0.0, 2.0, 120.0)
    mist2 = fbm(w, h, 52, cell=90, octaves=5)
    paint(scene, hexrgb("#8fb0d8"), smoothstep(0.35, 0.85, mist2) * np.exp(-((yy - 575) / 34.0) ** 2) * 0.3)
    fore = make_ridge(w, 37, 650.0, 80.0, [(40, 560, 0.55), (520, 610, 0.4)], cell=26)
    mountain_layer(scene, fore, 38, "#0b1226", "#02040a", "#1e3050", "#2a3e62", 0.0, 1.0, 90.0)
    # bottom mist
    paint(scene, hexrgb("#5a7aa8"), smoothstep(0.3, 0.9, fbm(w, h, 53, cell=70, octaves=5)) * smoothstep(660, 730, yy) * 0.45)
    # embers drifting up from the valley
    rng = np.random.default_rng(61)
    emb = zeros(w, h)
    for _ in range(30):
        x = int(rng.integers(30, 560))
        y = int(rng.integers(560, 700))
        emb[y * S:(y + 1) * S, x * S:(x + 1) * S] = 0.4 + 0.6 * float(rng.random())
    add_light(scene, hexrgb("#ffcf70"), clamp01(blur(emb, 1.5) * 14.0) * 0.8)
    add_light(scene, hexrgb("#ffb347"), clamp01(blur(emb, 5.0) * 30.0) * 0.25)
    # a gentle vignette
    vig = ((xx - w * 0.42) / (w * 0.62)) ** 2 + ((yy - h * 0.5) / (h * 0.62)) ** 2
    scene[..., :3] *= (1.0 - 0.35 * smoothstep(0.5, 1.3, vig))[..., None]

    # the irregular outline: a rounded body with torn, misty edges, with the
    # peaks and the citadel's spires breaking through at the top
    bx0, by0, bx1, by1 = 52.0, 140.0, 1112.0, 692.0
    rad = 130.0
    qx = np.clip(xx, bx0 + rad, bx1 - rad)
    qy = np.clip(yy, by0 + rad, by1 - rad)
    dist_in = rad - np.sqrt((xx - qx) ** 2 + (yy - qy) ** 2)       # > 0 inside
    edge_n = fbm(w, h, 71, cell=70, octaves=6)
    wisp = fbm(w, h, 72, cell=18, octaves=4)
    dist_in += (edge_n - 0.5) * 90.0
    soft = 34.0 + 56.0 * smoothstep(540, 720, yy) + 30.0 * smoothstep(350, 120, yy)
    body = smoothstep(-soft * 0.55, soft, dist_in)
    body *= 0.75 + 0.25 * smoothstep(0.2, 0.7, wisp) + 0.25 * smoothstep(0.0, 40.0, dist_in)
    body = clamp01(body)
    top_band = smoothstep(40, 120, yy) * smoothstep(300, 200, yy)
    peaks = far_m * top_band * smoothstep(70, 150, xx) * smoothstep(1120, 1060, xx)
    spires = sil * smoothstep(20, 60, yy) * smoothstep(300, 200, yy)
    alpha = np.maximum(body, np.maximum(peaks, spires))
    out = scene.copy()
    out *= alpha[..., None]

    frame_layers(out)
    draw_logo(out, 292, 632)
    return out


# ---------------------------------------------------------------------------
# Buttons
# ---------------------------------------------------------------------------

STATES = ("normal", "hot", "pushed")


def glyph_mask(kind, w, h, cx, cy, size, thick):
    """Minimize bar, close cross, restore square and tray arrow, centred at (cx, cy)."""
    half = size / 2.0

    def draw(d, s):
        def line(x0, y0, x1, y1):
            d.line([(x0 * s, y0 * s), (x1 * s, y1 * s)], fill=255, width=int(round(thick * s)))
        if kind == "bar":
            d.rectangle([(cx - half) * s, (cy - thick / 2) * s, (cx + half) * s - 1, (cy + thick / 2) * s - 1], fill=255)
        elif kind == "cross":
            line(cx - half, cy - half, cx + half, cy + half)
            line(cx - half, cy + half, cx + half, cy - half)
        elif kind == "square":
            d.rectangle([(cx - half) * s, (cy - half) * s, (cx + half) * s - 1, (cy + half) * s - 1], fill=255)
            t = thick
            d.rectangle([(cx - half + t) * s, (cy - half + t * 2) * s, (cx + half - t) * s - 1, (cy + half - t) * s - 1], fill=0)
        elif kind in ("speaker", "speaker_off"):
            # the speaker's body and cone on the left, sound waves or a cross on the right
            x0 = cx - half - 0.5
            d.rectangle([x0 * s, (cy - 1.5) * s, (x0 + 2.5) * s - 1, (cy + 1.5) * s - 1], fill=255)
            d.polygon([((x0 + 2.0) * s, (cy - 1.5) * s), ((x0 + 5.0) * s, (cy - half + 0.5) * s),
                       ((x0 + 5.0) * s, (cy + half - 0.5) * s), ((x0 + 2.0) * s, (cy + 1.5) * s)], fill=255)
            if kind == "speaker":
                for r in (2.2, 4.4):
                    box = [(x0 + 4.6 - r) * s, (cy - r) * s, (x0 + 4.6 + r) * s, (cy + r) * s]
                    d.arc(box, start=-50, end=50, fill=255, width=int(round(0.9 * s)))
            else:
                line(x0 + 6.4, cy - 2.2, x0 + 9.6, cy + 2.2)
                line(x0 + 6.4, cy + 2.2, x0 + 9.6, cy - 2.2)
        elif kind == "arrow":
            line(cx - half, cy - half, cx + half - thick * 0.6, cy + half - thick * 0.6)
            d.rectangle([(cx + half - size * 0.55) * s, (cy + half - thick) * s, (cx + half) * s - 1, (cy + half) * s - 1], fill=255)
            d.rectangle([(cx + half - thick) * s, (cy + half - size * 0.55) * s, (cx + half) * s - 1, (cy + half) * s - 1], fill=255)
    return shape(w, h, draw, 8)


def plate(w, h, state, box, radius, danger=False, rim=2):
    """A button plate for one state: (canvas) covering box, transparent around it."""
    cv = canvas(w, h)
    yy = grid(w, h)[0]
    x0, y0, x1, y1 = box
    outer = rrect(w, h, box, radius)
    inner = rrect(w, h, (x0 + rim, y0 + rim, x1 - rim, y1 - rim), max(radius - rim, 1))
    t = clamp01((yy - y0) / max(y1 - y0 - 1, 1))
    if danger and state == "hot":
        fill = gradient([(0, "#d0503c"), (0.5, "#9a2418"), (1, "#5a0e08")], t)
    elif state == "hot":
        fill = gradient([(0, "#5b8ed8"), (0.5, "#2c5aa8"), (1, "#173a78")], t)
    elif state == "pushed":
        fill = gradient([(0, "#050a18"), (0.6, "#0e1a36"), (1, "#1a2a50")], t)
    else:
        fill = gradient([(0, "#2b4272"), (0.5, "#182a52"), (1, "#0d1834")], t)
    rim_t = {"normal": 0.55, "hot": 0.78, "pushed": 0.4}[state]
    rcol, ring = metal_ring(w, h, outer, inner, bevel_r=1.0, base=rim_t, strength=0.4 if state != "pushed" else -0.3)
    paint(cv, hexrgb("#000000"), shift(blur(outer, 1.5), 0, 2) * 0.5)
    paint(cv, rcol, outer)
    paint(cv, fill, inner)
    if state == "pushed":
        sh = clamp01(inner - shift(inner, 1, 2)) * inner
        paint(cv, hexrgb("#000000"), sh * 0.7)
    else:
        gloss = inner * clamp01(1.0 - (yy - y0) / ((y1 - y0) * 0.5)) * (yy < (y0 + y1) / 2.0)
        add_light(cv, hexrgb("#ffffff"), gloss * (0.16 if state == "normal" else 0.26))
    return cv


def glyph_on(cv, gm, state, danger=False):
    if state == "hot":
        col = hexrgb("#fffaf0")
        paint(cv, hexrgb("#ffe9a8") if not danger else hexrgb("#ffd0b8"), blur(gm, 1.5) * 0.8)
    elif state == "pushed":
        col = hexrgb("#c9a65e")
    else:
        col = hexrgb("#f0d591")
    paint(cv, hexrgb("#000000"), shift(gm, 0, 1) * 0.75)
    paint(cv, col, gm)


def login_button(kind, state):
    """50 x 50 minimize / close picture of the login window."""
    w = h = 50
    danger = kind == "cross"
    cv = plate(w, h, state, (4, 4, 46, 46), 10, danger=danger)
    off = 1 if state == "pushed" else 0
    if kind == "bar":
        gm = glyph_mask("bar", w, h, 25 + off, 31 + off, 20, 4)
    else:
        gm = glyph_mask("cross", w, h, 25 + off, 25 + off, 17, 4)
    glyph_on(cv, gm, state, danger)
    return cv


def small_button(kind, state):
    """One 18 x 18 face of a title-strip window button."""
    w = h = 18
    cv = canvas(w, h)
    danger = kind == "cross"
    yy = grid(w, h)[0]
    box = (0, 0, 18, 18)
    outer = rrect(w, h, box, 4)
    inner = rrect(w, h, (1, 1, 17, 17), 3)
    t = yy / 17.0
    if state == "normal":
        rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.6, base=0.42, strength=0.3)
        paint(cv, rcol, clamp01(outer - inner) * 0.55)
        paint(cv, gradient([(0, "#1e2f54"), (1, "#0b1328")], t), inner * 0.55)
    elif state == "hot":
        rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.6, base=0.72, strength=0.3)
        paint(cv, rcol, clamp01(outer - inner))
        fill = gradient([(0, "#d85a44"), (1, "#6a120a")], t) if danger else gradient([(0, "#5a8ad6"), (1, "#173a78")], t)
        paint(cv, fill, inner)
        add_light(cv, hexrgb("#ffffff"), inner * (yy < 8) * 0.18)
    else:
        rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.6, base=0.38, strength=-0.2)
        paint(cv, rcol, clamp01(outer - inner))
        paint(cv, gradient([(0, "#03060e"), (1, "#14213f")], t), inner)
        paint(cv, hexrgb("#000000"), clamp01(inner - shift(inner, 1, 1)) * inner * 0.8)
    off = 1 if state == "pushed" else 0
    c = 8.5 + off
    if kind == "bar":
        gm = glyph_mask("bar", w, h, c, 11.5 + off, 8, 2)
    elif kind == "cross":
        gm = glyph_mask("cross", w, h, c, c, 7, 1.6)
    elif kind == "square":
        gm = glyph_mask("square", w, h, c, c, 8, 1)
    elif kind in ("speaker", "speaker_off"):
        gm = glyph_mask(kind, w, h, c, c, 9, 1.2)
    else:
        gm = glyph_mask("arrow", w, h, c, c, 8, 1.6)
    glyph_on(cv, gm, state, danger)
    return cv


def caption_face(text, w, state, theme):
    """One w x 18 face of a captioned strip button."""
    h = 18
    cv = canvas(w, h)
    yy = grid(w, h)[0]
    t = yy / (h - 1)
    f = font(CJK_FONT, 12)
    off = 1 if state == "pushed" else 0
    tm = centered_text_mask(w, h, text, f, dx=off, dy=off)
    if theme == "dark":
        outer = rrect(w, h, (0, 0, w, h), 4)
        inner = rrect(w, h, (1, 1, w - 1, h - 1), 3)
        if state == "normal":
            rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.6, base=0.42, strength=0.3)
            paint(cv, rcol, clamp01(outer - inner) * 0.5)
            paint(cv, gradient([(0, "#1e2f54"), (1, "#0b1328")], t), inner * 0.5)
            text_col = hexrgb("#ecd9a6")
        elif state == "hot":
            rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.6, base=0.72, strength=0.3)
            paint(cv, rcol, clamp01(outer - inner))
            paint(cv, gradient([(0, "#5a8ad6"), (1, "#173a78")], t), inner)
            add_light(cv, hexrgb("#ffffff"), inner * (yy < 8) * 0.16)
            text_col = hexrgb("#fffbf0")
        else:
            rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.6, base=0.38, strength=-0.2)
            paint(cv, rcol, clamp01(outer - inner))
            paint(cv, gradient([(0, "#03060e"), (1, "#14213f")], t), inner)
            paint(cv, hexrgb("#000000"), clamp01(inner - shift(inner, 1, 1)) * inner * 0.8)
            text_col = hexrgb("#c7a865")
        paint(cv, hexrgb("#000000"), shift(tm, 0, 1) * 0.8)
        paint(cv, text_col, tm)
    else:
        # light blue settings rows; opaque so the popup looks the same at any size
        whole = full(w, h)
        if state == "normal":
            paint(cv, gradient([(0, "#eef6fe"), (1, "#d7e9f9")], t), whole)
            text_col = hexrgb("#1d3f6e")
        elif state == "hot":
            paint(cv, gradient([(0, "#eef6fe"), (1, "#d7e9f9")], t), whole)
            outer = rrect(w, h, (1, 1, w - 1, h - 1), 3)
            inner = rrect(w, h, (2, 2, w - 2, h - 2), 2)
            paint(cv, hexrgb("#4f8fd0"), outer)
            paint(cv, gradient([(0, "#d9ecff"), (0.5, "#b9dafa"), (1, "#9ccbf4")], t), inner)
            text_col = hexrgb("#0b2a55")
        else:
            paint(cv, gradient([(0, "#eef6fe"), (1, "#d7e9f9")], t), whole)
            outer = rrect(w, h, (1, 1, w - 1, h - 1), 3)
            inner = rrect(w, h, (2, 2, w - 2, h - 2), 2)
            paint(cv, hexrgb("#3a74b4"), outer)
            paint(cv, gradient([(0, "#84b6e6"), (1, "#a9cff2")], t), inner)
            paint(cv, hexrgb("#2a5a92"), clamp01(inner - shift(inner, 1, 1)) * inner * 0.5)
            text_col = hexrgb("#0a2448")
        # a faint side border matching the popup's outline
        edges = zeros(w, h)
        edges[0:S, S:-S] = 1.0
        paint(cv, hexrgb("#f7fbff"), edges * 0.8)
        edges[:] = 0.0
        edges[-S:, S:-S] = 1.0
        paint(cv, hexrgb("#a9c7e6"), edges)
        edges[:] = 0.0
        edges[:, :S] = edges[:, -S:] = 1.0
        paint(cv, hexrgb("#7fa8d2"), edges)
        paint(cv, hexrgb("#ffffff"), shift(tm, 0, 1) * 0.55)
        paint(cv, text_col, tm)
    return cv


def strip(faces):
    return np.concatenate(faces, axis=1)


# ---------------------------------------------------------------------------
# Game window frame, 126 x 101, nine-grid corners 10,32,10,10
# ---------------------------------------------------------------------------

# Alpha of the rounded corners, top-left orientation. Zeros are the fully
# transparent pixels: five in each top corner, four in each bottom corner.
TOP_CORNER = [
    [0, 0, 0, 110, 225],
    [0, 70, 235, 255, 255],
    [0, 235, 255, 255, 255],
    [110, 255, 255, 255, 255],
    [225, 255, 255, 255, 255],
]
BOTTOM_CORNER = [            # last row first
    [0, 0, 120, 240],
    [0, 0, 250, 255],
    [120, 250, 255, 255],
    [240, 255, 255, 255],
]


def make_play_bg():
    w, h = 126, 101
    band = 32
    yy = grid(w, h)[0]
    cv = canvas(w, h)
    # body behind the page, with a 2-pixel bronze edge on the sides and bottom
    paint(cv, hexrgb("#0a1226"), full(w, h))
    t = clamp01(yy / (band - 1))
    title = gradient([(0.0, "#2e4472"), (0.08, "#22355e"), (0.5, "#16264a"), (0.9, "#0d1733"), (1.0, "#0a1229")], t)
    m = (yy < band).astype(np.float32)
    paint(cv, title, m)
    # light line along the very top, gold hairline under the band
    rows = {0: ("#6f8cc4", 0.9), 1: ("#3b5a92", 0.5), band - 3: ("#000000", 0.35), band - 2: ("#8a6a2e", 1.0), band - 1: ("#e2bd6a", 1.0)}
    # (lines one pixel wide at 100 % are S pixels wide as drawn)
    for r, (c, a) in rows.items():
        mm = zeros(w, h)
        mm[r * S:(r + 1) * S, :] = a
        paint(cv, hexrgb(c), mm)
    edge = zeros(w, h)
    edge[band * S:, :S] = edge[band * S:, -S:] = 1.0
    edge[-S:, :] = 1.0
    paint(cv, hexrgb("#05080f"), edge)
    edge2 = zeros(w, h)
    edge2[band * S:(h - 1) * S, S:2 * S] = edge2[band * S:(h - 1) * S, -2 * S:-S] = 1.0
    edge2[-2 * S:-S, S:-S] = 1.0
    paint(cv, hexrgb("#6b5228"), edge2)
    side = zeros(w, h)
    side[:band * S, :S] = side[:band * S, -S:] = 1.0
    paint(cv, hexrgb("#05080f"), side * 0.8)
    out = to_rgba8(cv)
    # rounded corners: each entry of the tables covers S x S pixels as drawn
    a = out[..., 3].astype(np.int32)
    W, H = w * S, h * S
    for r, row in enumerate(np.kron(np.array(TOP_CORNER), np.ones((S, S), np.int32))):
        for c, v in enumerate(row):
            a[r, c] = min(a[r, c], v)
            a[r, W - 1 - c] = min(a[r, W - 1 - c], v)
    for r, row in enumerate(np.kron(np.array(BOTTOM_CORNER), np.ones((S, S), np.int32))):
        for c, v in enumerate(row):
            a[H - 1 - r, c] = min(a[H - 1 - r, c], v)
            a[H - 1 - r, W - 1 - c] = min(a[H - 1 - r, W - 1 - c], v)
    out[..., 3] = a.astype(np.uint8)
    out[out[..., 3] == 0, :3] = 0
    return out


# ---------------------------------------------------------------------------
# Settings popup background: 8-bit palette BMP, 138 x 170
# ---------------------------------------------------------------------------

def make_popup_bmp(path):
    w, h = 138, 170
    yy, xx = grid(w, h)
    t = yy / (h - 1)
    rgb = gradient([(0.0, "#e4f0fc"), (0.5, "#d3e6f8"), (1.0, "#c0daf2")], t)
    rgb += ((xx / (w - 1)) * -0.02)[..., None]
    hl = zeros(w, h)
    hl[S:2 * S, S:-S] = 1.0
    hl[S:-S, S:2 * S] = 1.0
    rgb = rgb * (1 - hl[..., None] * 0.6) + hexrgb("#f3f9fe") * (hl[..., None] * 0.6)
    border = np.zeros((h * S, w * S), bool)
    border[:S, :] = border[-S:, :] = True
    border[:, :S] = border[:, -S:] = True
    rgb[border] = hexrgb("#6f9ccb")
    for cx, cy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        rgb[cy * S:(cy + 1) * S, cx * S:(cx + 1) * S] = hexrgb("#a9c6e3")
    u8 = np.round(clamp01(rgb) * 255).astype(np.uint8)
    white = (u8 == 255).all(axis=2)
    u8[white] = (250, 252, 254)
    img = Image.fromarray(u8, "RGB").quantize(colors=114, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    img.save(path, format="BMP")


# ---------------------------------------------------------------------------
# Application icon: one 48 x 48 32-bit DIB entry with its AND mask
# ---------------------------------------------------------------------------

def write_ico(path, rgba):
    h, w = rgba.shape[:2]
    xor = rgba[::-1, :, [2, 1, 0, 3]].tobytes()              # bottom-up BGRA
    row_bytes = ((w + 31) // 32) * 4
    and_rows = []
    for y in range(h - 1, -1, -1):
        bits = bytearray(row_bytes)
        for x in range(w):
            if rgba[y, x, 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_rows.append(bytes(bits))
    and_mask = b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + xor + and_mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(icondir + entry + image)


# ---------------------------------------------------------------------------
# The "cannot reach the game" page, shown over a page that failed
# ---------------------------------------------------------------------------

NET_ERROR_PANEL = (380, 200)
RETRY_FACE = (96, 30)


def net_error_bg():
    """64 x 64 deep-blue ground of the page, stretched over the browser's area."""
    w = h = 64
    yy, xx = grid(w, h)
    r = np.sqrt(((xx - 32) / 40.0) ** 2 + ((yy - 24) / 44.0) ** 2)
    cv = canvas(w, h)
    paint(cv, gradient([(0.0, "#1b2d52"), (0.6, "#0e1a34"), (1.0, "#070d1c")], r), full(w, h))
    return cv


def net_error_panel():
    """The panel the game's name, the reason and Retry sit on, with a warning sign."""
    w, h = NET_ERROR_PANEL
    yy, xx = grid(w, h)
    outer = rrect(w, h, (0, 0, w, h), 10)
    inner = rrect(w, h, (2, 2, w - 2, h - 2), 8)
    cv = canvas(w, h)
    rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.9, base=0.6, strength=0.4)
    paint(cv, rcol, clamp01(outer - inner))
    paint(cv, gradient([(0, "#20355f"), (1, "#0c1730")], yy / (h - 1)), inner)
    add_light(cv, hexrgb("#ffffff"), inner * clamp01(1.0 - yy / 48.0) * 0.08)
    # the warning sign: a gold-rimmed disc with an exclamation mark, top centre
    cx, cy, rad = w / 2.0, 36.0, 20.0
    disc = ellipse(w, h, cx, cy, rad, rad)
    core = ellipse(w, h, cx, cy, rad - 2.5, rad - 2.5)
    dcol, _ = metal_ring(w, h, disc, core, bevel_r=0.8, base=0.7, strength=0.45)
    paint(cv, dcol, clamp01(disc - core))
    paint(cv, gradient([(0, "#e0a040"), (1, "#a05a10")], clamp01((yy - cy + rad) / (2 * rad))), core)
    bar = rrect(w, h, (cx - 2.5, cy - 12, cx + 2.5, cy + 4), 2.5)
    dot = ellipse(w, h, cx, cy + 10, 2.8, 2.8)
    paint(cv, hexrgb("#fffbf0"), clamp01(bar + dot))
    return cv


def retry_face(state):
    """One 96 x 30 face of the Retry button ("重试")."""
    w, h = RETRY_FACE
    yy = grid(w, h)[0]
    t = yy / (h - 1)
    outer = rrect(w, h, (0, 0, w, h), 6)
    inner = rrect(w, h, (1.5, 1.5, w - 1.5, h - 1.5), 5)
    cv = canvas(w, h)
    off = 1 if state == "pushed" else 0
    tm = centered_text_mask(w, h, "重试", font(CJK_FONT, 16), dx=off, dy=off)
    if state == "normal":
        rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.7, base=0.62, strength=0.35)
        fill = gradient([(0, "#3a6ab8"), (1, "#173a78")], t)
        text_col = hexrgb("#fff4d6")
    elif state == "hot":
        rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.7, base=0.8, strength=0.35)
        fill = gradient([(0, "#5a8ad6"), (1, "#22509a")], t)
        text_col = hexrgb("#ffffff")
    else:
        rcol, _ = metal_ring(w, h, outer, inner, bevel_r=0.7, base=0.45, strength=-0.2)
        fill = gradient([(0, "#0c1d40"), (1, "#1c3a70")], t)
        text_col = hexrgb("#e6cf90")
    paint(cv, rcol, clamp01(outer - inner))
    paint(cv, fill, inner)
    if state == "hot":
        add_light(cv, hexrgb("#ffffff"), inner * (yy < 12) * 0.14)
    paint(cv, hexrgb("#000000"), shift(tm, 0, 1) * 0.7)
    paint(cv, text_col, tm)
    return cv


# ---------------------------------------------------------------------------
# Layout files
# ---------------------------------------------------------------------------

XML_DECL = '<?xml version="1.0" encoding="utf-8" standalone="yes" ?>'
# Right below the declaration of every layout: the file is this script's output.
GENERATED_NOTE = "<!-- Made by tools/make_artwork.py: do not edit by hand, change the script and run it again. -->"

# The names of the controls the code finds, hands to the kit or decides on, with the
# C++ name resources/SkinNames.h gives each. The layouts below are written with
# these, so a name changes in one place.
CONTROL_NAMES = [
    # (C++ name, control name, what it is)
    ("kCtlBrowser", "WebBrowser", "the page: the login overlay's and the game window's browser control"),
    ("kCtlMinButton", "minbtn", "minimize (login window, game window)"),
    ("kCtlCloseButton", "closebtn", "close (login window, game window)"),
    ("kCtlOfficialButton", "officialbtn", "the login window's link buttons, placed by the configuration"),
    ("kCtlForumButton", "forumbtn", ""),
    ("kCtlSupportButton", "supportbtn", ""),
    ("kCtlRechargeButton", "rechargebtn", ""),
    ("kCtlLogo", "logo", "the game window's title strip: the application icon's box"),
    ("kCtlTitle", "titelLabel", "the page's title"),
    ("kCtlMuteButton", "mutebtn", "sound on: silences the game"),
    ("kCtlUnmuteButton", "unmutebtn", "sound off: brings it back"),
    ("kCtlReenterButton", "reenterbtn", "the toolbar: reload the game page"),
    ("kCtlChargeButton", "chargebtn", "the toolbar's links"),
    ("kCtlHomeButton", "guanfangbtn", ""),
    ("kCtlForumLinkButton", "luntanbtn", ""),
    ("kCtlServiceButton", "kefubtn", ""),
    ("kCtlSettingsButton", "setbtn", "opens the settings popup under it"),
    ("kCtlRefreshButton", "refreshbtn", "commented out in the layout; a skin may bring it back"),
    ("kCtlHideButton", "hidebtn", "to the tray"),
    ("kCtlRestoreButton", "restorebtn", "shows while maximized"),
    ("kCtlMaxButton", "maxbtn", "shows while not maximized"),
    ("kCtlFullScreenItem", "quanping", "the settings popup's lines"),
    ("kCtlAutoStartItem", "kaijiqidong", ""),
    ("kCtlClearCacheItem", "qinglihuancun", ""),
    ("kCtlMuteWhenHiddenItem", "yincangjingyin", ""),
    ("kCtlBossKeyLabel", "laobanjian", ""),
    ("kCtlBossKeyState", "laobanjianzhuangtai", "the combination, or why it does not work"),
    ("kCtlCoverTitle", "netErrorTitle", "the page-failure cover: the game's name"),
    ("kCtlCoverReason", "netErrorReason", "what failed"),
    ("kCtlRetryButton", "retrybtn", "asks for the failed address again"),
]
N = {cpp[4:]: name for cpp, name, _ in CONTROL_NAMES}  # N["MinButton"] == "minbtn"

# Sizes the layouts and pictures are made for, at 100 %.
POPUP_SIZE = (58, 108)            # the settings popup: four lines of 18 and two labels
GAME_LAYOUT_SIZE = (637, 523)     # the game window's layout (its smallest sensible size)
GAME_FIRST_SIZE = (1286, 768)     # the game window's first size: the title strip is drawn for it
COVER_SIZE = (WEB_RECT[2] - WEB_RECT[0], WEB_RECT[3] - WEB_RECT[1])  # the cover: the login page's area
BROWSER_CLSID = "{8856F961-340A-11D0-A96B-00C04FD705A2}"
BUTTON_TEXT = 'textcolor="#FF000000" disabledtextcolor="#FFA7A6AA" align="center"'


def strip_button(name, pic, fw, q="&apos;", extra=""):
    def img(a, b):
        return f"file={q}{pic}{q} source={q}{a},0,{b},18{q}"
    return (f'<Button name="{name}"{extra} width="{fw}" height="18" {BUTTON_TEXT} '
            f'normalimage="{img(0, fw)}" hotimage="{img(fw, 2 * fw)}" pushedimage="{img(2 * fw, 3 * fw)}" />')


def login_xml():
    def btn(name, n, hpic, p, big=False):
        size = 'maxheight="42" maxwidth="120"' if big else 'maxheight="26" maxwidth="28"'
        return (f'<Button name="{name}" float="true" {size} {BUTTON_TEXT} '
                f"normalimage=\"file='{n}'\" hotimage=\"file='{hpic}'\" pushedimage=\"file='{p}'\" />")
    lines = [
        XML_DECL,
        '<Window bktrans="true">',
        '\t<Font name="新宋体" size="15" bold="true" italic="false" />',
        '\t<Container>',
        "\t\t<VerticalLayout bkimage=\"file='loginBg.png'  mask='0xffff00ff'\">",
        '\t\t\t' + btn(N["MinButton"], "minimize_n.png", "minimize_h.png", "minimize_p.png"),
        '\t\t\t' + btn(N["CloseButton"], "close_n.png", "close_h.png", "close_p.png"),
        '\t\t\t<!--',
        '\t\t\t' + btn(N["OfficialButton"], "jrgw_n.png", "jrgw_h.png", "jrgw_n.png", True),
        '\t\t\t' + btn(N["ForumButton"], "hblt_n.png", "hblt_h.png", "hblt_n.png", True),
        '\t\t\t' + btn(N["SupportButton"], "yxkf_n.png", "yxkf_h.png", "yxkf_n.png", True),
        '\t\t\t' + btn(N["RechargeButton"], "czzz_n.png", "czzz_h.png", "czzz_n.png", True),
        '\t\t\t-->',
        '\t\t</VerticalLayout>',
        '\t</Container>',
        '</Window>',
    ]
    return lines


def login_web_xml():
    return [
        XML_DECL,
        '<Window size="637,523">',
        '\t<VerticalLayout>',
        f'\t\t<WebBrowser name="{N["Browser"]}" clsid="{BROWSER_CLSID}" autonavi="true" delaycreate="true" homepage="about:blank" />',
        '\t</VerticalLayout>',
        '</Window>',
    ]


def play_game_xml():
    t = "\t"
    gap = "<HorizontalLayout />"
    lines = [
        XML_DECL,
        f'<Window size="{GAME_LAYOUT_SIZE[0]},{GAME_LAYOUT_SIZE[1]}" sizebox="4,4,6,6" caption="0,0,0,98" roundcorner="5,5">',
        t + '<Font name="新宋体" size="15" bold="true" italic="false" />',
        t + '<Container>',
        t * 2 + '<VerticalLayout bkimage="file=&apos;PlayGameBg.png&apos; corner=&apos;10,32,10,10&apos; mask=&apos;0xffff00ff&apos;">',
        t * 3 + '<HorizontalLayout height="32">',
        t * 4 + '<HorizontalLayout width="330">',
        t * 5 + '<VerticalLayout width="10" />',
        t * 5 + '<VerticalLayout width="16">',
        t * 6 + '<VerticalLayout height="9" />',
        t * 6 + f'<VerticalLayout name="{N["Logo"]}" width="16" height="16" />',
        t * 5 + '</VerticalLayout>',
        t * 5 + '<VerticalLayout width="4" />',
        t * 5 + f'<Label name="{N["Title"]}" text="" textcolor="#00FFFBF0" disabledtextcolor="#FFA7A6AA" />',
        t * 4 + '</HorizontalLayout>',
        t * 4 + '<!--<VerticalLayout pos="0,0,0,0" />-->',
        t * 4 + gap,
        # the sound: one of the two shows, as the player has it
        t * 4 + '<VerticalLayout width="18">',
        t * 5 + gap,
        t * 5 + '<HorizontalLayout width="18" height="18">',
        t * 6 + strip_button(N["MuteButton"], "shengyin.png", 18),
        t * 6 + strip_button(N["UnmuteButton"], "jingyin.png", 18, extra=' visible="false"'),
        t * 5 + '</HorizontalLayout>',
        t * 5 + gap,
        t * 4 + '</VerticalLayout>',
        t * 4 + '<HorizontalLayout width="3" />',
        t * 4 + '<VerticalLayout width="243">',
        t * 5 + gap,
        t * 5 + '<HorizontalLayout width="243" height="18">',
    ]
    links = [(N["ReenterButton"], "shuaxin.png"), (N["ChargeButton"], "chongzhi.png"), (N["HomeButton"], "guanwang.png"),
             (N["ForumLinkButton"], "luntan.png"), (N["ServiceButton"], "kefu.png"), (N["SettingsButton"], "shezhi.png")]
    for i, (name, pic) in enumerate(links):
        if i:
            lines.append(t * 6 + gap)
        lines.append(t * 6 + strip_button(name, pic, 38))
    lines += [
        t * 5 + '</HorizontalLayout>',
        t * 5 + gap,
        t * 4 + '</VerticalLayout>',
        t * 4 + '<HorizontalLayout width="15" />',
        t * 4 + '<VerticalLayout width="81">',
        t * 5 + gap,
        t * 5 + '<HorizontalLayout width="81" height="18">',
        t * 6 + '<!--' + strip_button(N["RefreshButton"], "refreshbtn.png", 18) + '-->',
        t * 6 + '<!--' + gap + '-->',
        t * 6 + strip_button(N["HideButton"], "traybtn.png", 18),
        t * 6 + gap,
        t * 6 + strip_button(N["MinButton"], "minibtn.png", 18),
        t * 6 + gap,
        t * 6 + strip_button(N["RestoreButton"], "maxbtn.png", 18),
        t * 6 + strip_button(N["MaxButton"], "maxbtn.png", 18, extra=' visible="false"'),
        t * 6 + gap,
        t * 6 + strip_button(N["CloseButton"], "closebtn.png", 18),
        t * 5 + '</HorizontalLayout>',
        t * 5 + gap,
        t * 4 + '</VerticalLayout>',
        t * 4 + '<HorizontalLayout width="10" />',
        t * 3 + '</HorizontalLayout>',
        t * 3 + '<HorizontalLayout>',
        t * 4 + '<VerticalLayout width="2" />',
        t * 4 + f'<WebBrowser name="{N["Browser"]}" clsid="{BROWSER_CLSID}" autonavi="true" delaycreate="true" />',
        t * 4 + '<VerticalLayout width="2" />',
        t * 3 + '</HorizontalLayout>',
        t * 3 + '<VerticalLayout height="2" />',
        t * 2 + '</VerticalLayout>',
        t + '</Container>',
        '</Window>',
    ]
    return lines


def set_wnd_xml():
    t = "\t"
    w, h = POPUP_SIZE
    return [
        XML_DECL,
        f'<Window sizebox="4,4,6,6" caption="0,0,0,30" roundcorner="4,4" size="{w},{h}" mininfo="{w},{h}" opacity="true" transparency="0">',
        t + '<Font name="微软雅黑" size="12" bold="false" default="true" />',
        t + '<Font name="微软雅黑" size="12" bold="true" />',
        t + f'<VerticalLayout bordersize="0" pos="0,0,{w},{h}" width="{w}" height="{h}" bkimage="file=\'bg.bmp\' corner=\'4,4,2,2\' mask=\'0xffffffff\'">',
        t * 2 + strip_button(N["FullScreenItem"], "quanping.png", w),
        t * 2 + strip_button(N["AutoStartItem"], "kaijiqidong.png", w),
        t * 2 + strip_button(N["ClearCacheItem"], "qinglihuancun.png", w),
        t * 2 + strip_button(N["MuteWhenHiddenItem"], "yincangjingyin.png", w),
        # the boss key: its name, then the combination or why it does not work
        t * 2 + f'<Label name="{N["BossKeyLabel"]}" height="18" text="老板键" align="center" textcolor="#FF1D3F6E" />',
        t * 2 + f'<Label name="{N["BossKeyState"]}" height="18" text="" align="center" textcolor="#FF1D3F6E" />',
        t + '</VerticalLayout>',
        '</Window>',
    ]


def net_error_xml():
    """The page shown over a browser whose page failed: the game's name, a reason, Retry."""
    t = "\t"
    pw, ph = NET_ERROR_PANEL
    bw, bh = RETRY_FACE
    q = "&apos;"
    def face(a, b):
        return f"file={q}retry.png{q} source={q}{a},0,{b},{bh}{q}"
    return [
        XML_DECL,
        f'<Window size="{COVER_SIZE[0]},{COVER_SIZE[1]}">',
        t + '<Font name="微软雅黑" size="18" bold="true" />',
        t + '<Font name="微软雅黑" size="13" bold="false" />',
        t + f'<VerticalLayout bkimage="file={q}netErrorBg.png{q}">',
        t * 2 + '<VerticalLayout />',
        t * 2 + f'<HorizontalLayout height="{ph}">',
        t * 3 + '<HorizontalLayout />',
        t * 3 + f'<VerticalLayout width="{pw}" bkimage="file={q}netErrorPanel.png{q}">',
        t * 4 + '<VerticalLayout height="62" />',
        t * 4 + f'<Label name="{N["CoverTitle"]}" height="30" font="0" align="center" textcolor="#FFF8E2A0" />',
        t * 4 + f'<Label name="{N["CoverReason"]}" height="26" font="1" align="center" textcolor="#FFD8E2F4" />',
        t * 4 + '<VerticalLayout height="18" />',
        t * 4 + f'<HorizontalLayout height="{bh}">',
        t * 5 + '<HorizontalLayout />',
        t * 5 + (f'<Button name="{N["RetryButton"]}" width="{bw}" height="{bh}" normalimage="{face(0, bw)}" '
                 f'hotimage="{face(bw, 2 * bw)}" pushedimage="{face(2 * bw, 3 * bw)}" />'),
        t * 5 + '<HorizontalLayout />',
        t * 4 + '</HorizontalLayout>',
        t * 4 + '<VerticalLayout />',
        t * 3 + '</VerticalLayout>',
        t * 3 + '<HorizontalLayout />',
        t * 2 + '</HorizontalLayout>',
        t * 2 + '<VerticalLayout />',
        t + '</VerticalLayout>',
        '</Window>',
    ]


def write_layout(path, lines, bom, ascii_only=False):
    lines = [lines[0], GENERATED_NOTE] + lines[1:]
    text = "\r\n".join(lines) + "\r\n"
    data = text.encode("ascii" if ascii_only else "utf-8")
    if bom:
        data = b"\xef\xbb\xbf" + data
    with open(path, "wb") as f:
        f.write(data)


def skin_names_h():
    """resources/SkinNames.h: the names and sizes above, for the code and the tests."""
    def size(name, wh, what):
        return [f"// {what}", f"constexpr int k{name}Width = {wh[0]};", f"constexpr int k{name}Height = {wh[1]};"]

    def rect(name, r, what):
        return [f"// {what}", f"constexpr int k{name}[4] = {{{r[0]}, {r[1]}, {r[2]}, {r[3]}}};"]

    lines = [
        "// Made by tools/make_artwork.py: do not edit by hand, change the script and run it again.",
        "// The names of the skin's controls the code looks up, and the sizes its layouts and",
        "// pictures are made for (at 100 %). Every layer may include it; it needs no other header.",
        "#pragma once",
        "",
    ]
    for cpp, name, what in CONTROL_NAMES:
        if what:
            lines.append(f"// {what}")
        lines.append(f'constexpr wchar_t {cpp}[] = L"{name}";')
    lines.append("")
    lines += size("Popup", POPUP_SIZE, "The settings popup (setWnd.xml).")
    lines += size("LoginWindow", (LOGIN_W, LOGIN_H), "The login window: its background picture (loginBg.png).")
    lines += rect("LoginPageRect", WEB_RECT, "Where the login page sits over that picture, inside its frame (left, top, right, bottom).")
    lines += rect("LoginMinRect", MIN_RECT, "The login window's minimize and close buttons on the picture.")
    lines += rect("LoginCloseRect", CLOSE_RECT, "")[1:]
    lines += size("GameLayout", GAME_LAYOUT_SIZE, "The game window's layout (playGameWindow.xml).")
    lines += size("GameFirst", GAME_FIRST_SIZE, "The game window's first size, the one its title strip is drawn for.")
    lines += size("Cover", COVER_SIZE, "The page-failure cover (netError.xml): the login page's area.")
    return lines


def draw_pictures(p):
    """Writes every picture of the skin at the current S; p(name) is where."""
    if S == 1:
        save_png(p("loginBg.png"), make_login_bg())
    else:
        # drawn twice as large it would be 1.4 MB as a PNG: a photograph instead
        save_photo(p("loginBg.jpg"), make_login_bg())
    for state, suffix in zip(STATES, "nhp"):
        save_png(p(f"minimize_{suffix}.png"), login_button("bar", state))
        save_png(p(f"close_{suffix}.png"), login_button("cross", state))
    save_png(p("PlayGameBg.png"), make_play_bg())
    for pic, text in (("shuaxin", "刷新"), ("chongzhi", "充值"), ("guanwang", "官网"),
                      ("luntan", "论坛"), ("kefu", "客服"), ("shezhi", "设置")):
        save_png(p(pic + ".png"), strip([caption_face(text, 38, s, "dark") for s in STATES]))
    for pic, kind in (("traybtn", "arrow"), ("minibtn", "bar"), ("maxbtn", "square"), ("closebtn", "cross"),
                      ("shengyin", "speaker"), ("jingyin", "speaker_off")):
        save_png(p(pic + ".png"), strip([small_button(kind, s) for s in STATES]))
    make_popup_bmp(p("bg.bmp"))
    for pic, text in (("quanping", "全屏F8"), ("kaijiqidong", "开机启动"), ("qinglihuancun", "清理缓存"),
                      ("yincangjingyin", "隐藏静音")):
        save_png(p(pic + ".png"), strip([caption_face(text, 58, s, "light") for s in STATES]))

    save_png(p("netErrorBg.png"), net_error_bg())
    save_png(p("netErrorPanel.png"), net_error_panel())
    save_png(p("retry.png"), strip([retry_face(s) for s in STATES]))


# ---------------------------------------------------------------------------

def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--root":
        root = os.path.abspath(args[1])
    elif args:
        sys.exit("usage: make_artwork.py [--root DIR]")
    skin = os.path.join(root, "resources", "skin")
    icon_dir = os.path.join(root, "resources", "icon")
    os.makedirs(skin, exist_ok=True)
    os.makedirs(icon_dir, exist_ok=True)
    p = lambda name: os.path.join(skin, name)

    write_layout(p("login.xml"), login_xml(), bom=True)
    write_layout(p("loginWebWnd.xml"), login_web_xml(), bom=False, ascii_only=True)
    write_layout(p("playGameWindow.xml"), play_game_xml(), bom=True)
    write_layout(p("setWnd.xml"), set_wnd_xml(), bom=False)
    write_layout(p("netError.xml"), net_error_xml(), bom=False)
    with open(os.path.join(root, "resources", "SkinNames.h"), "wb") as f:
        f.write(("\n".join(skin_names_h()) + "\n").encode("ascii"))

    global S
    # Every picture twice: as shipped, and drawn at twice the size for displays above
    # 100 % (the client takes the nearest variant at or above its scale and brings
    # it to the exact size there).
    for S, suffix in ((1, ""), (2, "@2x")):
        draw_pictures(lambda name: p(name.replace(".", suffix + ".", 1)))
    S = 1

    write_ico(os.path.join(icon_dir, "orvanta.ico"), to_rgba8(emblem(48)))


if __name__ == "__main__":
    main()
