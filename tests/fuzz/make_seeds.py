#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora from the shipped files.

    make_seeds.py RESOURCES_DIR SKIN_ZIP OUT_DIR

OUT_DIR/<target>/ gets one file per seed:
  markup      the four layouts, the configuration and a few small documents
  config      the configuration and small variants of it
  layout      the four layouts and a small layout using every control and image item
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
import sys
import zipfile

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
