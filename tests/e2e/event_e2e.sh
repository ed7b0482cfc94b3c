#!/usr/bin/env bash
# The event tasks from the command line, through the real morvane.exe in a
# throwaway copy of the test Wine prefix: "/exits <pid>" of a helper process
# fires a Close Monitor soon after the helper ends, at the first start and
# handed over; "/idle" and "/quiet" arm, say in the status bar what they wait
# for, and stop at "/cancel"; bad values get the usage and exit code 2, and a
# program that does not run its message and exit code 3, with the settings file
# untouched; a start that arms no event writes a fresh settings file as ever, in
# plain bytes, and one watching a program in C:\Łukasz turns it UTF-16 to keep
# that path exactly.
#
# The Close Monitor is seen where Wine's default handling of the window's system
# command traces it (channel "win"), stamped with Wine's tick count; the driver
# that ends the helper waits for its end as the program does, and prints the same
# tick then. Each run is printed; the median of three must be under 50 ms, so
# that one run slowed by a loaded machine does not fail the test.
set -u
e2e_exe=$1 e2e_driver_exe=$2
source "$(dirname "$0")/lib.sh"

appdata=$(e2e_folder appdata) || exit 1
settings="$appdata/morvane/set.ini"
rm -rf "$appdata/morvane"

echo "a start that arms no event writes the default settings"
e2e_start -s
[ "$(e2e_driver state)" = hidden ] || e2e_fail "-s showed a window"
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
printf '%s' "$e2e_default_settings" | cmp -s - "$settings" ||
    e2e_fail "the settings file is not the default one: $(cat -A "$settings")"

echo "bad values: the usage and exit code 2; a program that does not run: exit code 3; nothing touched"
cp "$settings" "$e2e_work/settings-before"
check_refused_start() {
    local code=$1 expected=$2
    shift 2
    e2e_start_with_box "$@"
    [ "$start_code" = "$code" ] || e2e_fail "'$*' ended with code $start_code"
    case "$box_text" in "$expected"*) ;; *) e2e_fail "'$*' said: $box_text" ;; esac
    if [ "$code" = 2 ]; then
        case "$box_text" in
        *"/idle <count>"*"/exits <program>"*"When the work is done:"*"/calm <program> <count>"*) ;;
        *) e2e_fail "'$*' showed no usage, or not all of it" ;;
        esac
    fi
}
check_refused_start 2 "'0' is out of range" /idle 0
check_refused_start 2 "'25d' has an unknown unit" /quiet 25d
check_refused_start 2 "'577h' is out of range" /idle 577h /monitoroff
check_refused_start 2 "'/rate' goes with /quiet or /disk" /idle 5 /rate 16
check_refused_start 2 "'encoder' is not a program" /exits encoder
check_refused_start 2 "Only one of /at, /in, /idle, /quiet, /exits, /cpu, /disk, /calm, /battery and /onbattery" \
    /idle 5 /in 5
check_refused_start 3 "nosuch.exe is not running: nothing was changed." /exits nosuch.exe /monitoroff
cmp -s "$settings" "$e2e_work/settings-before" || e2e_fail "a refused command line changed the settings"

status() { e2e_driver status; }
# Waits up to 5 s for a status text that matches a pattern; false when none came.
status_becomes() {
    for _ in $(seq 25); do
        # shellcheck disable=SC2053
        [[ "$(status)" == $1 ]] && return 0
        sleep 0.2
    done
    return 1
}
second_start() {
    wine "$e2e_exe" "$@" >/dev/null 2>&1 </dev/null
    second_code=$?
}

echo "/idle and /quiet arm, show what they wait for, and stop at /cancel"
e2e_start -s /idle 30m /monitoroff
status_becomes "No input: 29 minute - * second left" || e2e_fail "/idle 30m shows: $(status)"
second_start /quiet 10 /rate 64
[ "$second_code" = 0 ] || e2e_fail "handing over /quiet ended with code $second_code"
status_becomes "Network quiet: * of 10 minute*" || e2e_fail "/quiet 10 shows: $(status)"
second_start /cancel
[ "$second_code" = 0 ] || e2e_fail "/cancel ended with code $second_code"
status_becomes "Ready" || e2e_fail "/cancel left: $(status)"
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"

helper_output="$e2e_work/helper"
# Starts a helper process of the given exe that lingers until released; its
# Windows pid is in pid. Wine reads a path beyond ASCII in the locale's charset.
start_helper() {
    LC_ALL=C.UTF-8 wine "$1" linger >"$helper_output" 2>/dev/null </dev/null &
    helper=$!
    for _ in $(seq 100); do
        pid=$(head -n 1 "$helper_output" | tr -d '\r')
        [ -n "$pid" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || e2e_fail "the helper $1 did not start"
}

echo "/exits <pid>: a Close Monitor when the process ends, at the first start and handed over"
trace="$e2e_work/trace"
latencies=()
for run in 1 2 3; do
    start_helper "$e2e_driver_exe"
    if [ "$run" = 1 ]; then
        WINEDEBUG=-all,trace+win,+timestamp wine "$e2e_exe" -s /exits "$pid" /monitoroff \
            >/dev/null 2>"$trace" </dev/null &
        e2e_pid=$!
    else
        second_start /exits "$pid"
        [ "$second_code" = 0 ] || e2e_fail "handing over /exits $pid ended with code $second_code"
    fi
    status_becomes "Waiting for morvane_e2e_driver.exe to exit" || e2e_fail "/exits $pid shows: $(status)"
    ended=$(e2e_driver release "$pid" | sed -n 's/^end \([0-9]*\).*/\1/p')
    [ -n "$ended" ] || e2e_fail "the helper could not be ended"
    wait "$helper"
    fired=""
    for _ in $(seq 50); do
        fired=$(grep 'WM_SYSCOMMAND f170 2' "$trace" | sed -n "${run}s/^ *\([0-9]*\)\.\([0-9]*\):.*/\1\2/p")
        [ -n "$fired" ] && break
        sleep 0.1
    done
    [ -n "$fired" ] || e2e_fail "run $run: no Close Monitor within 5 s of the helper's end"
    latency=$((10#$fired - ended))
    echo "run $run: the Close Monitor came $latency ms after the helper's end"
    latencies+=("$latency")
    status_becomes "Ready" || e2e_fail "run $run: the task did not end at its firing: $(status)"
done
kill -0 "$e2e_pid" 2>/dev/null || e2e_fail "the program ended at its Close Monitor"
median=$(printf '%s\n' "${latencies[@]}" | sort -n | sed -n 2p)
[ "$median" -lt 50 ] || e2e_fail "the median time from the helper's end to the Close Monitor is $median ms"
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"

echo "/exits of a program in C:\\Łukasz: the settings turn UTF-16 and keep its path exactly, at this end and the next"
folder="$WINEPREFIX/drive_c/Łukasz"
mkdir -p "$folder"
cp "$e2e_driver_exe" "$folder/helper.exe"
start_helper "$folder/helper.exe"
e2e_start -s /exits "$pid" /monitoroff
status_becomes "Waiting for helper.exe to exit" || e2e_fail "/exits $pid shows: $(status)"
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
[ "$(head -c 2 "$settings" | od -An -tx1 | tr -d ' ')" = fffe ] ||
    e2e_fail "the settings file has no UTF-16LE mark: $(head -c 16 "$settings" | od -An -c)"
tail -c +3 "$settings" | iconv -f UTF-16LE -t UTF-8 | grep -Fqx $'EventProgram=C:\\Łukasz\\helper.exe\r' ||
    e2e_fail "the path was not kept: $(tail -c +3 "$settings" | iconv -f UTF-16LE -t UTF-8 | grep -a Program)"
cp "$settings" "$e2e_work/unicode-settings"
e2e_start -s
e2e_driver close || e2e_fail "no window to close"
e2e_ended_within 20 || e2e_fail "a close request did not end the program"
cmp -s "$settings" "$e2e_work/unicode-settings" ||
    e2e_fail "read and written again, the settings changed: $(tail -c +3 "$settings" | iconv -f UTF-16LE -t UTF-8)"
e2e_driver release "$pid" >/dev/null || e2e_fail "the helper could not be ended"
wait "$helper"
echo "passed"
