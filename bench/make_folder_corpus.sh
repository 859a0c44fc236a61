#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the folders of the folder benchmark from the reference corpus (make_corpus.sh):
#   OUTDIR/photos-1000  1000 photo-like 4000 x 3000 JPEGs (the 200 reference photos, each
#                       linked five times under new names)
#   OUTDIR/small-10000  10000 photo-like 640 x 480 JPEGs (100 reduced photos, each linked
#                       100 times under new names)
#   OUTDIR/files-100000 100000 of the same 640 x 480 JPEGs (each linked 1000 times more; one
#                       inode takes at most 65000 links)
#   OUTDIR/camera-100   100 reference photos copied with a 160 x 120 EXIF thumbnail added, as
#                       a camera writes them
# Usage: bench/make_folder_corpus.sh CORPUS OUTDIR [SET...]   (CORPUS made by
# bench/make_corpus.sh; every set when none is named)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 CORPUS OUTDIR [photos-1000|small-10000|files-100000|camera-100]..." >&2; exit 2; }
corpus=$1
out=$2
shift 2
sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(photos-1000 small-10000 files-100000 camera-100)
wanted() { [[ " ${sets[*]} " == *" $1 "* ]]; }
photos=("$corpus"/jpeg/img_*.jpg)
[ ${#photos[@]} -ge 100 ] || { echo "no reference photos in $corpus/jpeg" >&2; exit 1; }

if wanted camera-100; then
    mkdir -p "$out/camera-100"
    # The thumbnail is drawn and compressed by Pillow; the EXIF block (IFD0 with the
    # orientation, IFD1 pointing at the thumbnail) goes in as an APP1 segment right after the
    # start marker, the photo's own bytes following unchanged.
    /usr/bin/python3 - "$out/camera-100" "${photos[@]:0:100}" <<'PY'
import io, os, struct, sys
from PIL import Image
dest = sys.argv[1]
def exif_block(thumb):
    entry = lambda tag, typ, value: struct.pack("<HHII", tag, typ, 1, value)
    ifd1 = 8 + 2 + 12 + 4
    data = ifd1 + 2 + 2 * 12 + 4
    tiff = b"II*\0" + struct.pack("<I", 8)
    tiff += struct.pack("<H", 1) + struct.pack("<HHIHH", 0x0112, 3, 1, 1, 0) + struct.pack("<I", ifd1)
    tiff += struct.pack("<H", 2) + entry(0x0201, 4, data) + entry(0x0202, 4, len(thumb)) + struct.pack("<I", 0)
    return b"Exif\0\0" + tiff + thumb
for i, path in enumerate(sys.argv[2:]):
    with Image.open(path) as photo:
        photo.draft("RGB", (320, 240))
        small = photo.convert("RGB").resize((160, 120), Image.BILINEAR)
    buffer = io.BytesIO()
    small.save(buffer, "JPEG", quality=85)
    payload = exif_block(buffer.getvalue())
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"\xff\xd8" and len(payload) + 2 < 65536
    segment = b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload
    with open(os.path.join(dest, f"camera_{i:03d}.jpg"), "wb") as f:
        f.write(data[:2] + segment + data[2:])
PY
    echo "made $out/camera-100"
fi

if wanted photos-1000; then
mkdir -p "$out/photos-1000"
n=0
for copy in 0 1 2 3 4; do
    for p in "${photos[@]:0:200}"; do
        ln -f "$p" "$out/photos-1000/$(printf 'photo_%04d.jpg' $n)"
        n=$((n + 1))
    done
done
echo "made $out/photos-1000"
fi

if wanted small-10000; then
mkdir -p "$out/small-10000" "$out/small-src"
/usr/bin/python3 - "$out/small-src" "${photos[@]:0:100}" <<'PY'
import sys
from PIL import Image
dest = sys.argv[1]
for i, path in enumerate(sys.argv[2:]):
    Image.open(path).resize((640, 480), Image.BILINEAR).save(f"{dest}/s{i:03d}.jpg", quality=90)
PY
n=0
for copy in $(seq 0 99); do
    for s in "$out"/small-src/s*.jpg; do
        ln -f "$s" "$out/small-10000/$(printf 'small_%05d.jpg' $n)"
        n=$((n + 1))
    done
done
echo "made $out/small-10000"
fi

if wanted files-100000; then
[ -d "$out/small-src" ] || { echo "files-100000 is made from small-10000's sources: make that set first" >&2; exit 1; }
mkdir -p "$out/files-100000"
/usr/bin/python3 - "$out/small-src" "$out/files-100000" <<'PY'
import os, sys
src, dest = sys.argv[1], sys.argv[2]
sources = sorted(f for f in os.listdir(src) if f.endswith(".jpg"))
for n in range(100000):
    target = os.path.join(dest, f"file_{n:06d}.jpg")
    if os.path.exists(target):
        os.remove(target)
    os.link(os.path.join(src, sources[n % len(sources)]), target)
PY
echo "made $out/files-100000"
fi
