#!/usr/bin/env bash
# Whole-process checks of the built programs, as a user would meet them:
#  - quellar under SDL's offscreen video driver with SDL's software renderer, 2 s after its start
#    (its video settings window shown), uses under 25 % of a core over the next 3 s: its frame loop
#    waits between frames (vertical sync does not wait there, and the sleep that stands in for it
#    paces the loop; a loop that waits for nothing uses a whole core where it can have one); and it
#    ends within a second of SIGTERM;
#  - launcher showing a question (the check run) and a notice (the install run) in a real X server
#    (Xvfb) ends within a second of SIGTERM and leaves no process behind (its message box runs in a
#    child process);
#  - quellar in that X server takes presses sent at once (xdotool): START by a quick click, then QUIT
#    by the first click on the title, or by key taps; and after START held until its window has
#    gone, the first click on the title acts;
#  - left Ctrl + Q tapped at once (xdotool key Control_L+q) ends quellar with 0 on the title, on the
#    OPTIONS page and in play, five fresh games each;
#  - launcher started before its X server is up (as when the server drops its connection for a
#    moment) waits for it: five times, its question shows and Yes starts the game;
#  - with 8 busy loops running (a machine loaded by other work), five fresh games: the first click
#    on START in the video settings window starts the game, and the first click on CHECK FOR
#    UPDATES on the OPTIONS page starts the update manager (a stand-in that only leaves a mark).
# Usage: tools/process_check.sh [build folder]   (default: build; needs Xvfb, xdotool, xwininfo and
# python3)
# The X server takes the first free display number, or the one in QUELLAR_CHECK_DISPLAY (e.g. 81).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
dist=$build/dist
makeupdate=$(find "$build" -name makeupdate -type f -perm -u+x | head -n 1)
work=$(mktemp -d)
background=()
failures=0

busy=() # the busy loops of the check under load

# Ends the busy loops, by their process ids.
stop_busy_loops() {
    for pid in "${busy[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    busy=()
}

cleanup() {
    stop_busy_loops
    for pid in "${background[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Timing without starting processes, so a busy machine does not slow the measurement itself.
now_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    NOW=$((t / 1000))
}
exec {never}<> <(:)
nap() { read -r -t "$1" -u "$never" _; }

# The fields of /proc/<pid>/stat after the program's name (which may hold spaces): state first.
stat_fields() {
    local line
    read -r line <"/proc/$1/stat" 2>/dev/null || return
    echo "${line##*) }"
}

# A failed step of a game's check: said, and the game (in $game) ended.
lose_game() {
    fail "$*"
    kill -KILL "$game" 2>/dev/null
    wait "$game" 2>/dev/null
}

alive() {
    local line state
    read -r line <"/proc/$1/stat" 2>/dev/null || return 1
    line=${line##*) }
    state=${line%% *}
    [[ "$state" != Z ]]
}

# User plus system CPU time of a process in clock ticks.
cpu_ticks() { stat_fields "$1" | awk '{print $12 + $13}'; }

# Processes of a session, but the given one (a finished child of ours waiting to be reaped).
session_members() { ps -e -o pid=,sid= | awk -v sid="$1" -v own="$2" '$2 == sid && $1 != own {print $1}'; }

# Sends SIGTERM and prints the milliseconds until the process has ended (or "never" after 5 s).
end_by_sigterm() {
    local pid=$1 start
    now_ms
    start=$NOW
    kill -TERM "$pid"
    while alive "$pid"; do
        now_ms
        if ((NOW - start > 5000)); then
            echo never
            return
        fi
        nap 0.002
    done
    now_ms
    echo $((NOW - start))
}

# Waits up to 10 s for a condition (a command, run again each time); false when it never held.
wait_for() {
    local start
    now_ms
    start=$NOW
    until "$@"; do
        now_ms
        ((NOW - start > 10000)) && return 1
        nap 0.02
    done
    return 0
}

has_children() { [[ -n "$(ps -o pid= --ppid "$1")" ]]; }

export HOME=$work/home XDG_DATA_HOME=$work/home/data TMPDIR=$work/tmp SDL_AUDIODRIVER=dummy
unset QUELLAR_DIALOG_ANSWERS QUELLAR_HEADLESS
mkdir -p "$HOME" "$XDG_DATA_HOME" "$TMPDIR"

# ---- quellar: CPU once started, and the end ------------------------------------------------------
# SDL's software renderer draws the window in a few per cent of a core; an OpenGL renderer here may
# be Mesa's software rasteriser, whose emulated GPU alone takes about a third of one and would hide
# the frame loop's share. The offscreen driver's vertical sync does not wait, so the sleep that
# stands in for it paces the loop. The start-up (data decoded on worker threads) is left out.
echo "quellar under the offscreen video driver with SDL's software renderer:"
SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "$dist/quellar" >"$work/quellar.log" 2>&1 &
quellar=$!
background+=("$quellar")
sleep 2 # start-up: the data decoded on worker threads, the video settings window shown
now_ms
from=$NOW
started=$(cpu_ticks "$quellar")
sleep 3
now_ms
if ! alive "$quellar"; then
    fail "quellar ended by itself: $(cat "$work/quellar.log")"
else
    ticks=$(cpu_ticks "$quellar")
    percent=$(awk -v t="$((ticks - started))" -v hz="$(getconf CLK_TCK)" -v ms="$((NOW - from))" \
        'BEGIN {printf "%.1f", 100 * t / hz / (ms / 1000)}')
    echo "  CPU: $percent % of a core over the $((NOW - from)) ms after 2 s of start-up"
    awk -v p="$percent" 'BEGIN {exit !(p < 25)}' ||
        fail "quellar used $percent % of a core once started (25 % allowed)"
    took=$(end_by_sigterm "$quellar")
    echo "  ended $took ms after SIGTERM"
    [[ "$took" != never && "$took" -le 1000 ]] || fail "quellar ended $took ms after SIGTERM"
fi

# ---- launcher: a question and a notice in a real X server -----------------------------------------
# The server writes its display number once it is ready, the one it was given or the first free one.
given=()
[[ -n "${QUELLAR_CHECK_DISPLAY:-}" ]] && given=(":${QUELLAR_CHECK_DISPLAY#:}")
Xvfb "${given[@]}" -displayfd 9 -nolisten tcp -screen 0 1024x768x24 9>"$work/display" 2>"$work/xvfb.log" &
background+=("$!")
wait_for grep -q '[0-9]' "$work/display" || {
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    exit 1
}
export DISPLAY=:$(tr -dc '0-9' <"$work/display")

# The update server: a release of which the installation has an older game, signed with a
# throwaway key that the installations trust, served twice, once whole (the check run finds an
# update and asks) and once without its files (every download of the install run fails, and it
# says so).
mkdir -p "$work/release" "$work/server"
echo "game, version 2" >"$work/release/quellar"
key=$("$makeupdate" keygen "$work/update.key" 2>/dev/null) || fail "makeupdate keygen failed"
"$makeupdate" --key "$work/update.key" "$work/release" "$work/server/whole" >/dev/null || fail "makeupdate failed"
mkdir -p "$work/server/broken"
cp "$work/server/whole/launcher.dat" "$work/server/whole/launcher.sig" "$work/server/broken/"
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/server" 0 >"$work/http.log" 2>&1 &
background+=("$!")
wait_for grep -q 'port [0-9]' "$work/http.log" || {
    fail "the HTTP server did not start: $(cat "$work/http.log")"
    exit 1
}
port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/http.log" | head -n 1)

# Runs the launcher from its own installation in a session of its own until its dialog's process
# is up, then ends it by SIGTERM.
launcher_dialog() {
    local what=$1 path=$2 install=$work/install-$1 launcher took left status
    shift 2
    mkdir -p "$install"
    cp "$dist/launcher" "$install/"
    echo "game, version 1" >"$install/quellar"
    printf 'home=http://127.0.0.1:%s\npath=%s\nkey=%s\n' "$port" "$path" "$key" >"$install/launcher.ini"
    echo "launcher showing a $what:"
    setsid "$install/launcher" "$@" >"$work/launcher-$what.log" 2>&1 &
    launcher=$!
    background+=("$launcher")
    if ! wait_for has_children "$launcher"; then
        fail "the launcher showed no $what: $(cat "$work/launcher-$what.log")"
        return
    fi
    nap 0.5  # the box maps its window
    took=$(end_by_sigterm "$launcher")
    echo "  ended $took ms after SIGTERM"
    [[ "$took" != never && "$took" -le 1000 ]] || fail "the launcher showing a $what ended $took ms after SIGTERM"
    wait "$launcher"
    status=$?
    echo "  exit status $status"
    left=$(session_members "$launcher" "$launcher")
    [[ -z "$left" ]] || fail "processes left behind by the launcher showing a $what: $left"
}

launcher_dialog question whole
launcher_dialog notice broken 1

# ---- launcher: an X server that is not there yet --------------------------------------------------
# An X server may refuse a connection for a moment: one without a window manager resets itself when
# its last client leaves, and drops a connection made meanwhile (the game ends just as the launcher
# it started connects). The launcher must wait for it rather than go on without a window (its
# question box then crashed in its process, and the player had neither program). Five times, an X
# server comes up 0.2 to 2 s after the launcher started: each time the question must show there, and
# its Yes must start the game.

# A display number nobody uses.
free_display() {
    local n
    for n in $(seq 90 199); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || {
            echo "$n"
            return 0
        }
    done
    return 1
}

# The question box on the display as "WIDTHxHEIGHT+X+Y": the window named Quellar without a class
# (the launcher's own window has one; xdotool cannot find the box by its UTF-8 name).
question_box() { xwininfo -display "$1" -root -tree 2>/dev/null | awk '/"Quellar": \(\)/ {print $(NF - 1); exit}'; }
question_shown() { [[ -n "$(question_box "$1")" ]]; }

late_display() {
    local delay=$1 n install=$work/late-$1 launcher xvfb box w h x y rest
    n=$(free_display) || {
        fail "no free display number"
        return
    }
    mkdir -p "$install"
    cp "$dist/launcher" "$install/"
    printf '#!/bin/sh\ntouch "$(dirname "$0")/marker"\n' >"$install/quellar"
    chmod 755 "$install/quellar"
    # A key that did not sign the list: the launcher asks whether to (re)start the game.
    printf 'home=http://127.0.0.1:%s\npath=whole\nkey=%s\n' "$port" "$wrong_key" >"$install/launcher.ini"
    echo "launcher started $delay s before its X server:"
    DISPLAY=:$n setsid "$install/launcher" >"$work/late-$delay.log" 2>&1 &
    launcher=$!
    background+=("$launcher")
    nap "$delay"
    Xvfb ":$n" -nolisten tcp -screen 0 1024x768x24 2>"$work/xvfb-late-$delay.log" &
    xvfb=$!
    background+=("$xvfb")
    if ! wait_for question_shown ":$n"; then
        fail "no question showed when the X server came $delay s late: $(cat "$work/late-$delay.log")"
    else
        box=$(question_box ":$n")
        w=${box%%x*} rest=${box#*x}
        h=${rest%%+*} x=$(cut -d+ -f2 <<<"$box") y=$(cut -d+ -f3 <<<"$box")
        nap 0.3 # the box draws its buttons
        # Yes: left of the middle, at the foot of the box
        DISPLAY=:$n xdotool mousemove "$((x + w / 2 - 46))" "$((y + h - 26))"
        nap 0.3
        DISPLAY=:$n xdotool click 1
        if wait_for test -e "$install/marker"; then
            echo "  the question showed, and Yes started the game"
        else
            fail "Yes did not start the game when the X server came $delay s late: $(cat "$work/late-$delay.log")"
        fi
    fi
    kill -KILL "$launcher" 2>/dev/null
    kill -TERM "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
}

wrong_key=$("$makeupdate" keygen "$work/wrong.key" 2>/dev/null) || fail "makeupdate keygen failed"
for delay in 0.2 0.5 1 1.5 2; do late_display "$delay"; done

# ---- quellar: quick clicks and key taps in a real X server ---------------------------------------
# A press and its release sent at once (a touchpad tap, xdotool's click and key) must not be lost:
# START in the video settings window by one quick click; then, as the first click or keys on the
# title, QUIT (which ends the program with 0): clicked where it stands, or reached by Down taps and
# confirmed by a Return tap. And as a player clicks: START held until its window has gone (its
# release reaches no window of ours), then the pointer rests on QUIT before the first click.

# The visible window of quellar as "X Y WIDTH HEIGHT", or nothing.
quellar_geometry() {
    local id
    id=$(xdotool search --onlyvisible --name '^Quellar$' 2>/dev/null | head -n 1)
    [[ -n "$id" ]] || return 1
    xdotool getwindowgeometry --shell "$id" 2>/dev/null | awk -F= '
        $1 == "X" {x = $2} $1 == "Y" {y = $2} $1 == "WIDTH" {w = $2} $1 == "HEIGHT" {h = $2}
        END {if (w > 0) print x, y, w, h; else exit 1}'
}
quellar_window_up() { quellar_geometry >/dev/null; }
ended() { [[ ! -e "/proc/$1/stat" ]] || ! alive "$1"; }
# The game's own window (1152 x 768) is up.
game_window_up() { [[ "$(quellar_geometry | awk '{print $3 "x" $4}')" == 1152x768 ]]; }

# Starts quellar with a data folder of its own (NAME), presses START in the video settings window by
# a quick click (or, with "held", held until its window has gone) and waits for the title and its
# menu; sets game. False, with the failure said, when the game did not come up.
start_to_title() {
    local name=$1 how=${2:-quick} home=$work/$1 x y w h
    mkdir -p "$home/data"
    HOME=$home XDG_DATA_HOME=$home/data SDL_VIDEODRIVER=x11 "$dist/quellar" >"$work/$name.log" 2>&1 &
    game=$!
    background+=("$game")
    if ! wait_for quellar_window_up; then
        lose_game "quellar showed no window: $(cat "$work/$name.log")"
        return 1
    fi
    nap 1  # the video settings window draws its first frames
    read -r x y w h < <(quellar_geometry)
    xdotool mousemove $((x + w / 2)) $((y + h - 64))  # START, near the window's foot
    if [[ "$how" == held ]]; then
        xdotool mousedown 1
        nap 0.15
        xdotool mouseup 1
    else
        xdotool click 1
    fi
    if ! wait_for game_window_up; then
        lose_game "a $how click on START did not start the game"
        return 1
    fi
    nap 6  # the rest of the start-up, then the title and its menu fade in
    return 0
}

quick_input_to_quit() {
    local how=$1 x y w h status start=quick quit="the first click"
    [[ "$how" == held ]] && start=held
    [[ "$how" == keys ]] && quit="key taps"
    echo "quellar in a real X server, START by a $start click, then QUIT by $quit:"
    start_to_title "taps-$how" "$start" || return
    read -r x y w h < <(quellar_geometry)
    if [[ "$how" == click ]]; then
        xdotool mousemove $((x + w / 2)) $((y + 489)) click 1  # the last entry, QUIT
    elif [[ "$how" == held ]]; then
        xdotool mousemove $((x + w / 2)) $((y + 489))
        nap 1  # QUIT lights up under the pointer
        xdotool mousedown 1
        nap 0.1
        xdotool mouseup 1
    else
        # START GAME ... QUIT, then confirm: each key pressed and released at once (xdotool's
        # --delay also spaces a key's press from its release), a pause between keys
        for key in Down Down Down Down Down Down Return; do
            xdotool key --delay 0 "$key"
            nap 0.2
        done
    fi
    if ! wait_for ended "$game"; then
        lose_game "QUIT by $quit after a $start START did not end quellar (a press was lost)"
        return
    fi
    wait "$game"
    status=$?
    echo "  ended with status $status"
    [[ "$status" == 0 ]] || fail "quellar ended with $status after QUIT by $quit"
}

quick_input_to_quit click
quick_input_to_quit keys
quick_input_to_quit held

# ---- quellar: left Ctrl + Q tapped at once ------------------------------------------------------
# xdotool's "key Control_L+q" sends left Ctrl's press, Q's press, Q's release and Ctrl's release
# together, as a quick hand does: the game must end with 0 at once, wherever the player is. A fresh
# game for each try, so every try is a first tap; the menu is walked by key taps, the pointer left
# outside the window. A tap that was lost leaves the game running.
ctrl_q_ends() {
    local where=$1 try=$2 status start took
    start_to_title "ctrlq-$where-$try" || return
    xdotool mousemove 0 0
    case "$where" in
        OPTIONS)  # START GAME, OPTIONS, confirm
            for key in Down Down Return; do
                xdotool key --delay 0 "$key"
                nap 0.3
            done
            nap 1.5  # the OPTIONS page fades in
            ;;
        play)  # START GAME, confirm; "GET READY", the ship flies in and play begins
            for key in Down Return; do
                xdotool key --delay 0 "$key"
                nap 0.3
            done
            nap 12
            ;;
    esac
    if ! alive "$game"; then
        fail "quellar ended before left Ctrl + Q on $where (try $try): $(tail -n 3 "$work/ctrlq-$where-$try.log")"
        return
    fi
    now_ms
    start=$NOW
    xdotool key Control_L+q
    if ! wait_for ended "$game"; then
        lose_game "left Ctrl + Q tapped on $where did not end quellar (try $try)"
        return
    fi
    now_ms
    took=$((NOW - start))
    wait "$game"
    status=$?
    echo "  $where, try $try: ended $took ms after the tap, status $status"
    [[ "$status" == 0 ]] || fail "quellar ended with $status after left Ctrl + Q on $where (try $try)"
    ((took <= 2000)) || fail "left Ctrl + Q on $where ended quellar only after $took ms (try $try)"
}

echo "quellar in a real X server, left Ctrl + Q tapped at once:"
for where in title OPTIONS play; do
    for try in 1 2 3 4 5; do ctrl_q_ends "$where" "$try"; done
done

# ---- quellar: first clicks under busy loops ------------------------------------------------------
# On a loaded machine a click's press may reach the game in one pump and its release in a later
# one, after the update that looked at the press and before the render in which the entry under
# the pointer asks for it: the click must still act, at once. Eight loops keep every core busy
# while five fresh games each take a click on START in the video settings window, then (OPTIONS
# reached by key taps) on CHECK FOR UPDATES, the pointer moved there 0.2 s before each click. The
# installation is a copy whose update manager is a stand-in: it leaves a mark and ends.
busy_first_clicks() {
    local try=$1 install=$work/busy-install home=$work/busy-$1 x y w h status
    mkdir -p "$home/data"
    rm -f "$install/launched"
    echo "  try $try:"
    HOME=$home XDG_DATA_HOME=$home/data SDL_VIDEODRIVER=x11 "$install/quellar" >"$work/busy-$try.log" 2>&1 &
    game=$!
    background+=("$game")
    if ! wait_for quellar_window_up; then
        fail "quellar showed no window under busy loops (try $try): $(cat "$work/busy-$try.log")"
        return
    fi
    nap 1 # the video settings window draws its first frames
    read -r x y w h < <(quellar_geometry)
    xdotool mousemove $((x + w / 2)) $((y + h - 64)) # START
    nap 0.2
    xdotool click 1
    if ! wait_for game_window_up; then
        lose_game "the first click on START did not start the game under busy loops (try $try)"
        return
    fi
    echo "    the first click on START started the game"
    nap 6 # the rest of the start-up, then the title and its menu fade in
    for key in Down Down Return; do # START GAME, OPTIONS, confirm
        xdotool key --delay 0 "$key"
        nap 0.3
    done
    nap 1.5 # the OPTIONS page fades in
    read -r x y w h < <(quellar_geometry)
    xdotool mousemove $((x + w / 2)) $((y + 556)) # CHECK FOR UPDATES, the last entry of the block
    nap 0.2
    xdotool click 1
    if ! wait_for test -e "$install/launched" || ! wait_for ended "$game"; then
        lose_game "the first click on CHECK FOR UPDATES did not start the update manager under busy loops (try $try)"
        return
    fi
    wait "$game"
    status=$?
    echo "    the first click on CHECK FOR UPDATES started the update manager; quellar ended with $status"
    [[ "$status" == 0 ]] || fail "quellar ended with $status after CHECK FOR UPDATES under busy loops (try $try)"
}

echo "quellar in a real X server under 8 busy loops, first clicks on START and CHECK FOR UPDATES:"
mkdir -p "$work/busy-install"
cp "$dist/quellar" "$work/busy-install/"
for entry in "$dist"/*; do
    [[ "$(basename "$entry")" == quellar || "$(basename "$entry")" == launcher ]] || ln -s "$entry" "$work/busy-install/"
done
printf '#!/bin/sh\ntouch "$(dirname "$0")/launched"\n' >"$work/busy-install/launcher"
chmod 755 "$work/busy-install/launcher"
for i in 1 2 3 4 5 6 7 8; do
    (while :; do :; done) &
    busy+=("$!")
done
for try in 1 2 3 4 5; do busy_first_clicks "$try"; done
stop_busy_loops

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
