#!/usr/bin/env bash
# The window under a window manager (openbox) on an X server of its own
# (Xvfb, a screen of 1280 x 1024): the size in VOK.inf is the whole window,
# its frame included, and the window is centred on the screen; a size beyond
# the screen is cut down to it; without the setting the window is
# 1024 x 768, frame included. A screenshot of each is left in the output
# folder.
#   window_frame_check.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail

program=$1
out=$2
screen_width=1280
screen_height=1024

if [ -z "${VOK_UNDER_XVFB:-}" ]; then
    exec env VOK_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 ${screen_width}x${screen_height}x24" \
        "$0" "$@"
fi

# shellcheck source=../support/window_checks.sh
source "$(cd "$(dirname "$0")/../support" && pwd)/window_checks.sh"

mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
home=$(mktemp -d)
isolate_editor "$home"
pid=
wm=
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
      if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
      rm -rf "$home"' EXIT

fail() {
    echo "window frame: $*" >&2
    [ -n "${log:-}" ] && [ -f "$log" ] && { echo "--- message area:" >&2; cat "$log" >&2; }
    exit 1
}

openbox >"$home/openbox.log" 2>&1 &
wm=$!
# The window manager has taken the screen once it names itself on the root.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 30 wm_running

# The frame the window manager puts around a window (left right top bottom).
frame_of() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ','; }
# Whether the window, its frame included, is WIDTH x HEIGHT at LEFT, TOP
# (sets L R T B and X Y WIDTH HEIGHT of the window inside the frame).
whole_window_is() {
    local extents
    extents=$(frame_of "$window")
    [ -n "$extents" ] || return 1
    read -r L R T B <<<"$extents"
    # (xwininfo, not xdotool: it tells where a framed window lies on the
    # screen without counting the frame twice.)
    eval "$(xwininfo -id "$window" | awk -F: '
        /Absolute upper-left X/ { printf "X=%d\n", $2 } /Absolute upper-left Y/ { printf "Y=%d\n", $2 }
        /^ *Width/ { printf "WIDTH=%d\n", $2 } /^ *Height/ { printf "HEIGHT=%d\n", $2 }')"
    [ $((WIDTH + L + R)) -eq "$1" ] && [ $((HEIGHT + T + B)) -eq "$2" ] &&
        [ $((X - L)) -eq "$3" ] && [ $((Y - T)) -eq "$4" ]
}

check() { # name, WindowSize value (empty: no settings file), whole width, whole height
    local name=$1 value=$2 width=$3 height=$4
    rm -rf "$XDG_CONFIG_HOME/vok"
    if [ -n "$value" ]; then
        mkdir -p "$XDG_CONFIG_HOME/vok"
        printf '[System]\nWindowSize=%s\n' "$value" >"$XDG_CONFIG_HOME/vok/VOK.inf"
    fi
    log="$out/$name.log"
    "$program" --virtual-robot --log-file "$log" &
    pid=$!
    wait_for 30 logged_times "起動しました" 1
    window=$(wait_for_window "^テヌカ制御エディタ　" 30)
    # Centred, and on the screen whole: the status bar at its bottom too.
    local left=$(((screen_width - width) / 2)) top=$(((screen_height - height) / 2))
    whole_window_is "$width" "$height" "$left" "$top" ||
        wait_for 30 whole_window_is "$width" "$height" "$left" "$top"
    ((L + R + T + B > 0)) || fail "$name: the window manager put no frame around the window"
    settled -window root "$out/$name.png"
    local rss
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
    echo "window frame: $name ($value): ${width}x${height} with a frame of $L $R $T $B;" \
        "memory in use $((rss / 1024)) MB"
    focus "$window"
    xdotool key alt+f
    xdotool key q
    wait_for 30 ended
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "$name: the editor ended with $status"
}

check set "1100,800" 1100 800
check beyond-the-screen "99999,99999" "$screen_width" "$screen_height"
check unset "" 1024 768
echo "window frame: set, beyond the screen and unset all fit the screen, frame included"
