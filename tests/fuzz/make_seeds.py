#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora from the shipped files.

    make_seeds.py RESOURCES_DIR SKIN_ZIP OUT_DIR

OUT_DIR/<target>/ gets one file per seed:
  markup      the four layouts, the configuration and a few small documents
  config      the configuration and small variants of it
  layout      the four layouts and a small layout using every control and image item,
              some followed by pictures of their own ("#picture#" before each)
  picture     the shipped pictures (all but the large login background) and tiny PNG
              and BMP files of several colour types, bit depths and row orders
  zip         the built package, small packages of the layouts (deflated and stored)
  image_desc  every image description and colour value written in the layouts
Seeds are made afresh on every run, so they follow the shipped files.
"""
import glob
import hashlib
import html
import io
import os
import re
import shutil
import struct
import sys
import zipfile
import zlib

SMALL_MARKUP = [
    b'<a/>',
    b'\xef\xbb\xbf<?xml version="1.0"?>\n<!-- note --><a x="1" y="&amp;&lt;&gt;&quot;&apos;&bogus;"><b/><c>text</c></a>',
    b'<a>' * 8 + b'</a>' * 8,
    b'<n a="\xe5\xbe\xae" b="\xf0\x9f\x98\x80" c="\xc0\xaf\xed\xa0\x80"/>',
]

SMALL_CONFIG = [
    b'<m><clientName value="A"/><loginWebRect value="1,2,3,4"/><loginFrameSize value="5,6"/></m>',
    b'<m><miniRect value="1,2"/><closeRect value="9999999999,-9999999999,,"/><loginURL id="x" value="u"/></m>',
]

SMALL_LAYOUT = b'''<Window size="64,48" caption="0,0,0,10" sizebox="2,2,2,2" roundcorner="3,3" bktrans="true">
<Font name="f" size="12" bold="true" default="true"/>
<VerticalLayout bkimage="file='a.png' corner='1,1,1,1' mask='#FFFF00FF'">
 <HorizontalLayout height="20" bkimage="file='b.png' source='1,1,5,4' xtiled='true' ytiled='true' fade='200'">
  <Button name="b1" width="16" text="x" normalimage="file='c.bmp' dest='1,1,10,10'" hotimage="file='d.png' hole='true' corner='2,2,2,2'"/>
  <Label text="label" align="right" textcolor="#FF102030" font="0"/>
  <Control minwidth="3" maxwidth="9"/>
 </HorizontalLayout>
 <Container><Button float="true" pos="-20,-10,-2,-1" normalimage="e.png"/></Container>
 <Label text="bottom" visible="true" enabled="false" height="10" bordersize="1,2,3,4"/>
 <WebBrowser homepage="about:blank" autonavi="true" delaycreate="false"/>
</VerticalLayout>
</Window>
'''

SMALL_DESCRIPTIONS = [
    "file='a.png' source='0,0,2,2' corner='1,1,1,1' dest='1,1,10,10' fade='128' hole='true' "
    "xtiled='true' ytiled='true' mask='#FFFF00FF' restype='PNG'",
    "res='101' restype='PNG' source='1,2'",
    "file='a.png' corner='2147483647,0,-2147483648,1'",
    "0xFF00FF00",
]


# The layout target takes the input's own pictures after this mark.
PICTURE_MARK = b"#picture#"

# Shipped pictures larger than this stay out of the seeds: a 12-second run gets
# further from many small inputs than from one of half a megabyte.
MAX_SEED_PICTURE = 64 * 1024


def png(width, height, color_type, bit_depth, rows, interlace=0, chunks=()):
    """A PNG of raw rows (filter bytes included) and optional extra chunks before IDAT."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace))
    for kind, body in chunks:
        out += chunk(kind, body)
    out += chunk(b"IDAT", zlib.compress(rows))
    return out + chunk(b"IEND", b"")


def interlaced_rows(width, height, bytes_per_pixel):
    """Raw rows of the seven interlace passes (filter "none"), pixels from a counter."""
    data, n = b"", 0
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
                           (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        w = max(0, (width - x0 + dx - 1) // dx)
        h = max(0, (height - y0 + dy - 1) // dy)
        for _ in range(h if w else 0):
            data += b"\x00" + bytes((n + i) * 13 & 0xFF for i in range(w * bytes_per_pixel))
            n += 1
    return data


def tiny_pngs():
    def rows(width, height, bytes_per_row, seed):
        data = b""
        for y in range(height):
            data += bytes([y % 5]) + bytes((seed * 37 + y * 11 + x * 7) & 0xFF for x in range(bytes_per_row))
        return data
    return [
        png(3, 2, 0, 8, rows(3, 2, 3, 1)),                       # grey
        png(3, 2, 4, 8, rows(3, 2, 6, 2)),                       # grey and alpha
        png(4, 3, 2, 8, rows(4, 3, 12, 3)),                      # RGB
        png(4, 3, 6, 8, rows(4, 3, 16, 4)),                      # RGBA
        png(2, 2, 6, 16, rows(2, 2, 16, 5)),                     # RGBA, 16 bits
        png(5, 3, 3, 4, b"\x00\x01\x23\x40\x00\x10\x32\x00\x00\xf0\x0f\x10",  # palette, transparency
            chunks=[(b"PLTE", bytes(range(48))), (b"tRNS", b"\x00\x80\xff")]),
        png(9, 9, 2, 8, interlaced_rows(9, 9, 3), interlace=1),  # interlaced RGB
        png(8, 1, 0, 1, b"\x00\xa5"),                             # 1-bit grey
    ]


def bmp(width, height, bits, pixel_rows, palette=b"", top_down=False):
    """A BITMAPINFOHEADER BMP; pixel_rows are the stored rows, padding included."""
    data = b"".join(pixel_rows)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0,
                       len(data), 2835, 2835, len(palette) // 4, 0)
    return header + info + palette + data


def tiny_bmps():
    return [
        bmp(3, 2, 24, [b"\xff\x00\xff\x0a\x14\x1e\x28\x32\x3c\x00\x00\x00",
                       b"\x46\x50\x5a\x64\x6e\x78\xff\xff\xff\x00\x00\x00"]),
        bmp(2, 2, 32, [b"\x01\x02\x03\x80\x04\x05\x06\xff", b"\x00\x00\x00\x00\xff\x00\xff\xff"],
            top_down=True),
        bmp(4, 2, 8, [b"\x00\x01\x02\x03", b"\x03\x02\x01\x00"],
            palette=b"".join(bytes([i * 60, 255 - i * 60, i * 20, 0]) for i in range(4))),
        bmp(8, 2, 1, [b"\xa5\x00\x00\x00", b"\x5a\x00\x00\x00"], palette=b"\x00\x00\x00\x00\xff\xff\xff\x00"),
    ]


def write(out_dir, target, data):
    folder = os.path.join(out_dir, target)
    os.makedirs(folder, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def small_zip(files, method):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for name, data in files:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = method
            z.writestr(info, data)
        if method == zipfile.ZIP_STORED:
            z.comment = b"skin"
    return buffer.getvalue()


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    resources, skin_zip, out_dir = argv[1], argv[2], argv[3]
    shutil.rmtree(out_dir, ignore_errors=True)

    layouts = []
    for path in sorted(glob.glob(os.path.join(resources, "skin", "*.xml"))):
        with open(path, "rb") as f:
            layouts.append((os.path.basename(path), f.read()))
    with open(os.path.join(resources, "config.xml"), "rb") as f:
        config = f.read()
    if len(layouts) < 4:
        print("make_seeds: expected the four layouts in %s" % resources, file=sys.stderr)
        return 1

    for _, data in layouts:
        write(out_dir, "markup", data)
        write(out_dir, "layout", data)
    write(out_dir, "layout", SMALL_LAYOUT)

    pictures = []
    for path in sorted(glob.glob(os.path.join(resources, "skin", "*.png")) +
                       glob.glob(os.path.join(resources, "skin", "*.bmp"))):
        if os.path.getsize(path) <= MAX_SEED_PICTURE:
            with open(path, "rb") as f:
                pictures.append(f.read())
    tiny = tiny_pngs() + tiny_bmps()
    for data in pictures + tiny:
        write(out_dir, "picture", data)
    # Layouts that bring pictures of their own: the small layout with the tiny ones,
    # the settings popup with two shipped pictures.
    write(out_dir, "layout", SMALL_LAYOUT + b"".join(PICTURE_MARK + data for data in tiny))
    for name, data in layouts:
        if name == "setWnd.xml":
            write(out_dir, "layout", data + b"".join(PICTURE_MARK + p for p in pictures[:2]))
    write(out_dir, "markup", config)
    for data in SMALL_MARKUP:
        write(out_dir, "markup", data)
    write(out_dir, "config", config)
    for data in SMALL_CONFIG:
        write(out_dir, "config", data)

    with open(skin_zip, "rb") as f:
        write(out_dir, "zip", f.read())
    write(out_dir, "zip", small_zip(layouts, zipfile.ZIP_DEFLATED))
    write(out_dir, "zip", small_zip(layouts[:2] + [("config.xml", config)], zipfile.ZIP_STORED))
    write(out_dir, "zip", small_zip([], zipfile.ZIP_STORED))

    # Image descriptions and colours as the layouts write them (commented-out
    # controls included), with the XML entities decoded as the reader decodes them.
    values = set(SMALL_DESCRIPTIONS)
    for _, data in layouts:
        text = data.decode("utf-8-sig")
        for name, value in re.findall(r'([A-Za-z]+)="([^"]*)"', text):
            if name.endswith("image") or name.endswith("color"):
                values.add(html.unescape(value))
    for value in sorted(values):
        write(out_dir, "image_desc", value.encode("latin-1", "replace"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
