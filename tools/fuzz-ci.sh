#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang in their own build folder, runs each over the inputs
# kept in tests/data/regress/ and the samples, then fuzzes each for FUZZ_SECONDS seconds
# (default 60), one after another. Any crash, leak, sanitizer report, timeout or memory
# blow-up fails the script; the input is left in the build folder's findings/ folder.
#   FUZZ_SECONDS=0 tools/fuzz-ci.sh    only the fixed inputs
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
targets=(fuzz_bmp fuzz_ico fuzz_gif fuzz_pcx fuzz_wmf fuzz_emf fuzz_exif fuzz_heif fuzz_load)
# The supported extensions in the order fuzz_load picks them by its first input byte.
load_extensions=(jpg jpeg bmp ico png wmf emf gif pcx webp tif tiff heic heif avif)

# clang and its fuzzer and sanitizer runtimes.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null |
    grep -q "install ok installed"; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev
fi

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DORVO_BUILD_FUZZ=ON \
        -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Seed inputs per target: the files of its kinds from the samples and the regression folder
# (and, for the whole loading path, small pictures of the kinds the samples lack, in fuzz/seeds/).
work="$build/fuzz-work"
findings="$build/findings"
rm -rf "$work"
mkdir -p "$work" "$findings"
seed() { # target, extensions...
    local target="$1"
    shift
    mkdir -p "$work/$target/seeds"
    local ext file
    for ext in "$@"; do
        for file in "$root"/samples/*."$ext" "$root"/tests/data/regress/*."$ext"; do
            [ -f "$file" ] && cp "$file" "$work/$target/seeds/"
        done
    done
    return 0
}
seed fuzz_bmp bmp
seed fuzz_ico ico
seed fuzz_gif gif
seed fuzz_pcx pcx
seed fuzz_wmf wmf
seed fuzz_emf emf
seed fuzz_exif jpg jpeg
# The HEIF box walk's inputs start with the item to check (the first, for these files) and a
# byte that picks the size it declares.
mkdir -p "$work/fuzz_heif/seeds"
for file in "$root"/samples/*.{heic,heif,avif} "$root"/tests/data/regress/*.{heic,heif,avif} \
    "$root"/fuzz/seeds/*.{heic,heif,avif}; do
    [ -f "$file" ] || continue
    { printf '\001\011'; cat "$file"; } >"$work/fuzz_heif/seeds/$(basename "$file")"
done
mkdir -p "$work/fuzz_load/seeds"
for i in "${!load_extensions[@]}"; do
    for file in "$root"/samples/*."${load_extensions[$i]}" \
        "$root"/tests/data/regress/*."${load_extensions[$i]}" \
        "$root"/fuzz/seeds/*."${load_extensions[$i]}"; do
        [ -f "$file" ] || continue
        { printf "\\$(printf '%03o' "$i")"; cat "$file"; } >"$work/fuzz_load/seeds/$i-$(basename "$file")"
    done
done

options=(-rss_limit_mb=2560 -timeout=25 -artifact_prefix="$findings/")
status=0
for target in "${targets[@]}"; do
    binary="$build/fuzz/$target"
    seeds="$work/$target/seeds"
    echo "== $target: $(find "$seeds" -type f | wc -l) fixed inputs"
    if ! "$binary" "${options[@]}" -runs=0 "$seeds"/ >"$work/$target.fixed.log" 2>&1; then
        tail -n 40 "$work/$target.fixed.log"
        status=1
        continue
    fi
    [ "$seconds" -gt 0 ] || continue
    echo "== $target: fuzzing for $seconds s"
    mkdir -p "$work/$target/corpus"
    dictionary=()
    case "$target" in
    fuzz_heif | fuzz_load) dictionary=(-dict="$root/fuzz/heif.dict") ;;
    esac
    if ! "$binary" "${options[@]}" "${dictionary[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        "$work/$target/corpus" "$seeds" >"$work/$target.fuzz.log" 2>&1; then
        tail -n 40 "$work/$target.fuzz.log"
        status=1
        continue
    fi
    grep -E "stat::number_of_executed_units" "$work/$target.fuzz.log" || true
done
if [ "$status" -ne 0 ]; then
    echo "Fuzzing found a fault; the inputs are in $findings" >&2
fi
exit "$status"
