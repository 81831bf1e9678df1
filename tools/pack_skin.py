#!/usr/bin/env python3
"""Packs the skin folder into the zip embedded as resource ZIPRES 101.

Every file of the folder becomes one entry at the root of the archive, deflated,
in name order, with a fixed date so the same sources give the same bytes.

    pack_skin.py SKIN_DIR OUT_ZIP
"""
import os
import sys
import zipfile


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    skin_dir, out_zip = argv[1], argv[2]
    names = sorted(n for n in os.listdir(skin_dir) if os.path.isfile(os.path.join(skin_dir, n)))
    tmp = out_zip + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name in names:
            with open(os.path.join(skin_dir, name), "rb") as f:
                data = f.read()
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, out_zip)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
