#!/usr/bin/env python3
"""Checks the skin pictures, layouts and icon under resources/.

    python3 tools/check_artwork.py             # check the files in this repository
    python3 tools/check_artwork.py --compare   # also regenerate once with
                                               # tools/make_artwork.py and demand the
                                               # committed files are its bytes (./test.sh)
    python3 tools/check_artwork.py --rebuild   # regenerate twice: the same bytes on
                                               # both runs, and the committed ones

tools/make_artwork.py is the one source of the layouts, the pictures, the icon and
resources/SkinNames.h: a hand edit of any of them is lost at its next run, so the
comparison counts it as a failure (and a file in resources/skin/ it does not make).

Exits 0 when every check passes, 1 otherwise. Needs Debian's python3-pil and
python3-numpy.
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

try:
    import numpy as np
    from PIL import Image
except ImportError:
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIN = os.path.join(ROOT, "resources", "skin")
ICON = os.path.join(ROOT, "resources", "icon", "orvanta.ico")

CAPTION_STRIPS = ["shuaxin", "chongzhi", "guanwang", "luntan", "kefu", "shezhi"]
GLYPH_STRIPS = ["traybtn", "minibtn", "maxbtn", "closebtn", "shengyin", "jingyin"]
SETTING_STRIPS = ["quanping", "kaijiqidong", "qinglihuancun", "yincangjingyin"]

PNG_SIZES = {"loginBg.png": (1158, 730), "PlayGameBg.png": (126, 101)}
for _s in "nhp":
    PNG_SIZES[f"minimize_{_s}.png"] = (50, 50)
    PNG_SIZES[f"close_{_s}.png"] = (50, 50)
PNG_SIZES.update({n + ".png": (114, 18) for n in CAPTION_STRIPS})
PNG_SIZES.update({n + ".png": (54, 18) for n in GLYPH_STRIPS})
PNG_SIZES.update({n + ".png": (174, 18) for n in SETTING_STRIPS})

DECL = b'<?xml version="1.0" encoding="utf-8" standalone="yes" ?>'
LAYOUTS = {
    # name: (byte-order mark, ASCII only)
    "login.xml": (True, False),
    "loginWebWnd.xml": (False, True),
    "playGameWindow.xml": (True, False),
    "setWnd.xml": (False, False),
}

results = []


def check(cond, what):
    results.append((bool(cond), what))
    if not cond:
        print("FAIL: " + what)
    return bool(cond)


def png_chunks(data):
    pos = 8
    while pos + 8 <= len(data):
        length, ctype = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        yield ctype.decode("latin-1"), body, crc == (zlib.crc32(ctype + body) & 0xFFFFFFFF)
        pos += 12 + length


def load_rgba(path):
    with Image.open(path) as im:
        return np.asarray(im.convert("RGBA"), dtype=np.uint8)


def faces(arr, n):
    w = arr.shape[1] // n
    return [arr[:, i * w:(i + 1) * w].astype(np.int32) for i in range(n)]


def face_distance(a, b):
    """Mean colour difference of two faces, weighting colour by coverage."""
    pa = a[..., :3] * a[..., 3:4] // 255
    pb = b[..., :3] * b[..., 3:4] // 255
    return float(np.abs(pa - pb).mean() + np.abs(a[..., 3] - b[..., 3]).mean())


def check_pngs():
    for name, (w, h) in sorted(PNG_SIZES.items()):
        path = os.path.join(SKIN, name)
        if not check(os.path.isfile(path), f"{name} exists"):
            continue
        data = open(path, "rb").read()
        check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{name} is a PNG")
        chunks = list(png_chunks(data))
        check(all(ok for _, _, ok in chunks), f"{name} chunk CRCs")
        ihdr = chunks[0][1] if chunks and chunks[0][0] == "IHDR" else b""
        if check(len(ihdr) == 13, f"{name} has IHDR first"):
            pw, ph, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", ihdr)
            check((pw, ph) == (w, h), f"{name} is {w}x{h} (got {pw}x{ph})")
            check(depth == 8 and ctype == 6, f"{name} is 8-bit RGBA (depth {depth}, colour type {ctype})")
            check(interlace == 0, f"{name} is not interlaced")
        check(not any(c in ("tIME", "tEXt", "iTXt", "zTXt") for c, _, _ in chunks), f"{name} carries no timestamp or text")
        arr = load_rgba(path)
        magenta = (arr[..., 0] == 255) & (arr[..., 1] == 0) & (arr[..., 2] == 255) & (arr[..., 3] == 255)
        check(not magenta.any(), f"{name} has no opaque magenta pixel")


def check_variants():
    """Every picture has its @2x variant beside it, drawn at exactly twice its size:
    a PNG of the same kind, a BMP for the BMP, and for the login background a JPEG
    holding its colour with a grey PNG of its alpha, which match the picture."""
    for name, (w, h) in sorted(PNG_SIZES.items()):
        stem = name[:-4]
        if name == "loginBg.png":
            jpg = os.path.join(SKIN, stem + "@2x.jpg")
            alpha = os.path.join(SKIN, stem + "@2x-alpha.png")
            if not (check(os.path.isfile(jpg), "loginBg@2x.jpg exists") and
                    check(os.path.isfile(alpha), "loginBg@2x-alpha.png exists")):
                continue
            with Image.open(jpg) as im:
                check(im.format == "JPEG" and im.mode == "RGB" and im.size == (2 * w, 2 * h),
                      f"loginBg@2x.jpg is an RGB JPEG {2 * w}x{2 * h} (got {im.format} {im.mode} {im.size})")
                colour = np.asarray(im.convert("RGB"), dtype=np.int32)
            with Image.open(alpha) as im:
                check(im.mode == "L" and im.size == (2 * w, 2 * h), f"loginBg@2x-alpha.png is grey {2 * w}x{2 * h}")
                a2 = np.asarray(im, dtype=np.int32)
            base = load_rgba(os.path.join(SKIN, name)).astype(np.int32)
            # the same picture: each 2 x 2 block averages to the picture's pixel
            blocks = a2.reshape(h, 2, w, 2).mean(axis=(1, 3))
            check(np.abs(blocks - base[..., 3]).mean() < 4.0, "loginBg@2x's alpha is loginBg.png's, twice as fine")
            opaque = (base[..., 3] == 255)
            cblocks = colour.reshape(h, 2, w, 2, 3).mean(axis=(1, 3))
            check(np.abs(cblocks[opaque] - base[..., :3][opaque]).mean() < 10.0,
                  "loginBg@2x's colour is loginBg.png's where it is opaque")
            continue
        path = os.path.join(SKIN, stem + "@2x.png")
        if not check(os.path.isfile(path), f"{stem}@2x.png exists"):
            continue
        with Image.open(path) as im:
            check(im.size == (2 * w, 2 * h) and im.mode == "RGBA", f"{stem}@2x.png is RGBA {2 * w}x{2 * h}")
    path = os.path.join(SKIN, "bg@2x.bmp")
    if check(os.path.isfile(path), "bg@2x.bmp exists"):
        with Image.open(path) as im:
            check(im.format == "BMP" and im.mode == "P" and im.size == (276, 340), "bg@2x.bmp is an 8-bit BMP 276x340")


def check_login_bg():
    arr = load_rgba(os.path.join(SKIN, "loginBg.png"))
    a = arr[..., 3]
    clear = int((a == 0).sum())
    partial = int(((a > 0) & (a < 255)).sum())
    check(clear >= 100000, f"loginBg.png has a large see-through area ({clear} clear pixels)")
    check(partial >= 50000, f"loginBg.png has soft edges ({partial} partly clear pixels)")
    for what, (x0, y0, x1, y1) in (("login page area", (570, 275, 1052, 640)),
                                   ("minimize button", (933, 218, 980, 268)),
                                   ("close button", (981, 218, 1041, 268))):
        check(int(a[y0:y1, x0:x1].min()) == 255, f"loginBg.png is opaque under the {what}")
    check(int(a[0, :].max()) == 0 or int((a[0, :] == 0).sum()) > 900, "loginBg.png top row is mostly clear")


def check_play_bg():
    arr = load_rgba(os.path.join(SKIN, "PlayGameBg.png"))
    h, w = arr.shape[:2]
    a = arr[..., 3]
    clear = np.argwhere(a == 0)
    check(len(clear) == 18, f"PlayGameBg.png has exactly 18 clear pixels (got {len(clear)})")
    corner = all((y < 5 or y >= h - 5) and (x < 5 or x >= w - 5) for y, x in clear)
    check(corner, "PlayGameBg.png clear pixels are all in the corners")
    l, t, r, b = 10, 32, 10, 10
    # Cells that the nine-grid stretches must not change along the stretch,
    # or the frame smears at large window sizes.
    top = arr[:t, l:w - r].astype(np.int32)
    check(np.abs(top - top[:, :1]).max() <= 2, "PlayGameBg.png top band is even across")
    bottom = arr[h - b:, l:w - r].astype(np.int32)
    check(np.abs(bottom - bottom[:, :1]).max() <= 2, "PlayGameBg.png bottom edge is even across")
    sides = arr[t:h - b, :].astype(np.int32)
    check(np.abs(sides - sides[:1]).max() <= 2, "PlayGameBg.png side edges are even downwards")
    band = arr[:t, l:w - r, :3].astype(np.float32).mean()
    check(band < 90, f"PlayGameBg.png title band is dark (mean {band:.0f})")


def check_faces():
    for names, n in ((CAPTION_STRIPS, 3), (GLYPH_STRIPS, 3), (SETTING_STRIPS, 3)):
        for name in names:
            arr = load_rgba(os.path.join(SKIN, name + ".png"))
            f = faces(arr, n)
            for i, j, label in ((0, 1, "normal/hot"), (0, 2, "normal/pushed"), (1, 2, "hot/pushed")):
                d = face_distance(f[i], f[j])
                check(d >= 8.0, f"{name}.png faces {label} differ (distance {d:.1f})")
    for base in ("minimize", "close"):
        f = [load_rgba(os.path.join(SKIN, f"{base}_{s}.png")).astype(np.int32) for s in "nhp"]
        for i, j, label in ((0, 1, "normal/hot"), (0, 2, "normal/pushed"), (1, 2, "hot/pushed")):
            d = face_distance(f[i], f[j])
            check(d >= 8.0, f"{base}_*.png {label} differ (distance {d:.1f})")


def check_bmp():
    path = os.path.join(SKIN, "bg.bmp")
    if not check(os.path.isfile(path), "bg.bmp exists"):
        return
    data = open(path, "rb").read()
    check(data[:2] == b"BM", "bg.bmp starts with BM")
    size, off = struct.unpack("<I4xI", data[2:14])
    check(size == len(data), "bg.bmp file size field matches")
    check(off == 54 + 4 * (struct.unpack("<I", data[46:50])[0] or 256), "bg.bmp pixels follow the palette")
    bi = struct.unpack("<IiiHHIIiiII", data[14:54])
    bi_size, bw, bh, planes, bits, comp, _, _, _, used, _ = bi
    check(bi_size == 40, "bg.bmp has a BITMAPINFOHEADER")
    check((bw, bh) == (138, 170), f"bg.bmp is 138x170 bottom-up (width {bw}, height {bh})")
    check(planes == 1 and bits == 8 and comp == 0, f"bg.bmp is 8-bit BI_RGB (bits {bits}, compression {comp})")
    colours = used or 256
    check(1 <= colours <= 256, f"bg.bmp palette has at most 256 colours ({colours})")
    with Image.open(path) as im:
        check(im.mode == "P", "bg.bmp decodes as a palette picture")
        rgb = np.asarray(im.convert("RGB"), dtype=np.int32)
    check(not (rgb == 255).all(axis=2).any(), "bg.bmp holds no pure white pixel")
    border = np.concatenate([rgb[0, 1:-1], rgb[-1, 1:-1], rgb[1:-1, 0], rgb[1:-1, -1]])
    inside = rgb[5:-5, 5:-5].reshape(-1, 3)
    check(border.sum(axis=1).mean() < inside.sum(axis=1).mean() - 30, "bg.bmp border is darker than the panel")
    m = inside.mean(axis=0)
    check(m[2] > m[0] + 15 and m.min() > 150, f"bg.bmp panel is light blue (mean {m.round().tolist()})")


def check_icon():
    if not check(os.path.isfile(ICON), "orvanta.ico exists"):
        return
    data = open(ICON, "rb").read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    check((reserved, kind, count) == (0, 1, 1), f"orvanta.ico holds one icon (count {count})")
    bw, bh, ncol, res, planes, bits, nbytes, off = struct.unpack("<BBBBHHII", data[6:22])
    check((bw, bh, ncol, res, planes, bits) == (48, 48, 0, 0, 1, 32), "orvanta.ico entry is 48x48, 32 bits, one plane")
    check(off == 22 and off + nbytes == len(data), "orvanta.ico entry offset and size match the file")
    img = data[off:off + nbytes]
    check(img[:4] != b"\x89PNG", "orvanta.ico entry is a DIB, not PNG")
    bi_size, w, h2, pl, bpp, comp = struct.unpack("<IiiHHI", img[:20])
    check((bi_size, w, h2, pl, bpp, comp) == (40, 48, 96, 1, 32, 0), "orvanta.ico DIB header is 48x96, 32 bits, BI_RGB")
    xor_len, and_len = 48 * 48 * 4, 48 * 8
    if not check(nbytes == 40 + xor_len + and_len, "orvanta.ico has colour rows and an AND mask"):
        return
    bgra = np.frombuffer(img[40:40 + xor_len], dtype=np.uint8).reshape(48, 48, 4)
    alpha = bgra[..., 3]
    check(alpha.max() == 255 and (alpha == 0).any() and ((alpha > 0) & (alpha < 255)).any(),
          "orvanta.ico has real alpha with soft edges")
    andm = np.unpackbits(np.frombuffer(img[40 + xor_len:], dtype=np.uint8).reshape(48, 8), axis=1)[:, :48]
    check(((andm == 1) == (alpha == 0)).all(), "orvanta.ico AND mask marks exactly the clear pixels")
    try:
        out = subprocess.run(["identify", ICON], capture_output=True, text=True, timeout=60)
        if out.returncode == 0:
            check(len(out.stdout.strip().splitlines()) == 1 and " 48x48 " in out.stdout,
                  f"identify sees one 48x48 image ({out.stdout.strip()})")
    except (OSError, subprocess.TimeoutExpired):
        pass


def check_layouts():
    named_pictures = set()
    for name, (bom, ascii_only) in LAYOUTS.items():
        path = os.path.join(SKIN, name)
        if not check(os.path.isfile(path), f"{name} exists"):
            continue
        data = open(path, "rb").read()
        has_bom = data.startswith(b"\xef\xbb\xbf")
        check(has_bom == bom, f"{name} {'has' if bom else 'has no'} byte-order mark")
        body = data[3:] if has_bom else data
        check(body.startswith(DECL + b"\r\n"), f"{name} starts with the XML declaration")
        check(body[len(DECL) + 2:].startswith(b"<!-- Made by tools/make_artwork.py: do not edit by hand"),
              f"{name} says below its declaration that tools/make_artwork.py makes it")
        check(b"\n" not in body.replace(b"\r\n", b"") and b"\r" not in body.replace(b"\r\n", b""),
              f"{name} uses CR LF line ends only")
        check(body.endswith(b"\r\n"), f"{name} ends with a line end")
        if ascii_only:
            check(all(c < 128 for c in body), f"{name} is plain ASCII")
        try:
            text = body.decode("utf-8")
        except UnicodeDecodeError:
            check(False, f"{name} is valid UTF-8")
            continue
        try:
            root = ET.fromstring(data)
        except ET.ParseError as e:
            check(False, f"{name} is well-formed XML ({e})")
            continue
        check(root.tag == "Window", f"{name} root is Window")
        for el in root.iter():
            for attr in ("bkimage", "normalimage", "hotimage", "pushedimage"):
                v = el.get(attr)
                if v:
                    m = re.search(r"file='([^']+)'", v)
                    if check(m, f"{name}: {el.tag} {attr} names a file"):
                        named_pictures.add(m.group(1))
        if name == "login.xml":
            check("\"file='loginBg.png'  mask='0xffff00ff'\"" in text, "login.xml background description")
            check("&apos;" not in text, "login.xml writes single quotes plainly")
            comment = re.findall(r"<!--(.*?)-->", text, re.S)
            check(len(comment) == 2 and all(n in comment[1] for n in ("officialbtn", "forumbtn", "supportbtn", "rechargebtn")),
                  "login.xml comment holds the four link buttons")
            check([b.get("name") for b in root.iter("Button")] == ["minbtn", "closebtn"], "login.xml has minbtn and closebtn")
        if name == "loginWebWnd.xml":
            wb = root.find("./VerticalLayout/WebBrowser")
            check(wb is not None and wb.get("homepage") == "about:blank", "loginWebWnd.xml WebBrowser with homepage")
        if name == "playGameWindow.xml":
            check("'" not in text, "playGameWindow.xml writes every single quote as &apos;")
            names = [b.get("name") for b in root.iter("Button")]
            check(names == ["mutebtn", "unmutebtn", "reenterbtn", "chargebtn", "guanfangbtn", "luntanbtn", "kefubtn",
                            "setbtn", "hidebtn", "minbtn", "restorebtn", "maxbtn", "closebtn"],
                  "playGameWindow.xml buttons in order")
            check("refreshbtn" in "".join(re.findall(r"<!--(.*?)-->", text, re.S)), "playGameWindow.xml keeps refreshbtn commented out")
            for b in root.iter("Button"):
                w = int(b.get("width"))
                pic = re.search(r"file='([^']+)'", b.get("normalimage")).group(1)
                ok = (b.get("normalimage") == f"file='{pic}' source='0,0,{w},18'"
                      and b.get("hotimage") == f"file='{pic}' source='{w},0,{2 * w},18'"
                      and b.get("pushedimage") == f"file='{pic}' source='{2 * w},0,{3 * w},18'")
                check(ok, f"playGameWindow.xml {b.get('name')} strip rectangles")
        if name == "setWnd.xml":
            lines = text.split("\r\n")
            vl = [ln for ln in lines if "<VerticalLayout" in ln]
            check(len(vl) == 1 and "'" in vl[0] and "&apos;" not in vl[0], "setWnd.xml VerticalLayout quotes plainly")
            btn = [ln for ln in lines if "<Button" in ln]
            check(len(btn) == 4 and all("'" not in ln and "&apos;" in ln for ln in btn), "setWnd.xml buttons quote as &apos;")
            check(any(ord(c) > 127 for c in text), "setWnd.xml carries the font name in UTF-8")
    for pic in sorted(named_pictures):
        check(os.path.isfile(os.path.join(SKIN, pic)), f"picture {pic} named by a layout exists")


GENERATED = ("skin", "icon")      # folders under resources/ the generator fills
GENERATED_FILES = ("SkinNames.h",)  # and the files it writes beside them


def generated_names(root):
    """Every file the generator made under root/resources, as paths below it."""
    base = os.path.join(root, "resources")
    names = [sub + "/" + n for sub in GENERATED if os.path.isdir(os.path.join(base, sub))
             for n in sorted(os.listdir(os.path.join(base, sub)))]
    return names + [n for n in GENERATED_FILES if os.path.isfile(os.path.join(base, n))]


def run_generator(into):
    gen = os.path.join(ROOT, "tools", "make_artwork.py")
    r = subprocess.run([sys.executable, gen, "--root", into], capture_output=True, text=True)
    return check(r.returncode == 0, "make_artwork.py runs: " + r.stderr.strip()[-300:])


def check_committed(made):
    """The committed outputs are the generator's bytes, and resources/skin holds
    nothing else (it is packed whole into the skin package)."""
    names = generated_names(made)
    for name in names:
        mine = os.path.join(ROOT, "resources", name)
        data = open(os.path.join(made, "resources", name), "rb").read()
        check(os.path.isfile(mine) and open(mine, "rb").read() == data,
              f"resources/{name} is what tools/make_artwork.py makes (run it again; never edit it by hand)")
    extra = sorted(set(generated_names(ROOT)) - set(names))
    check(not extra, "resources/skin and resources/icon hold only what tools/make_artwork.py makes (also: "
          + ", ".join(extra) + ")")


def check_rebuild():
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        if not (run_generator(a) and run_generator(b)):
            return
        for name in generated_names(a):
            x = open(os.path.join(a, "resources", name), "rb").read()
            y = open(os.path.join(b, "resources", name), "rb").read()
            check(x == y, f"{name} is the same on two runs")
        check_committed(a)


def check_compare():
    with tempfile.TemporaryDirectory() as a:
        if run_generator(a):
            check_committed(a)


def main():
    check_pngs()
    check_variants()
    check_login_bg()
    check_play_bg()
    check_faces()
    check_bmp()
    check_icon()
    check_layouts()
    if "--rebuild" in sys.argv[1:]:
        check_rebuild()
    elif "--compare" in sys.argv[1:]:
        check_compare()
    passed = sum(1 for ok, _ in results if ok)
    failed = len(results) - passed
    print(f"check_artwork: {passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
