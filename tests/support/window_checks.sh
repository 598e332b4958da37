# What the real-window checks share (sourced by the checks in tests/app and
# by tests/e2e/lesson.sh): a scratch home for the editor, and waiting on the
# editor's own state, never on the clock. The script that sources this sets
#   pid   the editor's process id
#   log   the file the message area's lines go to (--log-file)
# and defines `fail MESSAGE`, which ends the check.

# Everything the editor keeps for its user (the one-editor lock, settings,
# recovery copies, the home folder) in a scratch folder, and the X server of
# the check as the platform.
#   isolate_editor FOLDER
isolate_editor() {
    mkdir -m 700 "$1/runtime"
    mkdir -p "$1/home"
    export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$1/runtime" XDG_CONFIG_HOME="$1/config" \
        XDG_STATE_HOME="$1/state" HOME="$1/home"
}

# Whether the editor has ended (gone, or a zombie not yet waited for); not
# while none was started.
ended() {
    [ -n "${pid:-}" ] || return 1
    local state
    state=$(ps -o stat= -p "$pid" 2>/dev/null || true)
    [ -z "$state" ] || [[ $state == Z* ]]
}

# Polls until the command succeeds, for at most the given seconds; the
# editor ending meanwhile fails at once (unless that is what is awaited).
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out waiting for: $*"
        [ "$1" = ended ] || ! ended || fail "the editor ended early"
        sleep 0.1
    done
}

# The number of times a line stands in the message area.
count() {
    local n
    n=$(grep -cxF -- "$1" "$log" 2>/dev/null || true)
    echo "${n:-0}"
}
logged_times() { [ "$(count "$1")" -ge "$2" ]; }

# --- windows ---------------------------------------------------------------------------

# Whether an X window is mapped and viewable (it takes the focus and shows
# in a screenshot only then).
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# Whether the X server gives the keyboard to this window now.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# The first viewable window whose title matches the pattern, printed once
# there is one; fails after the given seconds.
found_window=
window_titled() {
    local ids id
    ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) || return 1
    for id in $ids; do
        if viewable "$id"; then
            found_window=$id
            return 0
        fi
    done
    return 1
}
wait_for_window() { # pattern seconds
    found_window=
    wait_for "$2" window_titled "$1"
    echo "$found_window"
}

# Gives a window the keyboard and waits until the X server says it has it
# (a window that is not viewable yet refuses it).
focus_taken() { xdotool windowfocus "$1" 2>/dev/null && has_focus "$1"; }
focus() {
    wait_for 20 viewable "$1"
    wait_for 20 focus_taken "$1"
}

# Whether no window's title matches the pattern any more.
gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# --- pictures --------------------------------------------------------------------------

# A screenshot (import's arguments, the file last) that is kept only once it
# reads back as a whole picture: a busy X server or disk can leave a short
# file behind.
whole_picture() {
    local file=${*: -1} part
    part="${file%.png}.part.png"
    import "${@:1:$#-1}" "$part" 2>/dev/null &&
        identify -regard-warnings "$part" >/dev/null 2>&1 &&
        mv -f "$part" "$file"
}
snap() { wait_for 30 whole_picture "$@"; }

# Whether a picture taken now (import's arguments, the file last) is the
# same as one of the two taken before it into the same file: the window has
# stopped painting there. (Two, not one: a text box's cursor blinks, so a
# window at rest shows one of two pictures.)
same_picture() { [ -f "$1" ] && [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
picture_unchanged() {
    local file=${*: -1}
    local before="${file%.png}.before.png" earlier="${file%.png}.earlier.png"
    [ -f "$before" ] && mv -f "$before" "$earlier"
    [ -f "$file" ] && mv -f "$file" "$before"
    whole_picture "$@" || return 1
    same_picture "$before" "$file" || same_picture "$earlier" "$file"
}
# Takes pictures until one agrees with one of the two before it, for at most
# 30 seconds.
settled() {
    local file=${*: -1}
    rm -f "$file" "${file%.png}.before.png" "${file%.png}.earlier.png"
    wait_for 30 picture_unchanged "$@"
    rm -f "${file%.png}.before.png" "${file%.png}.earlier.png"
}

# Whether a picture taken now differs from a given one (the window has
# painted a change there).
picture_differs() { # reference, then import's arguments with the file last
    local reference=$1
    shift
    whole_picture "$@" || return 1
    [ "$(compare -metric AE "$reference" "${*: -1}" null: 2>&1 || true)" != 0 ]
}

# --- the sheet and the mouse ------------------------------------------------------------
# These use the window's geometry (X Y WIDTH HEIGHT, from xdotool
# getwindowgeometry --shell) and set or use the sheet's corner (ox, oy).

# The sheet's top-left corner on the screen: the first grid line of the
# drawing area (the grid's colour nowhere else in the window). The window's
# picture goes to the scratch file given.
#   find_sheet SCRATCH_PICTURE
find_sheet() {
    settled -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
    read -r ox oy < <(convert "$1" txt:- | awk -F'[,:]' '/\(131,202,255\)/ {
            if (!seen || $1 < x) x = $1; if (!seen || $2 < y) y = $2; seen = 1 }
        END { if (seen) print x, y }')
    [ -n "${ox:-}" ] || fail "no grid in the work area"
    ox=$((X + ox))
    oy=$((Y + oy))
}
# The drawing area only (the sheet, without the message area and status bar),
# once it has stopped painting.
settled_sheet() { settled -window root -crop "660x540+${ox}+${oy}" +repage "$1"; }

# A press, a move in small steps and a release, as a hand drags.
drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 i
    xdotool mousemove "$x0" "$y0" mousedown 1
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8))
    done
    xdotool mouseup 1
}
