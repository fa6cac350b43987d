#!/bin/sh
# Builds the render tests with ThreadSanitizer in build-tsan/ and runs the tests of what runs on the
# paint threads: the parallel runner, the page view, the ground, the theme and the export.
#
#   tools/tsan.sh [gtest filter]      default: the suites named below
#
# Needs only what tools/setup.sh installs (g++ brings the sanitizer's runtime); ccache is used when it
# is there. The build is g++ -O2 -g with -fsanitize=thread. The runner hands its jobs to Qt's pool
# through a queue under a std::mutex, which the sanitizer sees.
#
# Qt and the system's libraries are not instrumented, and their own threads synchronise through locks
# the sanitizer cannot see (futexes). So a report is sorted by where its accesses lie:
# - a data race one of whose accesses lies wholly inside a library (no frame of our code on its stack:
#   the work of a library's own thread, such as a task of Qt's pool that Qt started itself) is the
#   library's: counted by library, not failing the run;
# - any other report is ours: every access lies in our code, or in a library call that our code made
#   (a copy Qt makes of our data for us), or its stack is lost. It goes to stderr with the test's name
#   and fails the run, as a failed test does.
# tools/tsan.supp keeps only what that sorting cannot do, and says why.
#
# So a green run does not see:
# - a race between our use of an object handed to Qt's pool with auto-delete (a QRunnable whose
#   autoDelete() is true, as the ones Qt makes of a function given to QThreadPool::start) and the pool
#   thread's delete of it: the deleting side has no frame of ours, so the report is counted as Qt's;
# - a race between our write to a picture and a copy that Qt's GUI library makes of it at the same time,
#   nor one between our read of a picture and that library's free of it (a job still reading a picture
#   whose last copy the calling thread drops): its memory functions are skipped, the libQt6Gui line of
#   tools/tsan.supp, which says why no narrower line will do;
# - a race between our read or write of a picture and Qt's painter writing or reading it on another
#   thread: Qt's drawing code is not instrumented, so its own accesses to pixels are never seen, whatever
#   the suppressions;
# - a race between our write to a string and harfbuzz's or fontconfig's read of it (their lines).
#
# Races planted in tests/tsan/ are run too, under the same suppressions, each test alone: each must be
# reported as ours in its own run, or the suppressions or the sorting hide races of our own code. A
# planted race happens on every run, idle or loaded, on any number of processors, so one that goes unreported
# fails the run without a second try. Each planted test ends on a hang guard when its other side never
# comes; TARNIKA_TSAN_LOSE_TASKS=1 has the pool lose every task the planted tests hand it, to show that.
#
# A run that checked nothing is no green run: it fails, saying so, when no render test matches the
# filter, when a listed test did not run, and when fewer than the three planted races ran.
# TARNIKA_TSAN_JOBS sets the build's jobs (4); TARNIKA_HANG_GUARD_SECONDS the tests' hang guards (60).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIKA_TSAN_BUILD:-$root/build-tsan}
jobs=${TARNIKA_TSAN_JOBS:-4}
filter=${1:-'*PaintJobs*:*View*:*Ground*:*Theme*:*Export*:*PdfLibraryRaster*:*PdfLibraryFile*'}

# The build type's flags are given whole, so that they are the ones used: -O2 with debug information
# (the stacks of the reports name their lines), and the frame pointers kept for the sanitizer's stacks.
# The project is C++ alone: no C flags.
flags="-fno-omit-frame-pointer -fsanitize=thread"
# ccache speeds the build up where it is installed; the set-up script does not install it.
launcher="-DCMAKE_CXX_COMPILER_LAUNCHER="
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DTARNIKA_BUILD_TESTS=ON -DTARNIKA_BUILD_BENCH=OFF -DTARNIKA_BUILD_FUZZ=OFF -DTARNIKA_TSAN_PLANTED=ON \
    >/dev/null
cmake --build "$build" -j "$jobs" --target tarnika_render_tests tarnika_tsan_planted

# Options of every run. exitcode: a report makes the exit status 66, read below with the logs.
# history_size=7: the stacks of older accesses are kept, so that a report's two sides can be told apart.
# die_after_fork=0: the PDF tests start poppler's tools with a plain fork and exec (the child only execs).
# The hang guards of the tests wait 60 s rather than 5 (TARNIKA_HANG_GUARD_SECONDS sets another): under
# the sanitizer a paint runs some ten times slower, and more on a busy machine.
guard=${TARNIKA_HANG_GUARD_SECONDS:-60}
options="halt_on_error=0 exitcode=66 second_deadlock_stack=1 die_after_fork=0 history_size=7 \
suppressions=$root/tools/tsan.supp"

# A log's reports that are ours, whole, on stdout; with `count`, "ours N" and "lib NAME N" lines instead.
sort_reports() {
    awk -v root="$root" -v mode="$1" '
        function endAccess() {
            access = 0
            if (!own && !lost && first != "") wholly[sides] = first
        }
        function flush() {
            if (access) endAccess()
            if (!inReport) return
            inReport = 0
            mine = kind != "data race"
            if (!mine) {
                mine = 1
                for (i = 1; i <= sides; i++) if (wholly[i] != "") { mine = 0; lib = wholly[i] }
            }
            if (mine) { ours++; if (mode != "count") printf "%s", text }
            else libs[lib]++
        }
        /^==================$/ { flush(); next }
        /^WARNING: ThreadSanitizer: / {
            inReport = 1; text = ""; sides = 0; access = 0
            kind = $0; sub(/^WARNING: ThreadSanitizer: /, "", kind); sub(/ \(pid=.*/, "", kind)
        }
        inReport { text = text $0 "\n" }
        # An access, its stack below it up to a blank line: wholly inside a library when no frame is
        # ours; its library is that of its first frame below the sanitizer.
        access && (/^$/ || /^  [^ ]/) { endAccess() }
        /^  (Write|Read|Previous|Atomic)/ { access = 1; sides++; wholly[sides] = ""; own = 0; first = ""; lost = 0; next }
        access && /failed to restore/ { lost = 1 }
        access && /#[0-9]/ {
            if (index($0, root) || $0 ~ /\(tarnika_/) own = 1
            else if (first == "" && $0 !~ /libtsan|sanitizer_common|libsanitizer/) {
                first = $0; sub(/.*\(/, "", first); sub(/\+.*/, "", first)
            }
        }
        END {
            flush()
            if (mode == "count") {
                printf "ours %d\n", ours
                for (l in libs) printf "lib %s %d\n", l, libs[l]
            }
        }' "$2"
}

# True when a test's output says that gtest ran one test to its end (a test that a filter names but
# that does not run, or a process that a hang guard or a crash ended, prints no such line).
ran_one() {
    grep -q '^\[==========\] 1 test from 1 test suite ran\.' "$1"
}

rm -f "$build"/tsan.log.*
# Each test runs in a process of its own. QProcess starts a program in a way the sanitizer does not
# follow: from then on it no longer sees the starting thread take its locks (a mutex that thread has
# locked many times is reported as first seen on another thread), and everything that thread hands
# over to the pool's threads afterwards, in the same process, is reported as a race. So the render
# tests start poppler's tools with a plain fork and exec (tests/render/pdf_tools.h), which it follows,
# and no test's verdict depends on what ran before it in the process.
tests=$(QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="report_bugs=0" "$build/bin/tarnika_render_tests" \
    --gtest_list_tests --gtest_filter="$filter" | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
# A filter that matches nothing (a typo) checks nothing: that is no green run.
if [ -z "$tests" ]; then
    echo "No render test matches the filter '$filter': nothing was checked." >&2
    exit 1
fi
status=0
failed=0
count=0
for test in $tests; do
    count=$((count + 1))
    result=0
    # Each log is named after its test (and the process).
    TSAN_OPTIONS="$options log_path=$build/tsan.log.$(echo "$test" | tr -c 'A-Za-z0-9._\n-' '_') ${TSAN_OPTIONS:-}" \
        QT_QPA_PLATFORM=offscreen TARNIKA_HANG_GUARD_SECONDS=$guard \
        "$build/bin/tarnika_render_tests" --gtest_filter="$test" --gtest_brief=1 \
        >"$build/tsan.test.out" 2>&1 || result=$?
    # 66 alone: reports, sorted below; anything else, or a failed test, is shown here.
    if grep -q '^\[  FAILED  \]' "$build/tsan.test.out" || { [ "$result" -ne 0 ] && [ "$result" -ne 66 ]; }; then
        failed=$((failed + 1))
        [ "$result" -eq 0 ] || [ "$result" -eq 66 ] || status=$result
        # The test is named whatever ended it: a hang guard (exit 3) or a crash print no gtest line.
        case $result in
        3) echo "== $test: ended on its hang guard" ;;
        0 | 1 | 66) echo "== $test: failed" ;;
        *) echo "== $test: ended with exit status $result" ;;
        esac
        cat "$build/tsan.test.out"
    elif ! ran_one "$build/tsan.test.out"; then
        failed=$((failed + 1))
        echo "== $test: did not run (listed, but gtest ran no test of that name)"
        cat "$build/tsan.test.out"
    fi
done
rm -f "$build/tsan.test.out"
echo "Tests: $count, failed: $failed"

# The reports: ours, shown with their test's name, and the libraries' own, counted.
ours=0
libraries=""
for log in "$build"/tsan.log.*; do
    [ -e "$log" ] || continue
    counts=$(sort_reports count "$log")
    n=$(echo "$counts" | awk '$1 == "ours" { print $2 }')
    libraries="$libraries
$(echo "$counts" | grep '^lib ' || true)"
    if [ "$n" -gt 0 ]; then
        ours=$((ours + n))
        {
            echo "== ${log#"$build"/tsan.log.}: $n report(s) of ours"
            sort_reports show "$log"
        } >&2
    fi
done
echo "ThreadSanitizer reports of ours: $ours"
echo "$libraries" | awk 'NF == 3 { n[$2] += $3 } END { for (l in n) printf "  inside %s alone: %d (not ours)\n", l, n[l] }'

# The races planted in tests/tsan/: each must be reported as ours under the same suppressions, by a
# test that ran to its end. All of them must run: a binary that lists fewer (or none) fails the run as a
# race unreported does.
expected=3
planted=0
missed=0
for test in $(QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="report_bugs=0" "$build/bin/tarnika_tsan_planted" \
    --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'); do
    planted=$((planted + 1))
    rm -f "$build"/planted.log.*
    result=0
    TSAN_OPTIONS="$options log_path=$build/planted.log ${TSAN_OPTIONS:-}" QT_QPA_PLATFORM=offscreen \
        TARNIKA_HANG_GUARD_SECONDS=$guard "$build/bin/tarnika_tsan_planted" --gtest_filter="$test" --gtest_brief=1 \
        >"$build/planted.out" 2>&1 || result=$?
    # Caught: a report of ours with an access in the planted test's own lines.
    caught=0
    for log in "$build"/planted.log.*; do
        [ -e "$log" ] && sort_reports show "$log" | grep -q 'planted_races.cpp' && caught=1
    done
    # How the test ended when not as it should: a hang guard exits with 3, a crash otherwise.
    case $result in
    0 | 1 | 66) ended="" ;;
    3) ended="; the test ended on its hang guard" ;;
    *) ended="; the test ended with exit status $result" ;;
    esac
    if [ "$caught" -eq 0 ]; then
        missed=$((missed + 1))
        [ "$result" -eq 66 ] && ended=" (other reports were)"
        echo "== $test: the planted race was not reported$ended"
        cat "$build/planted.out"
    elif ! ran_one "$build/planted.out" || grep -q '^\[  FAILED  \]' "$build/planted.out"; then
        missed=$((missed + 1))
        echo "== $test: the planted race was reported, but the test did not run to its end, or failed$ended"
        cat "$build/planted.out"
    fi
done
rm -f "$build"/planted.log.* "$build/planted.out"
echo "Planted races reported: $((planted - missed)) of $expected"
if [ "$planted" -ne "$expected" ]; then
    echo "The planted-race binary lists $planted tests where $expected are planted: not every planted race ran." >&2
    missed=$((missed + 1))
fi

[ "$ours" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$missed" -eq 0 ] || exit "$([ "$status" -ne 0 ] && echo "$status" || echo 1)"
exit 0
