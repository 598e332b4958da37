#!/usr/bin/env bash
# The simulation window in a real window on an X server of its own (Xvfb):
# the editor opens examples/touch-bounce.xml, F5 opens the simulation beside
# it on the arena. Each step there (F7) lights the next symbol on the work
# area; F5 runs it at ×16 and the robot must move on the field while the
# palette stays as it was. The run ends at the time limit, said in the
# message area, and Escape closes the window, which takes the light off the
# work area. Every step waits on what the editor shows or writes, never on
# the clock.
# Screenshots are left in the output folder.
#   simulation_window_check.sh EDITOR EXAMPLE_CHART OUTPUT_FOLDER
set -euo pipefail

editor=$1
example=$(realpath "$2")
out=$3

if [ -z "${VOK_UNDER_XVFB:-}" ]; then
    exec env VOK_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 2600x1000x24" "$0" "$@"
fi

# shellcheck source=../support/window_checks.sh
source "$(cd "$(dirname "$0")/../support" && pwd)/window_checks.sh"

mkdir -p "$out"
rm -f "$out"/*.png "$out/messages.log"
home=$(mktemp -d)
isolate_editor "$home"
log="$out/messages.log"
pid=

trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$home"' EXIT
fail() {
    echo "simulation window: $*" >&2
    [ -f "$log" ] && { echo "--- message area:" >&2; cat "$log" >&2; }
    exit 1
}
step() { echo "simulation window: $*"; }

# The window right of the editor (centred on the screen, 1024 wide), on the
# arena, as a pupil left it last time.
mkdir -p "$XDG_CONFIG_HOME/vok"
cat >"$XDG_CONFIG_HOME/vok/simulation.ini" <<'EOF'
[field]
last=arena

[window]
geometry=@Rect(1816 0 780 900)
EOF

"$editor" --virtual-robot --log-file "$log" "$example" &
pid=$!
wait_for 30 logged_times "起動しました" 1
window=$(wait_for_window "^テヌカ制御エディタ　" 30)
focus "$window"
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
wait_for 30 logged_times "ファイル($example)から全ての作成領域を読み込みました" 1
find_sheet "$home/find.png"
settled_sheet "$out/sheet-before.png"
# The editor without its sheet: the palette, tool bar and information area.
palette_area="40x400+$((ox - 60))+$((oy))"
settled -window root -crop "$palette_area" +repage "$out/palette-before.png"
step "editor open with the example"

# --- F5: the simulation window, on the arena ----------------------------------------
xdotool key F5
simulation=$(wait_for_window "^シミュレーション$" 30)
focus "$simulation"
eval "$(xdotool getwindowgeometry --shell "$simulation" | sed 's/^/SIM_/')"
((SIM_X >= X + WIDTH)) || fail "the simulation window covers the editor (at x $SIM_X)"
field_area="400x400+$((SIM_X + 10))+$((SIM_Y + 10))"
settled -window root -crop "$field_area" +repage "$out/field-before.png"
snap -window root -crop "${SIM_WIDTH}x${SIM_HEIGHT}+${SIM_X}+${SIM_Y}" +repage "$out/simulation-open.png"
step "simulation window open beside the editor"

# --- one step at a time: the light goes from symbol to symbol -------------------------
sheet_area="660x540+${ox}+${oy}"
xdotool key F7
wait_for 30 picture_differs "$out/sheet-before.png" -window root -crop "$sheet_area" +repage "$out/sheet-step1.png"
settled -window root -crop "$sheet_area" +repage "$out/sheet-step1.png"
xdotool key F7
wait_for 30 picture_differs "$out/sheet-step1.png" -window root -crop "$sheet_area" +repage "$out/sheet-step2.png"
step "each step lights the next symbol"

# --- run at ×16: the robot moves, the editor's other panes stay -----------------------
xdotool key ctrl+3
xdotool key F5
wait_for 30 picture_differs "$out/field-before.png" -window root -crop "$field_area" +repage \
    "$out/field-running.png"
wait_for 30 picture_differs "$out/field-running.png" -window root -crop "$field_area" +repage \
    "$out/field-later.png"
snap -window root "$out/running-screen.png"
snap -window root -crop "$palette_area" +repage "$out/palette-running.png"
same_picture "$out/palette-before.png" "$out/palette-running.png" ||
    fail "the palette changed while the simulation ran"
step "the robot moves on the field"

# --- the end, said in the message area; Escape closes, the light goes off -------------
wait_for 60 logged_times "シミュレーション: 60 秒たったので止めました" 1
settled -window root "$out/ended-screen.png"
focus "$simulation"
xdotool key Escape
wait_for 30 gone "^シミュレーション$"
settled_sheet "$out/sheet-after.png"
same_picture "$out/sheet-before.png" "$out/sheet-after.png" ||
    fail "the work area still shows the simulation after its window closed"
grep -q '^geometry=' "$XDG_CONFIG_HOME/vok/simulation.ini" || fail "the window's place was not kept"
step "ended at the time limit; closed, the chart shows as before"

focus "$window"
kill "$pid"
wait_for 30 ended
pid=
step "done; screenshots in $out"
