#!/bin/bash
# The time a user waits from a wheel zoom, a tool-bar zoom or an arrow-key pan to the changed window,
# measured on the real program under Xvfb with openbox (not part of CI; run by hand after a build):
#   tools/latency.sh [build folder, default build] [rounds, default 3]
# Makes the 20-person A3 gallery with 12-megapixel photos (tools/latency/galeria.cpp) in a temporary
# folder, starts Xvfb on display :63 (1600 x 1000), openbox and the program on cores 5-7 with a home of
# its own that opens the gallery, and sends the events through XTest (tools/latency/latency.c), timing
# each until the window's pixels in the middle of the page have changed (DAMAGE). Prints every event and
# the medians per kind. Needs xvfb, openbox, xdotool, libxdamage-dev and libxtst-dev.
#   LATENCY_DISPLAY=:63 LATENCY_CORES=5-7 LATENCY_KEEP=1 (leaves the temporary folder)
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
ROUNDS=${2:-3}
DPY=${LATENCY_DISPLAY:-:63}
CORES=${LATENCY_CORES:-5-7}
WORK=$(mktemp -d /tmp/tarnika-latency.XXXXXX)
PIDS=()
finish() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "$LATENCY_KEEP" ] && echo "left: $WORK" || rm -rf "$WORK"
}
trap finish EXIT

cmake --build "$BUILD" --target tarnika tarnika_ui tarnika_render tarnika_genealogy tarnika_model >/dev/null
gcc -O2 -Wall -o "$WORK/latency" "$ROOT/tools/latency/latency.c" -lX11 -lXdamage -lXtst
g++ -std=c++20 -O1 -fPIC -DQT_USE_QSTRINGBUILDER -I"$ROOT" $(pkg-config --cflags Qt6Widgets Qt6Xml Qt6Network) \
    "$ROOT/tools/latency/galeria.cpp" -o "$WORK/galeria" \
    "$BUILD/ui/libtarnika_ui.a" "$BUILD/render/libtarnika_render.a" "$BUILD/genealogy/libtarnika_genealogy.a" \
    "$BUILD/model/libtarnika_model.a" \
    $(pkg-config --libs Qt6Widgets Qt6Xml Qt6Network libqpdf libpng zlib) -ljpeg
QT_QPA_PLATFORM=offscreen "$WORK/galeria" "$BUILD/bin" "$WORK/poster" >/dev/null 2>"$WORK/galeria.log" || { cat "$WORK/galeria.log"; exit 1; }

# A home of the program's own: it opens the gallery at start, without the quick-start window.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/norvena/Tarnika"
printf '[Ogolne]\r\nLastProject=%s\r\nPokazOknoStart=0\r\nSprawdzNowaWersja=0\r\n' "$WORK/poster/galeria.tnk" \
    >"$XDG_CONFIG_HOME/norvena/Tarnika/Tarnika.ini"

Xvfb "$DPY" -screen 0 1600x1000x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
export DISPLAY=$DPY
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
sleep 1
taskset -c "$CORES" "$BUILD/bin/tarnika" >"$WORK/tarnika.log" 2>&1 &
PIDS+=($!)
WIN=
for _ in $(seq 300); do
    WIN=$(xdotool search --name 'galeria\.tnk' 2>/dev/null | head -1) || true
    [ -n "$WIN" ] && break
    sleep 0.1
done
[ -n "$WIN" ] || { echo "the program's window did not appear"; exit 1; }
sleep 3 # the working pictures are made and the page painted; the tool waits for quiet besides
xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || true

# The middle of the page (window coordinates): the pointer for the wheel, and the region watched.
PX=800 PY=450
REGION="500 300 600 300"
# The tool bar's "Pomniejsz" and "Powiększ" buttons (window coordinates, the default style's tool bar).
OUT_X=154 IN_X=196 BTN_Y=41
run() { "$WORK/latency" "$WIN" "$1" "$2" "$3" "$4" $REGION | grep -v '^median' | tee -a "$WORK/events"; }

: >"$WORK/events"
# From the fit zoom eight steps in and eight out (the gallery leaves nine steps to the largest zoom).
for _ in $(seq "$ROUNDS"); do
    run wheel-up 8 $PX $PY
    run wheel-down 8 $PX $PY
done
for _ in $(seq "$ROUNDS"); do
    run click:zoom-in-button 8 $IN_X $BTN_Y
    run click:zoom-out-button 8 $OUT_X $BTN_Y
done
# Pans five steps above the fit zoom, up and down (one step each way fits in the page), and at the
# largest zoom up and down (two steps each way), left and right (one).
"$WORK/latency" "$WIN" wheel-up 5 $PX $PY $REGION >/dev/null || true
run key-Down:key-Down-mid,key-Up:key-Up-mid $((16 * ROUNDS)) $PX $PY
"$WORK/latency" "$WIN" wheel-up 12 $PX $PY $REGION >/dev/null || true
run key-Down,key-Down,key-Up,key-Up $((16 * ROUNDS)) $PX $PY
run key-Right,key-Left $((16 * ROUNDS)) $PX $PY

echo
echo "medians (ms from the event to the changed pixels; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)):"
for kind in wheel-up wheel-down zoom-in-button zoom-out-button key-Down-mid key-Up-mid key-Down key-Up key-Right key-Left; do
    awk -v k="$kind" '$2 == "first" && $NF == k {print $3}' "$WORK/events" | sort -n | awk -v k="$kind" '
        {v[NR] = $1} END {
            if (NR == 0) { printf "  %-16s no events that changed the window\n", k; exit }
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "  %-16s %6.1f  (%d events, %.1f to %.1f)\n", k, m, NR, v[1], v[NR] }'
done
