#!/bin/sh
# Builds the render tests with ThreadSanitizer in build-tsan/ and runs the tests of what runs on the
# paint threads: the parallel runner, the page view, the ground, the theme and the export.
#
#   tools/tsan.sh [gtest filter]      default: the suites named below
#
# Needs only what tools/setup.sh installs (g++ brings the sanitizer's runtime); ccache is used when it
# is there. The runner hands its jobs to Qt's pool through a queue under a std::mutex, which the
# sanitizer sees. Qt and the system's libraries are not instrumented: what the sanitizer reports inside
# them is suppressed by tools/tsan.supp, which says for each entry why it is not ours. Any other report
# goes to stderr and to build-tsan/tsan.log.* and fails the run, as a failed test does.
# TARNIKA_TSAN_JOBS sets the build's jobs (4).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIKA_TSAN_BUILD:-$root/build-tsan}
jobs=${TARNIKA_TSAN_JOBS:-4}
filter=${1:-'*PaintJobs*:*View*:*Ground*:*Theme*:*Export*:*PdfLibraryRaster*:*PdfLibraryFile*'}

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=thread"
# ccache speeds the build up where it is installed; the set-up script does not install it.
launcher="-DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER="
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DTARNIKA_BUILD_TESTS=ON -DTARNIKA_BUILD_BENCH=OFF -DTARNIKA_BUILD_FUZZ=OFF -DTARNIKA_TSAN_PLANTED=ON >/dev/null
cmake --build "$build" -j "$jobs" --target tarnika_render_tests tarnika_tsan_planted

rm -f "$build"/tsan.log.*
# Each test runs in a process of its own. The tests of the export start poppler's tools (QProcess),
# and Qt starts a program with a fork of its own that the sanitizer does not follow: from then on it
# no longer sees the starting thread take its locks (a mutex that thread has locked many times is
# reported as first seen on another thread), and everything that thread hands over to the pool's
# threads afterwards, in the same process, is reported as a race. Each test alone is read correctly.
tests=$(QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="report_bugs=0" "$build/bin/tarnika_render_tests" \
    --gtest_list_tests --gtest_filter="$filter" | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
# exitcode: a report fails the run even when every test passes.
# The hang guards of the tests wait 60 s rather than 5: under the sanitizer a paint runs some ten times
# slower, and more on a busy machine.
# die_after_fork=0: the PDF tests run poppler's tools (QProcess forks; the child only execs).
status=0
failed=0
count=0
for test in $tests; do
    count=$((count + 1))
    result=0
    TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 die_after_fork=0 \
suppressions=$root/tools/tsan.supp log_path=$build/tsan.log.$(echo "$test" | tr -c 'A-Za-z0-9._\n-' '_') \
${TSAN_OPTIONS:-}" \
        QT_QPA_PLATFORM=offscreen TARNIKA_HANG_GUARD_SECONDS=60 \
        "$build/bin/tarnika_render_tests" --gtest_filter="$test" --gtest_brief=1 \
        >"$build/tsan.test.out" 2>&1 || result=$?
    [ "$result" -eq 0 ] || status=$result
    # 66 alone: reports, counted below; anything else, or a failed test, is shown here.
    if grep -q '^\[  FAILED  \]' "$build/tsan.test.out" || { [ "$result" -ne 0 ] && [ "$result" -ne 66 ]; }; then
        failed=$((failed + 1))
        # The test is named whatever ended it: a hang guard (exit 3) or a crash print no gtest line.
        case $result in
        3) echo "== $test: ended on its hang guard" ;;
        0 | 1 | 66) echo "== $test: failed" ;;
        *) echo "== $test: ended with exit status $result" ;;
        esac
        cat "$build/tsan.test.out"
    fi
done
rm -f "$build/tsan.test.out"
echo "Tests: $count, failed: $failed"

# The races planted in tests/tsan/ must each be reported under the same suppressions: otherwise these
# hide races of our own code. Each runs alone, its log apart from the tests' logs.
planted=0
missed=0
for test in $(QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="report_bugs=0" "$build/bin/tarnika_tsan_planted" \
    --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'); do
    planted=$((planted + 1))
    rm -f "$build"/planted.log.*
    TSAN_OPTIONS="halt_on_error=0 exitcode=66 die_after_fork=0 suppressions=$root/tools/tsan.supp \
log_path=$build/planted.log ${TSAN_OPTIONS:-}" QT_QPA_PLATFORM=offscreen TARNIKA_HANG_GUARD_SECONDS=60 \
        "$build/bin/tarnika_tsan_planted" --gtest_filter="$test" --gtest_brief=1 >/dev/null 2>&1 || true
    # Reported: a race whose access lies in the planted test's own lines.
    if ! cat "$build"/planted.log.* 2>/dev/null | grep -A3 '^  \(Write\|Read\|Previous\)' \
        | grep -q 'planted_races.cpp'; then
        missed=$((missed + 1))
        echo "== $test: the planted race was not reported"
    fi
done
rm -f "$build"/planted.log.*
echo "Planted races reported: $((planted - missed)) of $planted"
reports=$(cat "$build"/tsan.log.* 2>/dev/null | grep -c '^WARNING: ThreadSanitizer' || true)
echo "ThreadSanitizer reports: $reports"
# Where the reports lie, to read them by: both accesses in the libraries (a library to add to
# tools/tsan.supp, with its reason, once read), one side an old access whose stack the sanitizer no
# longer has (run again with TSAN_OPTIONS=history_size=7), or our own code.
cat "$build"/tsan.log.* 2>/dev/null | awk -v root="$root" '
    function side() { # where the first frame of an access outside the sanitizer lies
        while ((getline l) > 0 && l != "") {
            if (l ~ /failed to restore/) return "lost"
            if (l ~ /#[0-9]/ && l !~ /sanitizer_common|libsanitizer/)
                return index(l, root) || l ~ /tarnika_/ ? "own" : "lib"
        }
        return "own"
    }
    /^WARNING: ThreadSanitizer/ { n = 0; lib = 0; lost = 0 }
    /^  (Write|Read|Previous|Atomic)/ { s = side(); n++; if (s == "lib") lib++; if (s == "lost") lost++ }
    /^SUMMARY/ { if (n > 0 && lib > 0 && lib + lost == n) inLib++; else if (lost > 0) old++; else own++ }
    END { printf "in system libraries: %d; one side an old access with its stack lost: %d; others: %d\n", inLib, old, own }'
# Each log is named after its test (and the process).
if [ "$reports" -ne 0 ]; then
    for log in "$build"/tsan.log.*; do
        echo "== ${log#"$build"/tsan.log.}"
        cat "$log"
    done >&2
fi
[ "$reports" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$missed" -eq 0 ] || exit "$([ "$status" -ne 0 ] && echo "$status" || echo 1)"
exit 0
