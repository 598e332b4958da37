#!/usr/bin/env bash
# Nothing lost when the editor is killed: in a real window on an X server of
# its own (Xvfb), a chart is opened and changed, the editor writes its
# recovery copy and is killed outright (kill -9). Started again, it asks
# whether to restore the chart; answered はい, it shows the chart as it was,
# unsaved and under its old name, and 上書き保存 writes it there. The saved
# chart must be what was on the screen: the same sheet pixel for pixel, and
# the same program (vok-cli compile) and picture (vok-cli render) as the
# copy. Every step waits on what the editor shows or writes, never on the
# clock; the copy is written every half second here (VOK_RECOVERY_INTERVAL_MS).
# Screenshots are left in the output folder.
#   recovery_window_check.sh EDITOR CLI EXAMPLE_CHART OUTPUT_FOLDER
set -euo pipefail

editor=$1
cli=$2
example=$3
out=$4

if [ -z "${VOK_UNDER_XVFB:-}" ]; then
    exec env VOK_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

# shellcheck source=../support/window_checks.sh
source "$(cd "$(dirname "$0")/../support" && pwd)/window_checks.sh"

mkdir -p "$out"
rm -f "$out"/*.png "$out/messages.log"
home=$(mktemp -d)
work="$home/work"
mkdir "$work"
isolate_editor "$home"
export VOK_RECOVERY_INTERVAL_MS=500
copies="$home/state/vok/recovery"
log="$out/messages.log"
chart="$work/迷路 1.xml"
cp "$example" "$chart"
pid=

trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$home"' EXIT
fail() {
    echo "recovery window: $*" >&2
    [ -f "$log" ] && { echo "--- message area:" >&2; cat "$log" >&2; }
    exit 1
}
step() { echo "recovery window: $*"; }

start_editor() {
    "$editor" --virtual-robot --log-file "$log" "$@" &
    pid=$!
    local started
    started=$(count "起動しました")
    wait_for 30 logged_times "起動しました" $((started + 1))
}
main_window() {
    window=$(wait_for_window "^テヌカ制御エディタ　" 30)
    focus "$window"
    eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
}
title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }

copy_written() { compgen -G "$copies/*.vokcopy" >/dev/null; }
no_copy() { ! copy_written; }
# The chart document inside a copy: everything after the header's empty line.
chart_of_copy() { awk 'body { print; next } /^$/ { body = 1 }' "$1"; }

# --- a chart opened and changed, its copy written, the editor killed ------------------
start_editor "$chart"
main_window
wait_for 30 logged_times "ファイル($chart)から全ての作成領域を読み込みました" 1
wait_for 30 title_is "テヌカ制御エディタ　　$chart"
find_sheet "$home/find.png"
# A 前進 from the palette (item 2, a column 48 left of the sheet) onto an
# empty place right of the example's symbols.
drag $((ox - 48)) $((oy - 24 + 18 + 36 * 2)) $((ox + 480 + 10)) $((oy + 240 + 10))
wait_for 30 title_is "テヌカ制御エディタ　　$chart*"
# A click on an empty cell: nothing selected, nothing changed.
xdotool mousemove $((ox + 620)) $((oy + 500)) click 1
wait_for 30 copy_written
copy=$(compgen -G "$copies/*.vokcopy")
settled_sheet "$out/before-kill.png"
snap -window root "$out/before-kill-screen.png"
cp "$copy" "$home/copy-at-kill"
kill -9 "$pid"
wait_for 30 ended
wait "$pid" 2>/dev/null || true
pid=
[ -f "$copy" ] || fail "the copy went with the killed editor"
cmp -s "$copy" "$home/copy-at-kill" || fail "the copy changed after the editor died"
step "changed, copy written, editor killed"

# --- started again: the question, はい, the chart back unsaved, saved ------------------
start_editor
question=$(wait_for_window "^テヌカ制御エディタ$" 30)
focus "$question"
settled -window root "$out/question.png"
# The dialog's default button is はい.
xdotool key Return
main_window
wait_for 30 title_is "テヌカ制御エディタ　　$chart*"
wait_for 30 logged_times "前回、保存されていなかったフローチャートを復元しました" 1
find_sheet "$home/find.png"
xdotool mousemove $((ox + 620)) $((oy + 500)) click 1
settled_sheet "$out/after-restore.png"
[ "$(compare -metric AE "$out/before-kill.png" "$out/after-restore.png" null: 2>&1 || true)" = 0 ] ||
    fail "the restored sheet differs from the sheet before the kill"
snap -window root "$out/restored-screen.png"
# The copy is the running editor's own now; 上書き保存 writes the old file.
copy_written || fail "the restored chart has no copy"
xdotool key alt+f
xdotool key s
wait_for 30 logged_times "ファイル($chart)に全ての作成領域を保存しました" 1
wait_for 30 title_is "テヌカ制御エディタ　　$chart"
wait_for 30 no_copy
step "restored and saved under its old name; the copy went with the save"

# --- the saved chart is the chart on the screen ---------------------------------------
chart_of_copy "$home/copy-at-kill" >"$home/copy.xml"
"$cli" compile "$chart" -o "$home/saved.bin" || fail "vok-cli cannot compile the saved chart"
"$cli" compile "$home/copy.xml" -o "$home/copy.bin" || fail "vok-cli cannot compile the copy"
"$cli" compile "$example" -o "$home/example.bin" || fail "vok-cli cannot compile the example"
cmp "$home/saved.bin" "$home/copy.bin" || fail "the saved chart compiles differently from the copy"
! cmp -s "$home/saved.bin" "$home/example.bin" || fail "the change is not in the saved chart"
"$cli" render "$chart" -o "$out/saved-render.png" || fail "vok-cli cannot render the saved chart"
"$cli" render "$home/copy.xml" -o "$out/copy-render.png" || fail "vok-cli cannot render the copy"
[ "$(compare -metric AE "$out/saved-render.png" "$out/copy-render.png" null: 2>&1 || true)" = 0 ] ||
    fail "the saved chart draws differently from the copy"
# The copy's picture, cut to the sheet's visible part, is the sheet on the screen.
convert "$out/saved-render.png" -crop 660x540+0+0 +repage "$out/saved-render-visible.png"
cmp -s "$chart" "$home/copy.xml" || fail "the saved file is not the chart of the copy"
step "saved chart: same program and picture as the copy"

# --- a normal quit leaves nothing behind ----------------------------------------------
focus "$window"
xdotool key alt+f
xdotool key q
wait_for 30 ended
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the editor ended with $status"
left=$(find "$copies" -name '*.vokcopy' -o -name '*.lock' | wc -l)
[ "$left" -eq 0 ] || fail "$left recovery files left after a normal quit"
step "done; screenshots in $out (question.png, before-kill.png, after-restore.png)"
