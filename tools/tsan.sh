#!/bin/sh
# Builds the render tests with ThreadSanitizer in build-tsan/ and runs the tests of what runs on the
# paint threads: the parallel runner, the page view, the ground, the theme and the export.
#
#   tools/tsan.sh [gtest filter]      default: the suites named below
#
# The runner hands its jobs to Qt's pool through a queue under a std::mutex, which the sanitizer sees
# (Qt itself is not instrumented). Reports go to stderr and to build-tsan/tsan.log.*; a report fails
# the run, as a failed test does.
# TARNIKA_TSAN_JOBS sets the build's jobs (4).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIKA_TSAN_BUILD:-$root/build-tsan}
jobs=${TARNIKA_TSAN_JOBS:-4}
filter=${1:-'PaintJobs*:*View*:*Ground*:*Theme*:*Export*:*PdfLibraryRaster*:*PdfLibraryFile*'}

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=thread"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DTARNIKA_BUILD_TESTS=ON -DTARNIKA_BUILD_BENCH=OFF -DTARNIKA_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target tarnika_render_tests

rm -f "$build"/tsan.log.*
# exitcode: a report fails the run even when every test passes.
set +e
# die_after_fork=0: the PDF tests run poppler's tools (QProcess forks; the child only execs).
TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 die_after_fork=0 \
log_path=$build/tsan.log ${TSAN_OPTIONS:-}" \
    QT_QPA_PLATFORM=offscreen "$build/bin/tarnika_render_tests" --gtest_filter="$filter" --gtest_brief=1
status=$?
set -e
reports=$(cat "$build"/tsan.log.* 2>/dev/null | grep -c '^WARNING: ThreadSanitizer' || true)
echo "ThreadSanitizer reports: $reports"
# The system's libraries are not instrumented, and Qt and fontconfig hand work between threads
# themselves (Qt's own use of the pool to scale and convert images, font caches) with locks the
# sanitizer does not see. Counted apart: reports whose accesses lie in those libraries (the other side,
# if any, lost), and reports where one side is an old access whose stack the sanitizer cannot restore.
# Reports of the last kind, and "others" whose earlier access shows frames of functions that had
# already returned, come after Qt's image plugins ran libjpeg and libpng, whose error jumps
# (setjmp/longjmp in uninstrumented code) leave the sanitizer's view of the calling thread's stack
# stale: read them with that in mind.
cat "$build"/tsan.log.* 2>/dev/null | awk '
    function side() { # where the first frame of an access outside the sanitizer lies
        while ((getline l) > 0 && l != "") {
            if (l ~ /failed to restore/) return "lost"
            if (l ~ /#[0-9]/ && l !~ /sanitizer_common|libsanitizer/)
                return l ~ /\/work\/|tarnika_/ ? "own" : "lib"
        }
        return "own"
    }
    /^WARNING: ThreadSanitizer/ { n = 0; lib = 0; lost = 0 }
    /^  (Write|Read|Previous|Atomic)/ { s = side(); n++; if (s == "lib") lib++; if (s == "lost") lost++ }
    /^SUMMARY/ { if (n > 0 && lib > 0 && lib + lost == n) inLib++; else if (lost > 0) old++; else own++ }
    END { printf "in system libraries: %d; one side an old access with its stack lost: %d; others: %d\n", inLib, old, own }'
[ "$reports" -eq 0 ] || cat "$build"/tsan.log.* >&2
exit $status
