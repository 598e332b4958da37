#!/usr/bin/env bash
# A pupil's whole lesson in the real window, on an X server of its own
# (Xvfb), with real mouse and key events (xdotool) against the virtual robot,
# whose folder shows from outside what it received:
#   a. place seven symbols from the palette, link them (one line with two
#      bends) and set them in their dialogs;
#   b. save as a new file, quit, start again, open it from the menu: the same
#      chart, the same program, the same picture;
#   c. F8 sends it: the robot's program memory is the chart's program and the
#      message area tells the transfer in order;
#   d. the robot settings page: trim, battery and motor, sent with F8;
#   e. the report page: the header (kana and kanji pasted) and the comment,
#      saved and printed to a PDF;
#   f. undo step by step, whole view, quitting with unsaved changes;
#   g. the robot pulled out during a transfer, and plugged in again.
# Each step leaves a picture of the window (OUTPUT/<step>.png). Every step
# waits on what the editor shows before it looks or types on: the status
# bar's counters, the message area's lines, the virtual robot's folder, its
# windows and dialogs once viewable, pictures once whole and settled; never
# on the clock.
#   lesson.sh EDITOR VOK-CLI EXPECTED-CHART OUTPUT_FOLDER
set -euo pipefail

editor=$1
cli=$2
expected_chart=$3
out=$4

if [ -z "${VOK_UNDER_XVFB:-}" ]; then
    exec env VOK_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

# In an instrumented build, the system's own leaks are not the editor's.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../.." && pwd)/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# shellcheck source=../support/window_checks.sh
source "$(cd "$(dirname "$0")/../support" && pwd)/window_checks.sh"

mkdir -p "$out"
rm -f "$out"/*.png "$out/messages.log"
work=$(mktemp -d)
isolate_editor "$work"
log="$out/messages.log"
robot="$work/robot"
pid=
clipboard=

trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
      if [ -n "$clipboard" ]; then kill "$clipboard" 2>/dev/null || true; fi
      rm -rf "$work"' EXIT

fail() {
    echo "lesson: $*" >&2
    [ -f "$log" ] && { echo "--- message area:" >&2; cat "$log" >&2; }
    [ -n "$pid" ] && import -window root "$out/failure.png" 2>/dev/null || true
    exit 1
}
step() { echo "lesson: $*"; }

# Whether a file holds exactly this text (its last newline aside).
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
lines_now() { wc -l <"$log"; }
# Whether the lines stand in this order (others between them allowed) after
# the first MARK lines of the message area.
logged_in_order_after() {
    local mark=$1
    shift
    awk -v mark="$mark" 'BEGIN { n = ARGC - 1; for (i = 1; i < ARGC; ++i) want[i] = ARGV[i]; ARGC = 1; k = 1 }
        NR > mark && k <= n && $0 == want[k] { ++k }
        END { exit !(k > n) }' "$@" <"$log"
}

text_sending_flow="フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。"
text_sending_settings="ユーザ設定データを転送中です。終了するまでハードを取り外さないで下さい。"
text_finished="データ転送が完了しました。"
text_failed="データ転送に失敗しました。"
text_closed="テヌカとの通信を終了しました。"
text_opened="テヌカとの通信を開始しました。"
text_info="テヌカから初期情報を読み込みました。"
text_line_on="線引きモードを開始"
text_line_off="線引きモードを終了"

# --- the window ---------------------------------------------------------------------

window=
start_editor() {
    (cd "$work" && exec "$editor" --virtual-robot-folder "$robot" --log-file "$log" "$@") &
    pid=$!
    local started
    started=$(count "起動しました")
    wait_for 30 logged_times "起動しました" $((started + 1))
    window=$(wait_for_window "^テヌカ制御エディタ　" 30)
    focus_window
    eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
    wait_for 30 test -f "$robot/program.bin"
}
focus_window() { focus "$window"; }

quit_editor() {
    focus_window
    xdotool key alt+f
    xdotool key q
    wait_for 30 ended
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the editor ended with $status"
    pid=
}

# The picture of the window as the pupil sees it.
shot() { snap -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png"; }
# The same once the window has stopped painting.
settled_shot() { settled -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png"; }

# The status bar's counters (symbols, loops, loop ends), not the cursor's
# cell beside them.
counters() { snap -window root -crop "600x18+$((X + 206))+$((Y + HEIGHT - 22))" +repage "$1"; }
counters_changed_from() { picture_differs "$1" -window root \
    -crop "600x18+$((X + 206))+$((Y + HEIGHT - 22))" +repage "$work/counters-now.png"; }

# A dialog window by its title; waits until it is viewable and gives it the
# keyboard.
dialog_window() {
    local found
    found=$(wait_for_window "$1" 30)
    focus "$found"
    echo "$found"
}

# --- the mouse ------------------------------------------------------------------------

click_at() { xdotool mousemove "$1" "$2" click 1; }
# Sheet point (scrolled to the top left) to screen.
sx() { echo $((ox + $1)); }
sy() { echo $((oy + $1)); }
# The palette: one column of 36-pixel pictures from the work area's top (the
# tab strip's top, 24 above the sheet), centred 48 left of the sheet.
palette_item() { echo $((ox - 48)) $((oy - 24 + 18 + 36 * $1)); }
# Drags palette item ITEM and drops it with the symbol's top-left on sheet
# point (X, Y), and waits until the status bar counts the new symbol.
place() {
    local px py
    read -r px py < <(palette_item "$1")
    counters "$work/counters-before.png"
    drag "$px" "$py" "$(sx $(($2 + 10)))" "$(sy $(($3 + 10)))"
    wait_for 20 counters_changed_from "$work/counters-before.png"
}
tab() { click_at "$((ox + $1))" "$((oy - 12))"; } # a tab of the work area's strip

# How many colours a part of a picture has (an empty cell of the sheet has 2).
colours_in() { # picture x y width height
    convert "$1" -crop "$4x$5+$2+$3" +repage -unique-colors txt:- | grep -c '^[0-9]' || true
}

# --- a. placing, linking, settings ------------------------------------------------------

start_editor
wait_for 30 logged_times "$text_info" 1
find_sheet "$work/find.png"
step "sheet at $ox,$oy; window ${WIDTH}x${HEIGHT}+$X+$Y"

# Palette items: 0 開始, 1 終了, 2 前進, 4 右旋回, 11 センサ, 12 くり返し, 13 もどる.
# One column at x 96, a cell between symbols.
symbols=("0 24" "2 96" "12 168" "11 240" "4 312" "13 384" "1 456")
for s in "${symbols[@]}"; do
    read -r item top <<<"$s"
    place "$item" 96 "$top"
done
settled_shot placed
step "a. seven symbols placed"
for s in "${symbols[@]}"; do
    read -r item top <<<"$s"
    [ "$(colours_in "$out/placed.png" $((ox - X + 100)) $((oy - Y + top + 4)) 88 40)" -gt 2 ] ||
        fail "palette item $item was not placed at (96, $top)"
done

# Lines from each next connector (bottom middle) to the next symbol's
# incoming connector (top middle); the sensor's yes exit goes down.
for top in 24 96 168 240 312 384; do
    click_at "$(sx 144)" "$(sy $((top + 48)))"
    click_at "$(sx 144)" "$(sy $((top + 72)))"
done
# The sensor's no exit (right middle) with two bends, into もどる.
click_at "$(sx 192)" "$(sy 264)"
click_at "$(sx 264)" "$(sy 264)"
click_at "$(sx 264)" "$(sy 360)"
# A right click takes the last bend back; it is set again.
xdotool mousemove "$(sx 264)" "$(sy 360)" click 3
click_at "$(sx 264)" "$(sy 360)"
click_at "$(sx 144)" "$(sy 384)"
wait_for 30 logged_times "$text_line_off" 7
[ "$(count "$text_line_on")" -eq 7 ] || fail "$(count "$text_line_on") lines started, not 7"
settled_shot linked
step "a. linked"

# The settings dialogs, driven by the keyboard. The time edit has the focus
# with its text selected; the lists change with Up and Down.
settings() { # sheet x y of the symbol's body, then the keys
    local at_x=$1 at_y=$2
    shift 2
    xdotool mousemove "$(sx "$at_x")" "$(sy "$at_y")" click --repeat 2 --delay 80 1
    dialog_window "^設定編集$" >/dev/null
    "$@"
    xdotool key Return
    wait_for 30 gone "^設定編集$"
}
forward_keys() { xdotool type "1.5" && xdotool key shift+Tab Down; }       # 1.50 s, 高速
turn_keys() { xdotool type "0.8" && xdotool key shift+Tab Up shift+Tab Down; } # 0.80 s, 低速, 左旋回
sensor_keys() { xdotool key Down; }                                         # センサ2:タッチ左
count_keys() { xdotool type "3"; }                                          # 3 回
settings 120 126 forward_keys
settings 120 342 turn_keys
settings 120 264 sensor_keys
settings 120 198 count_keys
click_at "$(sx 500)" "$(sy 500)" # nothing selected
settled_shot settings
step "a. set"

# --- b. save as, quit, start again, open ------------------------------------------------

# A file dialog (by its Japanese title) takes a path in its name box; Return
# once the dialog shows all of it.
file_dialog() { # title path
    local dialog
    dialog=$(dialog_window "$1")
    eval "$(xdotool getwindowgeometry --shell --prefix F_ "$dialog")"
    xdotool type --delay 10 "$2"
    settled -window root -crop "${F_WIDTH}x${F_HEIGHT}+${F_X}+${F_Y}" +repage "$work/file-dialog.png"
    xdotool key Return
}

chart="$work/lesson.xml"
focus_window
xdotool key alt+f
xdotool key a
file_dialog "^名前を付けて保存$" "$chart"
wait_for 30 logged_times "ファイル($chart)に全ての作成領域を保存しました" 1
cp "$chart" "$out/lesson.xml"
diff -u "$expected_chart" "$chart" >&2 || fail "the saved chart is not the lesson's chart"
"$cli" compile "$chart" -o "$work/before.bin" || fail "vok-cli cannot compile the saved chart"
settled_sheet "$out/sheet-saved.png"
settled_shot saved
quit_editor
step "b. saved and quit"

start_editor
focus_window
xdotool key alt+f
xdotool key o
file_dialog "^開く$" "$chart"
wait_for 30 logged_times "ファイル($chart)から全ての作成領域を読み込みました" 1
title=$(xdotool getwindowname "$window")
[ "$title" = "テヌカ制御エディタ　　$chart" ] || fail "title is '$title'"
settled_shot reopened # an opened chart comes selected whole
click_at "$(sx 500)" "$(sy 500)"
# The sheet as before quitting (polled: the window paints after the message).
sheet_as() { # picture: whether the drawing area shows it now, pixel for pixel
    whole_picture -window root -crop "660x540+${ox}+${oy}" +repage "$out/sheet-now.png" &&
        [ "$(compare -metric AE "$1" "$out/sheet-now.png" null: 2>&1 || true)" = 0 ]
}
wait_for 30 sheet_as "$out/sheet-saved.png"
# Saved again under another name: the same file, the same program.
focus_window
xdotool key alt+f
xdotool key a
file_dialog "^名前を付けて保存$" "$work/again.xml"
wait_for 30 logged_times "ファイル($work/again.xml)に全ての作成領域を保存しました" 1
cmp "$chart" "$work/again.xml" || fail "saving the reopened chart changed it"
"$cli" compile "$work/again.xml" -o "$work/after.bin" || fail "vok-cli cannot compile it"
cmp "$work/before.bin" "$work/after.bin" || fail "the reopened chart compiles differently"
step "b. opened and saved again"

# --- c. F8 sends the chart ----------------------------------------------------------------

wait_for 30 logged_times "$text_info" 2
mark=$(lines_now)
focus_window
xdotool key F8
wait_for 30 logged_in_order_after "$mark" "$text_sending_flow" "$text_finished" "$text_closed"
wait_for 30 cmp -s "$robot/program.bin" "$work/before.bin"
settled_shot sent
step "c. sent"

# --- d. the robot settings page -----------------------------------------------------------

mark=$(lines_now)
xdotool key alt+c
xdotool key r
wait_for 30 logged_in_order_after "$mark" "$text_opened" "$text_info"
tab 192
settled_shot robot-page-shown
# The lists open under the pointer with the current item on the list; the
# next items follow a row (26 pixels) below. Battery: 充電池; motor: モータC.
page_x=$((ox + 338))
list_y=0
below_list() { # import's arguments for the place below the list, the file last
    whole_picture -window root -crop "120x90+$((page_x - 30))+$((list_y + 14))" +repage "$1"
}
list_covers_below() {
    below_list "$work/list-now.png" &&
        [ "$(compare -metric AE "$work/list-closed.png" "$work/list-now.png" null: 2>&1 || true)" != 0 ]
}
list_closed() {
    below_list "$work/list-now.png" &&
        [ "$(compare -metric AE "$work/list-closed.png" "$work/list-now.png" null: 2>&1 || true)" = 0 ]
}
choose_from_list() { # the list's centre y, how many rows down
    list_y=$1
    settled -window root -crop "120x90+$((page_x - 30))+$((list_y + 14))" +repage \
        "$work/list-closed.png"
    click_at "$page_x" "$list_y"
    wait_for 30 list_covers_below
    click_at "$page_x" $((list_y + 26 * $2))
    wait_for 30 list_closed
}
choose_from_list $((oy + 372)) 1
choose_from_list $((oy + 452)) 2
# Two presses on the trackbar's groove right of its handle: +2.
for _ in 1 2; do click_at $((ox + 520)) $((oy + 95)); done
settled_shot robot-page
mark=$(lines_now)
xdotool key F8
wait_for 30 logged_in_order_after "$mark" "$text_sending_settings" "$text_finished" "$text_closed"
settings_wanted=$'trim1=0\ntrim2=4\nbattery=2\nmotor=2'
wait_for 30 file_is "$robot/settings.txt" "$settings_wanted"
settled_shot robot-page-sent
step "d. robot settings sent"

# --- e. the report page, printed to a PDF -------------------------------------------------

tab 310
settled_shot report-shown
# Letters and digits are typed into the fields.
field() { click_at "$((ox + $1))" "$((oy + $2))" && xdotool type --delay 20 "$3"; }
# Kana and kanji come whole through the clipboard (Ctrl+V), as an input
# method hands over a finished word: xdotool would type each of them by
# mapping a spare key to it, and a busy window may read that key after it
# was mapped to the next one.
clipboard_ready() { grep -q "Waiting for" "$work/clipboard.log"; }
clipboard_taken() { ! kill -0 "$clipboard" 2>/dev/null; }
pasted_field() {
    click_at "$((ox + $1))" "$((oy + $2))"
    printf %s "$3" | xclip -selection clipboard -loops 1 -quiet >"$work/clipboard.log" 2>&1 &
    clipboard=$!
    wait_for 30 clipboard_ready
    xdotool key ctrl+v
    wait_for 30 clipboard_taken
    clipboard=
}
pasted_field 150 78 "さくら小学校"
field 21 135 "4"
field 82 135 "2"
field 139 135 "17"
pasted_field 150 193 "やまだ たろう"
field 150 248 "Touch and turn"
field 213 365 "It turns left when the left touch sensor is pressed."
settled_shot report
# Saved with the chart ("上書き保存").
focus_window
xdotool key alt+f
xdotool key s
wait_for 30 logged_times "ファイル($work/again.xml)に全ての作成領域を保存しました" 2
for attribute in 'title="Touch and turn"' 'school="さくら小学校"' 'grade="4"' 'class="2"' \
    'number="17"' 'name="やまだ たろう"' \
    '<comment>It turns left when the left touch sensor is pressed.</comment>'; do
    grep -qF -- "$attribute" "$work/again.xml" || fail "the saved report header lacks $attribute"
done
focus_window
xdotool key alt+f
xdotool key p
print_dialog=$(dialog_window "^印刷$")
eval "$(xdotool getwindowgeometry --shell --prefix P_ "$print_dialog")"
# The dialog fills its printer list after it shows: wait until two pictures
# of it in a row agree.
settled_dialog() { settled -window root -crop "${P_WIDTH}x${P_HEIGHT}+${P_X}+${P_Y}" +repage "$1"; }
settled_dialog "$work/dialog.png"
# The output file's edit, by its label's key ("出力ファイル名(&F):").
xdotool key alt+f ctrl+a
xdotool type --delay 10 "$work/report.pdf"
# Return once the dialog has taken in every typed key.
settled_dialog "$work/dialog.png"
cp "$work/dialog.png" "$out/print-dialog.png"
xdotool key Return
wait_for 30 test -s "$work/report.pdf"
wait_for 30 gone "^印刷$"
pdftotext -layout "$work/report.pdf" "$work/report.txt"
for text in "さくら小学校" "4年 2組 17番" "やまだ たろう" "Touch and turn" \
    "It turns left when the left touch sensor is pressed." "開始" "終了"; do
    grep -qF -- "$text" "$work/report.txt" || fail "the PDF lacks '$text'"
done
step "e. report saved and printed"

# --- f. undo, whole view, quitting with unsaved changes ----------------------------------

tab 60
settled_sheet "$out/sheet-lesson.png"
place 10 312 24 # 停止
place 3 312 168 # 後進
mark=$(lines_now)
undo() { focus_window && xdotool key alt+e && xdotool key u; }
undo
wait_for 30 logged_times "操作を一つもどしました。(操作履歴残り1件)" 1
# The first undo takes back 後進 only: 停止 stays (the picture is taken
# again until the repaint after the undo has reached the screen).
first_undo_shown() {
    shot undo-1 &&
        [ "$(colours_in "$out/undo-1.png" $((ox - X + 316)) $((oy - Y + 28)) 88 40)" -gt 2 ] &&
        [ "$(colours_in "$out/undo-1.png" $((ox - X + 316)) $((oy - Y + 172)) 88 40)" -le 2 ]
}
wait_for 30 first_undo_shown
undo
wait_for 30 logged_times "操作を一つもどしました。(操作履歴残り0件)" 1
click_at "$(sx 500)" "$(sy 500)"
wait_for 30 sheet_as "$out/sheet-lesson.png"
settled_shot undo-2

# How many pixels of the grid's colour the drawing area holds in a picture.
grid_pixels() {
    convert "$1" -crop "660x540+$((ox - X))+$((oy - Y))" +repage txt:- |
        grep -c '(131,202,255)' || true
}
# Whole view: the sheet white without its grid; normal view: the grid back.
whole_view_shown() { shot whole && [ "$(grid_pixels "$out/whole.png")" -eq 0 ]; }
normal_view_shown() { shot normal && [ "$(grid_pixels "$out/normal.png")" -gt 0 ]; }
xdotool key alt+v
xdotool key a
wait_for 30 whole_view_shown
[ "$(colours_in "$out/whole.png" $((ox - X)) $((oy - Y)) 300 300)" -gt 2 ] ||
    fail "whole view shows no chart"
xdotool key alt+v
xdotool key n
wait_for 30 normal_view_shown

# A change, then 終了: the editor asks first; No keeps it open with the chart.
place 10 312 24
xdotool key alt+f
xdotool key q
dialog_window "^テヌカ制御エディタ$" >/dev/null
settled_shot quit-question
xdotool key alt+n
wait_for 30 gone "^テヌカ制御エディタ$"
ended && fail "the editor ended although the pupil said No"
title=$(xdotool getwindowname "$window")
[ "$title" = "テヌカ制御エディタ　　$work/again.xml*" ] || fail "after No the title is '$title'"
settled_shot quit-no
step "f. undone, whole view, quitting refused"

# --- g. the robot pulled out during a transfer ----------------------------------------------

mark=$(lines_now)
focus_window
xdotool key alt+c
xdotool key r
wait_for 30 logged_in_order_after "$mark" "$text_opened" "$text_info"
# The robot takes no message while "hold" lies in its folder: the transfer
# waits in the middle, and then the cable is pulled.
touch "$robot/hold"
wait_for 30 file_is "$robot/state.txt" $'plugged=1\nhold=1'
mark=$(lines_now)
xdotool key F8
wait_for 30 logged_in_order_after "$mark" "$text_sending_flow"
settled_shot transfer-waiting
touch "$robot/unplugged"
wait_for 30 logged_in_order_after "$mark" "$text_sending_flow" "$text_failed" "$text_closed"
logged_in_order_after "$mark" "$text_finished" && fail "a transfer without a robot finished"
settled_shot unplugged
# Plugged in again, it is found by itself and takes the chart.
mark=$(lines_now)
rm "$robot/hold" "$robot/unplugged"
wait_for 30 logged_in_order_after "$mark" "$text_opened" "$text_info"
rm -f "$robot/program.bin"
focus_window
xdotool key F8
wait_for 30 logged_in_order_after "$mark" "$text_opened" "$text_info" "$text_sending_flow" \
    "$text_finished" "$text_closed"
wait_for 30 test -s "$robot/program.bin"
settled_shot replugged
step "g. pulled out and plugged in again"

# Quitting now asks again; Yes ends the editor.
xdotool key alt+f
xdotool key q
dialog_window "^テヌカ制御エディタ$" >/dev/null
xdotool key alt+y
wait_for 30 ended
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the editor ended with $status"
echo "lesson: every step done in ${SECONDS}s; pictures in $out"
