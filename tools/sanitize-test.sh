#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program and its tests a second time with a sanitizer and runs the whole suite
# there; any sanitizer report fails the run.
#   tools/sanitize-test.sh [address|thread] [ctest arguments...]
# address (the default): AddressSanitizer + UBSan with GCC, in build-asan/.
# thread: ThreadSanitizer with GCC, in build-tsan/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-address}"
[ $# -gt 0 ] && shift
"$root/tools/install-deps.sh"

case "$kind" in
address)
    dir="$root/build-asan"
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    # LeakSanitizer stays off: Qt keeps plugin, font and style allocations until the process
    # ends, so every test program would report them.
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:detect_stack_use_after_return=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    ;;
thread)
    dir="$root/build-tsan"
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    # Qt and glibc are not built with ThreadSanitizer: their own locks are invisible to it, so
    # the memory they hand between their threads (Qt's thread pool, posted events, QThread's
    # end, the time zone cache) looks raced wherever they call memmove, free or delete.
    # Calls made from such libraries are therefore not checked; every access our code makes
    # still is, and our threads and locks are the standard library's, which it follows.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1"
    ;;
*)
    echo "usage: $0 [address|thread] [ctest arguments...]" >&2
    exit 2
    ;;
esac

if [ ! -f "$dir/build.ninja" ]; then
    # -O1 and line tables only: the sanitizers need no more, and the build stays quick.
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
        -DORVO_BUILD_BENCH=OFF
fi
cmake --build "$dir" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
cd "$dir"
ctest --output-on-failure -j "$(nproc)" "$@"
