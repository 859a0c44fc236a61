#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Thumbnails of the photo kinds: makes one folder per kind from the reference JPEG photographs
# (once; see photocorpus) and runs thumbbench on each, printing one line per kind with files per
# second and peak memory.
#
#   bench/photo_bench.sh JPEG_FOLDER WORK_FOLDER [COUNT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source="$1"
work="$2"
count="${3:-5}"
if [ ! -d "$work/avif" ]; then
    "$root/build/bench/photocorpus" "$source" "$work" --count "$count"
fi
for kind in webp tiff heic heic-nothumb avif; do
    out="$("$root/build/bench/thumbbench" "$work/$kind")"
    rate="$(grep '^kind ' <<<"$out" | sed 's/^kind //')"
    peak="$(grep '^peak memory' <<<"$out" | sed 's/^peak memory: //')"
    echo "$kind: $rate, peak $peak"
done
