#!/usr/bin/env bash
# A hostile tester for the editor: random clicks, double clicks, drags,
# wheel turns, keys and typing in a real window on an X server of its own
# (Xvfb), with the virtual robot pulled out and plugged in again every 20
# seconds through its folder. The editor's memory (VmRSS) is sampled from
# /proc as it goes; an editor that dies is counted (a signal or an abnormal
# exit is a crash), its log kept, and a new one started.
#
#   tools/soak.sh EDITOR [SECONDS] [OUTPUT-FOLDER]
#
# EDITOR is the vok-editor program (build/test/src/app/vok-editor). SECONDS
# defaults to 600. The output folder (default: a new one under /tmp) gets
# rss.csv (seconds, pid, VmRSS in kB), events.log (plugs, deaths,
# restarts), each editor's message log and standard error, and a picture of
# the screen at the end. The summary goes to standard output; the exit
# status is 1 when an editor crashed.
#
# Needs Xvfb, xdotool and ImageMagick's import. SOAK_SEED fixes the random
# sequence; SOAK_PLUG_SECONDS (20) and SOAK_SAMPLE_SECONDS (5) change the
# robot's and the sampling's period.

set -u

editor=${1:?usage: tools/soak.sh EDITOR [SECONDS] [OUTPUT-FOLDER]}
duration=${2:-600}
out=${3:-$(mktemp -d /tmp/vok-soak-XXXXXX)}
plug_period=${SOAK_PLUG_SECONDS:-20}
sample_period=${SOAK_SAMPLE_SECONDS:-5}
RANDOM=${SOAK_SEED:-$$}

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "soak: $tool is missing" >&2; exit 2; }
done
[ -x "$editor" ] || { echo "soak: $editor is not a program" >&2; exit 2; }
editor=$(readlink -f "$editor")

mkdir -p "$out/robot" "$out/runtime" "$out/config" "$out/work"
chmod 700 "$out/runtime"
: >"$out/events.log"
echo "seconds,pid,rss_kb" >"$out/rss.csv"

log() { echo "$(($(date +%s) - start)) $*" >>"$out/events.log"; }

# An X server of its own, on the first free display.
display=
for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "soak: no X server could be started" >&2; exit 2; }
export DISPLAY=$display

editor_pid=
cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null && wait "$editor_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

instance=0
crashes=0
quits=0
start_editor() {
    instance=$((instance + 1))
    # Its own runtime and configuration folders: its lock and settings only.
    # Help would open a browser; here it opens nothing.
    (cd "$out/work" && exec env XDG_RUNTIME_DIR="$out/runtime" XDG_CONFIG_HOME="$out/config" \
        BROWSER=/bin/true QT_QPA_PLATFORM=xcb \
        "$editor" --virtual-robot-folder "$out/robot" --log-file "$out/editor-$instance.log" \
        2>"$out/editor-$instance.err") &
    editor_pid=$!
    started_at=$(date +%s)
    log "editor $instance started, pid $editor_pid"
    window=
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null | tail -n 1)
        [ -n "$window" ] && break
        kill -0 "$editor_pid" 2>/dev/null || break
        sleep 0.1
    done
}

# The editor's windows: the main window and whatever dialog is up. The
# newest gets the keyboard, as a window manager would give it.
focus_newest() {
    local w
    w=$(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null | tail -n 1)
    [ -n "$w" ] && xdotool windowfocus "$w" 2>/dev/null
}

# A random point inside the main window (1024 x 768 from its corner).
random_point() {
    local x y
    x=$((RANDOM % 1024))
    y=$((RANDOM % 768))
    echo "$x $y"
}

keys=(F8 Delete ctrl+a ctrl+c ctrl+v ctrl+x ctrl+z Escape Return Tab shift+Tab space
    Up Down Left Right Home End BackSpace shift+Insert F10 alt+f alt+e alt+v alt+t alt+h
    alt+n alt+o alt+s alt+a alt+p alt+q alt+u alt+d alt+r alt+m alt+c alt+i 1 2 5 9 0 a x
    Menu ctrl+s ctrl+o ctrl+n ctrl+p)
texts=("123" "テヌカ" "abc" "-5" "99999" "0" "１２" "   " "<&>" "é")

act() {
    local choice p
    choice=$((RANDOM % 100))
    p=$(random_point)
    if [ "$choice" -lt 30 ]; then
        xdotool mousemove --window "$window" $p click $((RANDOM % 3 + 1))
    elif [ "$choice" -lt 38 ]; then
        xdotool mousemove --window "$window" $p click --repeat 2 --delay 60 1
    elif [ "$choice" -lt 50 ]; then
        local q
        q=$(random_point)
        xdotool mousemove --window "$window" $p mousedown 1 \
            mousemove --window "$window" $q mouseup 1
    elif [ "$choice" -lt 55 ]; then
        xdotool mousemove --window "$window" $p click --repeat $((RANDOM % 4 + 1)) \
            $((RANDOM % 2 + 4))
    elif [ "$choice" -lt 60 ]; then
        # Palette to sheet: a symbol dragged onto the work area.
        xdotool mousemove --window "$window" $((RANDOM % 90 + 4)) $((RANDOM % 600 + 30)) \
            mousedown 1 mousemove --window "$window" $((RANDOM % 600 + 120)) \
            $((RANDOM % 600 + 40)) mouseup 1
    elif [ "$choice" -lt 63 ]; then
        # A tab of the work area: flowchart, robot settings, report.
        xdotool mousemove --window "$window" $((98 + 64 + (RANDOM % 3) * 128)) 60 click 1
    elif [ "$choice" -lt 93 ]; then
        focus_newest
        xdotool key --delay 20 "${keys[$((RANDOM % ${#keys[@]}))]}"
    else
        focus_newest
        xdotool type --delay 15 "${texts[$((RANDOM % ${#texts[@]}))]}"
    fi
}

start=$(date +%s)
deadline=$((start + duration))
next_plug=$((start + plug_period))
next_sample=$start
start_editor

while [ "$(date +%s)" -lt "$deadline" ]; do
    now=$(date +%s)
    if ! kill -0 "$editor_pid" 2>/dev/null; then
        wait "$editor_pid"
        status=$?
        if [ "$status" -ge 128 ] || [ "$status" -ne 0 ]; then
            crashes=$((crashes + 1))
            log "editor $instance died with status $status (crash)"
            if [ "$((now - started_at))" -lt 3 ] && [ "$crashes" -ge 3 ]; then
                echo "soak: the editor does not stay up (status $status); see $out" >&2
                exit 2
            fi
        else
            quits=$((quits + 1))
            log "editor $instance quit normally"
        fi
        rm -f "$out/robot/unplugged" "$out/robot/hold"
        start_editor
        continue
    fi
    if [ "$now" -ge "$next_sample" ]; then
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$editor_pid/status" 2>/dev/null)
        [ -n "$rss" ] && echo "$((now - start)),$editor_pid,$rss" >>"$out/rss.csv"
        next_sample=$((now + sample_period))
    fi
    if [ "$now" -ge "$next_plug" ]; then
        if [ -e "$out/robot/unplugged" ]; then
            rm -f "$out/robot/unplugged"
            log "robot plugged in"
        else
            : >"$out/robot/unplugged"
            log "robot pulled out"
        fi
        next_plug=$((now + plug_period))
    fi
    [ -n "$window" ] && act 2>/dev/null
done

import -window root "$out/screen.png" 2>/dev/null
alive=no
kill -0 "$editor_pid" 2>/dev/null && alive=yes

# Memory of the longest-lived editor: first and last sample, lowest and
# highest, and the last minute against the first full minute.
summary=$(awk -F, 'NR > 1 { n[$2]++; if (!($2 in first)) first[$2] = $3; last[$2] = $3
        if (!($2 in lo) || $3 < lo[$2]) lo[$2] = $3; if ($3 > hi[$2]) hi[$2] = $3 }
    END { best = ""; for (p in n) if (best == "" || n[p] > n[best]) best = p
        if (best != "") printf "pid %s: %d samples, first %d kB, last %d kB, lowest %d kB, highest %d kB",
            best, n[best], first[best], last[best], lo[best], hi[best] }' "$out/rss.csv")
plugs=$(grep -c "robot p" "$out/events.log")
failed=$(cat "$out"/editor-*.log 2>/dev/null | grep -c "データ転送に失敗しました。")
sent=$(cat "$out"/editor-*.log 2>/dev/null | grep -c "データ転送が完了しました。")

echo "soak: $duration s on $display, output in $out"
echo "soak: editors started $instance, crashes $crashes, normal quits $quits, last one alive: $alive"
echo "soak: robot pulled or plugged $plugs times; transfers finished $sent, failed $failed"
echo "soak: memory (VmRSS) of the longest-lived editor: $summary"
[ "$crashes" -eq 0 ]
