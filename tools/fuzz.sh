#!/bin/sh
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/, and runs one reader's harness (or each in turn) for a number of seconds.
#
#   tools/fuzz.sh [reader] [seconds]      reader: projekt gedcom xml rtf znaczniki ksztalt ini kopia obrys,
#                                         or all
#                                         (default all, 600 s each; 0 s only builds)
#
# Seeds come from the tree (tests/data, the assets, fuzz/seeds), a dictionary from fuzz/<reader>.dict
# when there is one; the growing corpus stays in
# build-fuzz/corpus/<reader>/ and inputs that crash land in build-fuzz/crashes/<reader>/. Copy such an
# input into tests/data/fuzz/<reader>/ once it is fixed: the ordinary tests replay that folder.
# TARNIKA_FUZZ_ARGS adds libFuzzer options (for example "-fork=1 -ignore_crashes=1" to go on after a
# crash); TARNIKA_FUZZ_JOBS sets the build's jobs (3).
set -eu

READERS="projekt gedcom xml rtf znaczniki ksztalt ini kopia obrys"
reader=${1:-all}
seconds=${2:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIKA_FUZZ_BUILD:-$root/build-fuzz}
cxx=${CXX:-clang++-14}
jobs=${TARNIKA_FUZZ_JOBS:-3}

case " $READERS all " in
*" $reader "*) ;;
*) echo "unknown reader '$reader'; one of: $READERS all" >&2; exit 2 ;;
esac

flags="-O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
# ccache speeds the build up where it is installed; the set-up script does not install it.
launcher="-DCMAKE_CXX_COMPILER_LAUNCHER="
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# The project is C++ alone: only the C++ compiler is given ($CXX, clang++-14 by default).
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug $launcher \
    -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTARNIKA_BUILD_TESTS=OFF -DTARNIKA_BUILD_BENCH=OFF -DTARNIKA_BUILD_FUZZ=ON >/dev/null
if [ "$reader" = all ]; then
    targets=$(for r in $READERS; do printf 'fuzz_%s ' "$r"; done)
else
    targets=fuzz_$reader
fi
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets
[ "$seconds" -gt 0 ] || exit 0

# Seed folders of a reader, from the tree.
seeds() {
    case $1 in
    projekt) echo "$root/tests/data/project $root/assets/Template" ;;
    gedcom) echo "$root/tests/data/gedcom" ;;
    xml) echo "$root/tests/data/xml" ;;
    rtf) echo "$root/fuzz/seeds/rtf" ;;
    znaczniki) echo "$root/fuzz/seeds/znaczniki" ;;
    ksztalt) echo "$root/fuzz/seeds/ksztalt $root/tests/data/render" ;;
    ini) echo "$root/fuzz/seeds/ini" ;;
    kopia) echo "$root/fuzz/seeds/kopia" ;;
    obrys) echo "$root/fuzz/seeds/obrys" ;;
    esac
}

run() {
    r=$1
    corpus=$build/corpus/$r
    crashes=$build/crashes/$r
    mkdir -p "$corpus" "$crashes"
    existing=""
    # shellcheck disable=SC2046
    for d in $(seeds "$r") "$root/tests/data/fuzz/$r"; do
        [ -d "$d" ] && existing="$existing $d"
    done
    dict=""
    [ -f "$root/fuzz/$r.dict" ] && dict="-dict=$root/fuzz/$r.dict"
    # Readers of whole documents get inputs up to 1 MB (long paragraphs, names, many items).
    case $r in
    projekt | gedcom | xml | rtf) maxlen=1048576 ;;
    *) maxlen=65536 ;;
    esac
    echo "== $r: $seconds s, corpus $corpus, crashes $crashes"
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/bin/fuzz_$r" -max_total_time="$seconds" -max_len="$maxlen" -rss_limit_mb=4096 -timeout=20 \
        -artifact_prefix="$crashes/" -print_final_stats=1 $dict ${TARNIKA_FUZZ_ARGS:-} "$corpus" $existing
}

if [ "$reader" = all ]; then
    for r in $READERS; do run "$r"; done
else
    run "$reader"
fi
