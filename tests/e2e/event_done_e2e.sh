#!/usr/bin/env bash
# The events that wait for the work to be done, from the command line through
# the real morvane.exe in a throwaway copy of the test Wine prefix: bad values
# get the usage and exit code 2, a program that does not run and a computer
# with no battery their message and exit code 3, with the settings untouched;
# "/cpu", "/disk" and "/calm" arm, say in the status bar what they wait for with
# the reading, and stop at "/cancel"; the battery's events, picked in the
# window, show their fields greyed with the reason; and "/calm <pid> 1" of a
# helper that works for a few seconds, then rests, fires a Close Monitor about
# a minute later.
#
# Wine tells no processor time or I/O of another process, so under it the
# helper reads as quiet from the start: the firing is checked to come neither
# before its minute from the arming nor long after the helper's rest began,
# which holds whether or not its work was seen. Wine has no disk counters
# either: "/disk" may show no reading, and is let through without one.
set -u
e2e_exe=$1 e2e_driver_exe=$2
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_folder appdata) || exit 1
settings="$appdata/morvane/set.ini"
rm -rf "$appdata/morvane"
e2e_start -s
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
cp "$settings" "$e2e_work/settings-before"
settings_kept() {
    cmp -s "$settings" "$e2e_work/settings-before" || e2e_fail "$1 changed the settings: $(cat -A "$settings")"
}

# A helper that works and rests under a program name of its own: the driver's
# own starts, which read the status, must not count as the program's use.
helper_exe="$WINEPREFIX/drive_c/render.exe"
cp "$e2e_driver_exe" "$helper_exe"
helper_output="$e2e_work/helper"
# Starts the helper with the given driver command; its Windows pid is in pid.
start_helper() {
    wine "$helper_exe" "$@" >"$helper_output" 2>/dev/null </dev/null &
    helper=$!
    for _ in $(seq 100); do
        pid=$(head -n 1 "$helper_output" | tr -d '\r')
        [ -n "$pid" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || e2e_fail "the helper did not start"
}
end_helper() {
    e2e_driver release "$pid" >/dev/null || e2e_fail "the helper could not be ended"
    wait "$helper"
}

echo "bad values: the usage and exit code 2; no such program, no battery: exit code 3; nothing touched"
# Each start is refused with a message box and then ends by itself, before
# any window: one left running after its box fails here rather than hangs.
check_refused_start() {
    local code=$1 expected=$2
    shift 2
    wine "$e2e_exe" "$@" >/dev/null 2>&1 </dev/null &
    e2e_pid=$!
    box_text=$(e2e_driver dialog) || e2e_fail "'$*' showed no message"
    if ! e2e_ended_within 10; then
        e2e_driver close
        e2e_ended_within 20
        e2e_fail "'$*' did not end after its message ($box_text)"
    fi
    wait "$e2e_pid"
    start_code=$?
    [ "$start_code" = "$code" ] || e2e_fail "'$*' ended with code $start_code: $box_text"
    case "$box_text" in "$expected"*) ;; *) e2e_fail "'$*' said: $box_text" ;; esac
    if [ "$code" = 2 ]; then
        case "$box_text" in
        *"When the work is done:"*"/cpu <count>[m|h] [/below <percent>]"*"/onbattery <count>[m|h]"*) ;;
        *) e2e_fail "'$*' showed not the usage of the events: $box_text" ;;
        esac
    fi
    settings_kept "'$*'"
}
check_refused_start 2 "'0' is not a whole percentage from 1 to 99" /cpu 5 /below 0
check_refused_start 2 "'/below' goes with /cpu" /below 5
check_refused_start 2 "'/below' goes with /cpu" /disk 5 /below 5
check_refused_start 2 "'/rate' goes with /quiet or /disk" /cpu 5 /rate 64
check_refused_start 2 "'100' is not a whole percentage from 1 to 99" /battery 100
check_refused_start 2 "'/calm' needs a count such as 10m after the program" /calm x.exe
check_refused_start 2 "'0' is out of range" /calm x.exe 0
check_refused_start 2 "Only one of /at, /in, /idle, /quiet, /exits, /cpu, /disk, /calm, /battery and /onbattery" \
    /cpu 5 /onbattery 5
check_refused_start 3 "render.exe is not running: nothing was changed." /calm render.exe 1 /monitoroff
no_battery="This computer has no battery. Nothing was changed."
check_refused_start 3 "$no_battery" /battery 20
check_refused_start 3 "$no_battery" /onbattery 5 /monitoroff

status() { e2e_driver status; }
# Waits up to $2 seconds for a status text that matches the regular expression $1.
status_matches() {
    for _ in $(seq $(($2 * 5))); do
        status_text=$(status)
        [[ $status_text =~ $1 ]] && return 0
        sleep 0.2
    done
    return 1
}
second_start() {
    wine "$e2e_exe" "$@" >/dev/null 2>&1 </dev/null
    second_code=$?
}
# A minute counted so far, as the status shows it.
so_far='for [0-9]+:[0-9]{2} of 1:00$'

echo "handed over, the battery's events are refused in the same words, and nothing changes"
e2e_start -s
[ "$(e2e_driver state)" = hidden ] || e2e_fail "-s showed a window"
for event in "/battery 20" "/onbattery 5"; do
    # shellcheck disable=SC2086
    wine "$e2e_exe" $event >/dev/null 2>&1 </dev/null &
    second=$!
    # The running copy answers first, then shows why.
    box_text=$(e2e_driver dialog) || e2e_fail "handing over $event showed no message"
    wait "$second"
    second_code=$?
    [ "$second_code" = 3 ] || e2e_fail "handing over $event ended with code $second_code"
    [ "$box_text" = "$no_battery" ] || e2e_fail "handing over $event said: $box_text"
    [ "$(status)" = Ready ] || e2e_fail "a refused $event left: $(status)"
done

echo "/cpu, /disk and /calm arm, show what they wait for with the reading, and stop at /cancel"
second_start /cpu 1 /below 50
[ "$second_code" = 0 ] || e2e_fail "handing over /cpu ended with code $second_code"
# The first reading comes with the second sample, 5 s after the arming.
status_matches "^Processor [0-9]+% \\(below 50%\\) $so_far" 10 || e2e_fail "/cpu 1 /below 50 shows: $status_text"
echo "/cpu: $status_text"
second_start /disk 1 /rate 64
[ "$second_code" = 0 ] || e2e_fail "handing over /disk ended with code $second_code"
status_matches "^Disk( [0-9]+ KB/s)? \\(below 64 KB/s\\) $so_far" 5 || e2e_fail "/disk 1 /rate 64 shows: $status_text"
# Long enough for a reading, where the disks give one.
sleep 6
status_matches "^Disk( [0-9]+ KB/s)? \\(below 64 KB/s\\) $so_far" 1 || e2e_fail "/disk 1 /rate 64 shows: $status_text"
echo "/disk: $status_text"
start_helper linger
second_start /calm render.exe 1
[ "$second_code" = 0 ] || e2e_fail "handing over /calm ended with code $second_code"
status_matches "^render\\.exe [0-9]+% [0-9]+ KB/s \\(below 2% and 16 KB/s\\) $so_far" 10 ||
    e2e_fail "/calm render.exe 1 shows: $status_text"
echo "/calm: $status_text"
second_start /cancel
[ "$second_code" = 0 ] || e2e_fail "/cancel ended with code $second_code"
status_matches "^Ready$" 5 || e2e_fail "/cancel left: $status_text"
end_helper
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"

echo "picked in the window, the battery's events grey their fields and say why; the disks' do not"
e2e_start
for pick in "6 0 This computer has no battery." "7 0 This computer has no battery." "4 1 "; do
    index=${pick%% *}
    shown=$(e2e_driver pick-event "$index") || e2e_fail "event $index could not be picked"
    [ "$shown" = "${pick#* }" ] || e2e_fail "event $index shows (enabled, note): '$shown'"
done
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"

echo "/calm <pid> 1: a Close Monitor about a minute after the helper's work ends, the helper still running"
start_helper burn 5
# Wine's debug timestamps and the helper's "idle <tick>" are both its tick
# count in ms; the first line traced is the program's start.
trace="$e2e_work/trace"
WINEDEBUG=-all,trace+win,+timestamp wine "$e2e_exe" -s /calm "$pid" 1 /monitoroff >/dev/null 2>"$trace" </dev/null &
e2e_pid=$!
status_matches "^render\\.exe( [0-9]+% [0-9]+ KB/s)? \\(below 2% and 16 KB/s\\) $so_far" 10 ||
    e2e_fail "/calm $pid 1 shows: $status_text"
echo "while the helper works: $status_text"
tick_of() { sed -n "$1" | head -n 1 | sed -n 's/^ *\([0-9]*\)\.\([0-9]*\):.*/\1\2/p'; }
fired=""
for _ in $(seq 450); do
    fired=$(tick_of '/WM_SYSCOMMAND f170 2/p' <"$trace")
    [ -n "$fired" ] && break
    sleep 0.2
done
[ -n "$fired" ] || e2e_fail "no Close Monitor within 90 s: $(status)"
started=$(tick_of '/^ *[0-9]*\.[0-9]*:/p' <"$trace")
rested=$(sed -n 's/^idle \([0-9]*\).*/\1/p' "$helper_output")
[ -n "$started" ] && [ -n "$rested" ] || e2e_fail "no tick of the start ($started) or of the helper's rest ($rested)"
after_start=$(((10#$fired - 10#$started) / 1000)) after_rest=$(((10#$fired - rested) / 1000))
echo "the Close Monitor came $after_start s after the program's start, $after_rest s after the helper's rest"
[ "$after_start" -ge 55 ] || e2e_fail "the Close Monitor came before a minute of quiet"
[ "$after_rest" -le 75 ] || e2e_fail "the Close Monitor came long after the helper's rest"
status_matches "^Ready$" 5 || e2e_fail "the task did not end at its firing: $status_text"
kill -0 "$helper" 2>/dev/null || e2e_fail "the helper ended: its end, not its rest, was waited for"
[ "$(grep -c 'WM_SYSCOMMAND f170 2' "$trace")" = 1 ] || e2e_fail "more than one Close Monitor"
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
end_helper
echo "passed"
