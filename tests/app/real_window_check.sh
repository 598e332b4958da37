#!/usr/bin/env bash
# The editor in a real window on an X server of its own (Xvfb): it must
# appear with its title, take F8 from the keyboard, open a menu with Alt and
# choose from it, take a click on a tool-bar button, and end from its menu.
# What the message area says is followed through --log-file; every step
# waits on what the editor shows (its messages, its window, its pictures),
# never on the clock. A screenshot of the screen is left in the output
# folder.
#   real_window_check.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail

program=$1
out=$2

if [ -z "${VOK_UNDER_XVFB:-}" ]; then
    exec env VOK_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

# shellcheck source=../support/window_checks.sh
source "$(cd "$(dirname "$0")/../support" && pwd)/window_checks.sh"

mkdir -p "$out"
rm -f "$out/messages.log" "$out/screenshot.png" "$out/window.png"
home=$(mktemp -d)
isolate_editor "$home"
log="$out/messages.log"

"$program" --virtual-robot --log-file "$log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT

fail() {
    echo "real window: $*" >&2
    [ -f "$log" ] && { echo "--- message area:" >&2; cat "$log" >&2; }
    exit 1
}

info_read="テヌカから初期情報を読み込みました。"
closed="テヌカとの通信を終了しました。"

wait_for 30 logged_times "起動しました" 1
wait_for 30 logged_times "$info_read" 1

window=$(wait_for_window "テヌカ制御エディタ" 30)
title=$(xdotool getwindowname "$window")
[ "$title" = "テヌカ制御エディタ　　新規フローチャート" ] || fail "title is '$title'"
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
[ "$WIDTH" -ge 1024 ] && [ "$HEIGHT" -ge 768 ] || fail "window is ${WIDTH}x${HEIGHT}"
focus "$window"

# F8 sends the chart; after the transfer the robot is let go.
xdotool key F8
wait_for 30 logged_times "フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。" 1
wait_for 30 logged_times "データ転送が完了しました。" 1
wait_for 30 logged_times "$closed" 1

# Alt+C opens the communication menu, R chooses "再検出(&R)".
xdotool key alt+c
xdotool key r
wait_for 30 logged_times "テヌカとの通信を開始しました。" 1
wait_for 30 logged_times "$info_read" 2

# The tool bar's top: the first row of the window in its background colour.
# (awk reads to the end: a reader that stops early fails the pipe.)
settled -window "$window" "$out/window.png"
toolbar_top=$(convert "$out/window.png" -crop 1x120+4+0 +repage txt:- |
    awk -F'[(),: ]+' '!found && /^0,/ && $3 == 222 && $4 == 231 && $5 == 231 { print $2; found = 1 }')
[ -n "$toolbar_top" ] || fail "no tool bar found"

# The screen as the pupil sees it, connected, with the voltage shown, once
# the window has stopped painting.
settled -window root "$out/screenshot.png"
pixel() { # x y: the colour of the screen there, as "r,g,b"
    convert "$out/screenshot.png" -crop "1x1+$1+$2" +repage txt:- |
        awk -F'[(),: ]+' '/^0,0:/ { print $3 "," $4 "," $5 }'
}
background="222,231,231"
# Tool bar, information area and palette on the window's background.
[ "$(pixel $((X + 500)) $((Y + toolbar_top + 20)))" = "$background" ] || fail "tool bar not drawn"
[ "$(pixel $((X + WIDTH - 10)) $((Y + toolbar_top + 30)))" = "$background" ] ||
    fail "information area not drawn"
# The palette's symbol pictures, and the sheet's grid in the work area.
colours() { # x y width height: how many colours the screen has there
    convert "$out/screenshot.png" -crop "$3x$4+$1+$2" +repage -unique-colors txt:- | grep -c '^[0-9]'
}
[ "$(pixel $((X + 2)) $((Y + toolbar_top + 300)))" = "$background" ] || fail "palette background not drawn"
[ "$(colours $((X + 4)) $((Y + toolbar_top + 30)) 90 400)" -gt 8 ] || fail "palette pictures not drawn"
grid=$(convert "$out/screenshot.png" -crop "400x300+$((X + 150))+$((Y + toolbar_top + 80))" \
    +repage -unique-colors txt:- | grep -c '(131,202,255)' || true)
[ "$grid" -eq 1 ] || fail "no grid in the work area"

# A click on the detach button (x 352) lets the robot go again.
xdotool mousemove $((X + 352 + 12)) $((Y + toolbar_top + 12)) click 1
wait_for 30 logged_times "$closed" 2

# "終了(&Q)" from the file menu ends the editor (nothing unsaved).
xdotool key alt+f
xdotool key q
wait_for 30 ended
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the editor ended with $status"
trap 'rm -rf "$home"' EXIT
echo "real window: title, F8, menu, click and exit all taken; screenshot $out/screenshot.png"
